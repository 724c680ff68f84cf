#include "UiTestParts.h"

#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseScreen.h"

namespace ui_test {

UiFixture::UiFixture() : GameTestWorld({.seed = 7, .physics = false, .ui = true, .gameManager = false}) {
  game::HUD::levelNameStatic.clear();
  game::GameOverScreen::deathCounter = 0;
  game::PauseScreen::musicVolume = game::PauseScreen::effectsVolume = 1;
}

}  // namespace ui_test
