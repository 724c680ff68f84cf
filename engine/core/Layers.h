#pragma once
// The 32 object layers by name. Names come from the project's physics settings; layers
// without a name can still be used by number.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetName(int layer, std::string name);
  static void Reset();  // back to the built-in names

 private:
  static std::array<std::string, kCount>& _Names();
};

}  // namespace engine
