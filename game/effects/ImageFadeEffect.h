#pragma once
// The image twin of CanvasFadeEffect: fades one UI image's alpha, keeping the colour it had
// when created (the boss presentation's pictures).
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/effects/FadeSteps.h"

namespace game {

class ImageFadeEffect : public engine::Component {
  ENGINE_CLASS(ImageFadeEffect)
 public:
  float fadeSpeed = 0;
  engine::Ref<engine::Image> spriteRenderer;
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
