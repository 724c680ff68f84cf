#pragma once
// The shared body of the colour-fading twins of CanvasFadeEffect: fades the alpha of one
// component with a `color` (a UI image, a world sprite), keeping the colour it had when created.
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/effects/FadeSteps.h"

namespace game {

template <class Target>
class ColorFadeEffect : public engine::Component {
 public:
  float fadeSpeed = 0;
  engine::Ref<Target> spriteRenderer;
  bool fadeIn = false;
  bool fadeOut = false;
  engine::Color initialColor = engine::Color::White();
  bool unscaledTime = false;

  void FadeIn() {
    spriteRenderer = GetComponent<Target>();
    StartRoutine(_FadeIn());
  }
  void FadeOut() {
    spriteRenderer = GetComponent<Target>();
    StartRoutine(_FadeOut());
  }
  void FadeOutAndDisable() { StartRoutine(_FadeOutAndDisable()); }
  engine::Routine _FadeIn() { return _Run(0, 1); }
  engine::Routine _FadeOut() { return _Run(1, 0); }
  engine::Routine _FadeOutAndDisable() {
    co_await _FadeOut();
    gameObject()->SetActive(false);
  }
  // Transparent white at once, whatever initialColor is.
  void Hide() {
    if (!spriteRenderer) spriteRenderer = GetComponent<Target>();
    if (spriteRenderer) spriteRenderer->color = {1, 1, 1, 0};
  }
  bool ScreenIsShowing() {
    spriteRenderer = GetComponent<Target>();
    return spriteRenderer && spriteRenderer->color.a >= 1;
  }

  void Awake() override {
    spriteRenderer = GetComponent<Target>();
    if (spriteRenderer) initialColor = spriteRenderer->color;
  }
  void Update() override {
    if (fadeIn) {
      StartRoutine(_FadeIn());
      fadeIn = false;
    }
    if (fadeOut) {
      StartRoutine(_FadeOut());
      fadeOut = false;
    }
  }

  // The template fields of both twins, in declaration order.
  template <class T>
  static void RegisterFields(engine::ComponentRegistry::Builder<T>& r) {
    r.Field("fadeSpeed", &T::fadeSpeed);
    r.Field("spriteRenderer", &T::spriteRenderer);
    r.Field("fadeIn", &T::fadeIn);
    r.Field("fadeOut", &T::fadeOut);
    r.Field("unscaledTime", &T::unscaledTime);
  }

 private:
  engine::Routine _Run(float from, float to) {
    if (!spriteRenderer) spriteRenderer = GetComponent<Target>();
    engine::Ref<Target> target = spriteRenderer;
    const engine::Color rgb = initialColor;
    return RunFade(
        from, to, fadeSpeed, {unscaledTime},
        [target, rgb](float a) {
          if (target) target->color = {rgb.r, rgb.g, rgb.b, a};
        },
        [target](float fallback) { return target ? target->color.a : fallback; });
  }
};

}  // namespace game
