/*
 * Supplies the default bindings and converts bindings to and from JSON. FromJson starts with the
 * defaults, lays the given tables over them and writes to the caller's object only once everything
 * has passed, so a failed parse leaves that object as it was.
 */
#include "engine/input/InputBindings.h"

namespace engine {

InputBindings InputBindings::Defaults() {
  InputBindings b;
  b.keys = {
      {"Horizontal-", {"Left", "A"}},
      {"Horizontal+", {"Right", "D"}},
      {"Vertical-", {"Down", "S"}},
      {"Vertical+", {"Up", "W"}},
      {"Fire1", {"J", "Space", "Left Ctrl"}},
      {"Fire2", {"K", "Left Shift"}},
      {"Submit", {"Return", "Keypad Enter", "Space"}},
      {"Cancel", {"Escape", "Backspace"}},
      {"Pause", {"Escape", "P"}},
  };
  b.pad = {
      {"Horizontal-", {"dpleft"}}, {"Horizontal+", {"dpright"}}, {"Vertical-", {"dpdown"}}, {"Vertical+", {"dpup"}},
      {"Fire1", {"a"}},           {"Fire2", {"x", "b"}},         {"Submit", {"a"}},        {"Cancel", {"b"}},
      {"Pause", {"start"}},
  };
  return b;
}

namespace {
bool _ReadTable(const nlohmann::json& j, const char* key, std::map<std::string, std::vector<std::string>>& out,
                std::string* error) {
  // A missing table is not an error; the defaults already in the output stay.
  if (!j.contains(key)) return true;
  const auto& t = j[key];
  if (!t.is_object()) return *error = std::string("\"") + key + "\" must be an object", false;
  for (auto& [name, list] : t.items()) {
    std::vector<std::string> v;
    if (list.is_string()) {
      v.push_back(list.get<std::string>());
    } else if (list.is_array()) {
      for (auto& n : list) {
        if (!n.is_string()) return *error = std::string(key) + "." + name + ": names must be strings", false;
        v.push_back(n.get<std::string>());
      }
    } else {
      return *error = std::string(key) + "." + name + ": expected a name or a list of names", false;
    }
    // The list replaces the default one for that name: "Fire1": "L" leaves L as its only key, and
    // an empty list unbinds it. Names not mentioned keep their defaults.
    out[name] = std::move(v);
  }
  return true;
}
}  // namespace

bool InputBindings::FromJson(const nlohmann::json& j, InputBindings& out, std::string* error) {
  InputBindings b = Defaults();
  std::string err;
  if (!j.is_object()) err = "input bindings must be an object";
  else if (_ReadTable(j, "keys", b.keys, &err) && _ReadTable(j, "pad", b.pad, &err) && j.contains("deadZone")) {
    // A dead zone of 1 is refused because the stick scaling divides by 1 minus this value.
    if (!j["deadZone"].is_number() || j["deadZone"].get<float>() < 0 || j["deadZone"].get<float>() >= 1)
      err = "\"deadZone\" must be a number in [0, 1)";
    else b.deadZone = j["deadZone"].get<float>();
  }
  if (!err.empty()) {
    if (error) *error = err;
    return false;
  }
  out = std::move(b);
  return true;
}

nlohmann::json InputBindings::ToJson() const { return {{"keys", keys}, {"pad", pad}, {"deadZone", deadZone}}; }

}  // namespace engine
