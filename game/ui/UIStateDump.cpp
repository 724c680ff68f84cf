// The UI's part of --dump-state: which pages are up, what the HUD reads and where each button
// can be tapped, so that replayed tests and the browser check can assert on what the player
// sees and press what the player would.
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/ranking/RankingView.h"
#include "game/ui/DialogUI.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/WinGameScreen.h"

namespace game {
namespace {

// The buttons that a tap at their centre would press (not covered, interactable), at that
// centre as a fraction of the screen (y down), which is also where it lies on a page's canvas.
nlohmann::ordered_json TappableButtons(engine::Runtime& rt) {
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  engine::UISystem* ui = engine::UISystem::Current();
  if (!ui) return buttons;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (engine::Button* b : rt.FindObjectsOfType<engine::Button>()) {
    engine::Vec2 centre;
    if (!engine::ButtonScreenCentre(b, centre) || ui->ButtonAt(centre) != b) continue;
    buttons.push_back({{"name", b->gameObject()->name}, {"x", centre.x / w}, {"y", centre.y / h}});
  }
  return buttons;
}

// Whether the on-screen joystick and buttons are drawn and take fingers, and where their
// centres are (fractions of the screen, y down) with the joystick's reach.
nlohmann::ordered_json TouchControlsState(const engine::TouchControls& touch) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  auto at = [&](const engine::TouchControls::Circle& c) { return nlohmann::ordered_json{c.centre.x / w, c.centre.y / h}; };
  const engine::TouchControls::Circle stick = touch.joystickArea();
  return {{"active", touch.active()},       {"joystick", at(stick)}, {"joystickRadius", stick.radius / h},
          {"attack", at(touch.button("Attack"))}, {"dash", at(touch.button("Dash"))}};
}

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
    // The leaderboard: the names it lists and the message it shows instead, when it is up.
    if (RankingView* ranking = rt.FindObjectOfType<RankingView>()) {
      nlohmann::ordered_json rows = nlohmann::ordered_json::array();
      for (const UserTop10Data& user : ranking->userTopData) rows.push_back(user.userName);
      const engine::Text* message = ranking->messageText.Get();
      ui["ranking"] = {{"rows", rows},
                       {"message", message && message->gameObject()->activeInHierarchy() ? message->text : ""}};
    }
    ui["buttons"] = TappableButtons(rt);
    if (engine::Input* input = engine::Input::Current()) ui["touchControls"] = TouchControlsState(input->touch());
    out["ui"] = ui;
  });
  return true;
}();

}  // namespace
}  // namespace game
