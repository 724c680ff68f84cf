#include "engine/core/StateDump.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, StateDump::Provider>>& Providers() {
  static std::vector<std::pair<std::string, StateDump::Provider>> p;
  return p;
}
// Rounded so that dumps stay readable; still exact between runs.
double Round(double v) { return std::round(v * 10000.0) / 10000.0; }
}  // namespace

void StateDump::AddProvider(std::string name, Provider p) {
  // Kept in name order: providers register from static initialisers, whose order changes with
  // the build's layout, and a dump must read the same from every build.
  auto& providers = Providers();
  auto at = std::lower_bound(providers.begin(), providers.end(), name,
                             [](const auto& entry, const std::string& n) { return entry.first < n; });
  if (at != providers.end() && at->first == name)
    at->second = std::move(p);
  else
    providers.emplace(at, std::move(name), std::move(p));
}

nlohmann::ordered_json StateDump::Capture(Runtime& rt) {
  nlohmann::ordered_json j;
  j["frame"] = rt.time.frameCount;
  j["scene"] = rt.activeScene() ? rt.activeScene()->name : "";
  j["time"] = Round(rt.time.time);
  auto objects = nlohmann::ordered_json::array();
  for (GameObject* go : rt.AllObjects()) {
    Vec3 p = go->transform().position();
    nlohmann::ordered_json o;
    o["name"] = go->name;
    o["tag"] = go->tag;
    o["position"] = {Round(p.x), Round(p.y), Round(p.z)};
    if (!go->activeInHierarchy()) o["active"] = false;
    objects.push_back(std::move(o));
  }
  j["objects"] = std::move(objects);
  for (auto& [name, p] : Providers()) p(rt, j);
  return j;
}

}  // namespace engine
