#pragma once
// The state dump that `--dump-state` prints, one JSON object per line. Modules add their part
// through providers (the hero, enemies, the game state...), called in the order of their names.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Runtime;

class StateDump {
 public:
  using Provider = std::function<void(Runtime&, nlohmann::ordered_json&)>;
  static void AddProvider(std::string name, Provider p);
  // frame, scene, time, objects (name, tag, position, active), then every provider's members.
  static nlohmann::ordered_json Capture(Runtime& rt);
};

}  // namespace engine
