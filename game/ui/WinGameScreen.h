#pragma once
// The page shown when the hero reaches the princess: the coins and kills of the level and
// its rank, and a continue button that starts the game again from the first level. It
// belongs to its scene (template "UI/Screens/WinGameScreen").
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class WinGameScreen : public engine::Component, public IWinGameScreen {
  ENGINE_CLASS(WinGameScreen)
 public:
  static WinGameScreen* instance();

  engine::Ref<engine::GameObject> tumboSprite;
  engine::Ref<engine::GameObject> aliceSprite;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> killedEnemiesText;
  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Button> continueButton;  // focused once the page shows

  void ShowScreen() override;
  // Starts one load of the first level, however often it is pressed.
  void ContinueGame();
  engine::Routine HideScreen();

  void Awake() override;

 private:
  engine::Routine _FadeInAndFocus();
  engine::Routine _ContinueGame();
  bool _continuing = false;
};

}  // namespace game
