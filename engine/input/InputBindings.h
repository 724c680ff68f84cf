#pragma once
// Which keys and controller buttons drive each named input. Axis halves are bound as
// "Horizontal-", "Horizontal+", "Vertical-", "Vertical+". Keys by SDL key name ("Left", "A",
// "Space", "Left Ctrl"), controller buttons by SDL's names ("a", "b", "x", "start", "dpleft").
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct InputBindings {
  std::map<std::string, std::vector<std::string>> keys;
  std::map<std::string, std::vector<std::string>> pad;
  float deadZone = 0.2f;  // left stick, radial

  static InputBindings Defaults();
  // {"keys": {...}, "pad": {...}, "deadZone": 0.2}; missing parts keep the defaults.
  static bool FromJson(const nlohmann::json& j, InputBindings& out, std::string* error);
  nlohmann::json ToJson() const;
};

}  // namespace engine
