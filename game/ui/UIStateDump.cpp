// The UI's part of --dump-state: which pages are up and what the HUD reads, so that replayed
// tests can assert on what the player sees.
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "game/ui/DialogUI.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/WinGameScreen.h"

namespace game {
namespace {

template <class T>
void AddShown(engine::Runtime& rt, const char* name, nlohmann::ordered_json& screens) {
  if (!rt.FindObjectsOfType<T>().empty()) screens.push_back(name);
}

const bool kProvider = [] {
  engine::StateDump::AddProvider("ui", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    nlohmann::ordered_json screens = nlohmann::ordered_json::array();
    AddShown<MainScreen>(rt, "MainScreen", screens);
    AddShown<LoadingScreen>(rt, "LoadingScreen", screens);
    AddShown<GameOverScreen>(rt, "GameOverScreen", screens);
    AddShown<WinGameScreen>(rt, "WinGameScreen", screens);
    AddShown<PauseScreen>(rt, "PauseScreen", screens);
    AddShown<DialogUI>(rt, "DialogUI", screens);
    nlohmann::ordered_json ui;
    ui["screens"] = screens;
    if (HUD* hud = rt.FindObjectOfType<HUD>()) {
      auto text = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); };
      ui["hud"] = {{"levelName", HUD::levelNameStatic}, {"level", text(hud->levelText)},
                   {"coins", text(hud->coinsText)},     {"score", text(hud->scoreText)},
                   {"swords", text(hud->swordText)},    {"scene", text(hud->sceneText)},
                   {"timePlaying", hud->timePlaying}};
    }
    out["ui"] = ui;
  });
  return true;
}();

}  // namespace
}  // namespace game
