#include "engine/core/StateDump.h"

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
  for (auto& [n, existing] : Providers())
    if (n == name) {
      existing = std::move(p);
      return;
    }
  Providers().emplace_back(std::move(name), std::move(p));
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
