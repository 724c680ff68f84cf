// The save slot's part of --dump-state: what the current slot holds in storage now, read back
// from its records rather than taken from the running game, so that a check can see a save
// outlive the program (or, in a browser, a reload of the page).
#include "engine/core/StateDump.h"
#include "game/flow/SceneIds.h"
#include "game/persistence/SaveSystem.h"

namespace game {
namespace {

const bool kSaveDumpProvider = [] {
  engine::StateDump::AddProvider("save", [](engine::Runtime&, nlohmann::ordered_json& out) {
    nlohmann::ordered_json s;
    s["slot"] = static_cast<int>(SaveSystem::currentSlot);
    try {
      const engine::Vec3 p = SaveSystem::LoadPlayerPosition();
      s["scene"] = SceneName(SaveSystem::LoadCurrentScene());
      s["playTime"] = SaveSystem::LoadTimePlaying();
      s["position"] = {p.x, p.y};
    } catch (const std::exception& e) {
      // A record that does not decode is reported, not dropped: a dump never changes the save.
      s["error"] = e.what();
    }
    out["save"] = std::move(s);
  });
  return true;
}();

}  // namespace
}  // namespace game
