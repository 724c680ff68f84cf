#pragma once
// The page shown when the hero dies: it counts the death, drops the music pitch, takes an
// advertisement break every third death of the process, then offers the restart, which it
// accepts once. Singleton, template "UI/Screens/GameOverScreen", survives scene loads until
// the restart destroys it.
#include "engine/ui/Button.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class GameOverScreen : public engine::Component, public IGameOverScreen {
  ENGINE_CLASS(GameOverScreen)
 public:
  static GameOverScreen* instance();

  engine::Ref<engine::GameObject> tumboSprite;
  engine::Ref<engine::GameObject> aliceSprite;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  bool active = false;
  engine::Ref<engine::Button> restartButton;  // focused once the page can be used

  // Deaths since the process started, modulo the advertisement break.
  static int deathCounter;

  void ShowScreen() override;
  void RestartGame();
  // The end of a rewarded video: the page appears whatever the video reported.
  void CompleteMethod(bool completed);

  engine::Routine _ShowScreen();
  engine::Routine _ShowAds();
  engine::Routine _RestartGame();

  void Awake() override;
};

}  // namespace game
