#pragma once
// The sprite twin of CanvasFadeEffect: fades one world sprite's alpha, keeping the colour it had
// when created (effects and props in the level).
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/FadeSteps.h"

namespace game {

class SpriteFadeEffect : public engine::Component {
  ENGINE_CLASS(SpriteFadeEffect)
 public:
  float fadeSpeed = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  bool fadeIn = false;
  bool fadeOut = false;
  engine::Color initialColor = engine::Color::White();
  bool unscaledTime = false;

  void FadeIn();
  void FadeOut();
  void FadeOutAndDisable();
  engine::Routine _FadeIn();
  engine::Routine _FadeOut();
  engine::Routine _FadeOutAndDisable();
  // Transparent white at once, whatever initialColor is.
  void Hide();
  bool ScreenIsShowing();

  void Awake() override;
  void Update() override;

 private:
  engine::Routine _Run(float from, float to);
};

}  // namespace game
