/*
 * Builds the UI fixture's world and clears the static game state an earlier test may have left
 * behind.
 */
#include "UiTestParts.h"

#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/GameOptions.h"

namespace ui_test {

UiFixture::UiFixture() : GameTestWorld({.seed = 7, .physics = false, .ui = true, .gameManager = false}) {
  game::HUD::levelNameStatic.clear();
  game::GameOverScreen::deathCounter = 0;
  game::GameOptions::Reset();
}

}  // namespace ui_test
