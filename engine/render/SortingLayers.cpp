/*
 * Keeps one process-wide order of layer names together with a map from name to index. The first
 * IdOf or Names call fills both from the settings file or the built-in list, while Set supplies an
 * order directly and Reload starts over. Each of these paths ends in _Index, so the map matches
 * the list and has a "Default" entry.
 */
#include "engine/render/SortingLayers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> ids;
  std::set<std::string> warned;
  bool loaded = false;
};
State& _State() {
  static State s;
  return s;
}
const std::vector<std::string> kBuiltIn = {"Background", "Default", "Ground", "Props", "Characters",
                                           "CharactersFalling", "Enemy", "Effects", "Foreground", "UI",
                                           "UIControls", "DialogUI"};
// A name listed twice keeps its last index. When "Default" is absent it goes to the front and one
// more pass renumbers the rest: {"A", "B"} becomes Default 0, A 1, B 2.
void _Index(State& s) {
  s.ids.clear();
  for (size_t i = 0; i < s.names.size(); ++i) s.ids[s.names[i]] = static_cast<int>(i);
  if (!s.ids.count("Default")) {
    s.names.insert(s.names.begin(), "Default");
    _Index(s);
  }
}
void _EnsureLoaded() {
  State& s = _State();
  if (s.loaded) return;
  // Marked before the file is read, so a missing or malformed file is tried once, not on each
  // lookup.
  s.loaded = true;
  s.names = kBuiltIn;
  std::string path = Content::AssetFile("settings/render.json");
  std::ifstream in(path);
  if (in) {
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("sortingLayers") && j["sortingLayers"].is_array()) {
      std::vector<std::string> names;
      for (auto& n : j["sortingLayers"])
        if (n.is_string()) names.push_back(n.get<std::string>());
      if (!names.empty()) s.names = names;
    } else {
      Log::Warning(path, ": no \"sortingLayers\" list; using the built-in order");
    }
  }
  _Index(s);
}
}  // namespace

int SortingLayers::IdOf(const std::string& name) {
  _EnsureLoaded();
  State& s = _State();
  if (auto it = s.ids.find(name); it != s.ids.end()) return it->second;
  if (s.warned.insert(name).second) Log::Warning("Unknown sorting layer '", name, "', drawn as Default");
  return s.ids["Default"];
}

const std::vector<std::string>& SortingLayers::Names() {
  _EnsureLoaded();
  return _State().names;
}

void SortingLayers::Set(std::vector<std::string> names) {
  State& s = _State();
  s.loaded = true;
  s.names = std::move(names);
  s.warned.clear();
  _Index(s);
}

void SortingLayers::Reload() {
  _State() = State{};
  _EnsureLoaded();
}

}  // namespace engine
