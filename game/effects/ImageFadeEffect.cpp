#include "game/effects/ImageFadeEffect.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game {

void ImageFadeEffect::Awake() {
  spriteRenderer = GetComponent<engine::Image>();
  if (spriteRenderer) initialColor = spriteRenderer->color;
}

void ImageFadeEffect::Update() {
  if (fadeIn) {
    StartRoutine(_FadeIn());
    fadeIn = false;
  }
  if (fadeOut) {
    StartRoutine(_FadeOut());
    fadeOut = false;
  }
}

engine::Routine ImageFadeEffect::_Run(float from, float to) {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::Image>();
  engine::Ref<engine::Image> image = spriteRenderer;
  const engine::Color rgb = initialColor;
  return RunFade(
      from, to, fadeSpeed, {unscaledTime},
      [image, rgb](float a) {
        if (image) image->color = {rgb.r, rgb.g, rgb.b, a};
      },
      [image](float fallback) { return image ? image->color.a : fallback; });
}

engine::Routine ImageFadeEffect::_FadeIn() { return _Run(0, 1); }
engine::Routine ImageFadeEffect::_FadeOut() { return _Run(1, 0); }

engine::Routine ImageFadeEffect::_FadeOutAndDisable() {
  co_await _FadeOut();
  gameObject()->SetActive(false);
}

void ImageFadeEffect::FadeIn() {
  spriteRenderer = GetComponent<engine::Image>();
  StartRoutine(_FadeIn());
}

void ImageFadeEffect::FadeOut() {
  spriteRenderer = GetComponent<engine::Image>();
  StartRoutine(_FadeOut());
}

void ImageFadeEffect::FadeOutAndDisable() { StartRoutine(_FadeOutAndDisable()); }

void ImageFadeEffect::Hide() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::Image>();
  if (spriteRenderer) spriteRenderer->color = {1, 1, 1, 0};
}

bool ImageFadeEffect::ScreenIsShowing() {
  spriteRenderer = GetComponent<engine::Image>();
  return spriteRenderer && spriteRenderer->color.a >= 1;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ImageFadeEffect, "ImageFadeEffect",
  r.Field("fadeSpeed", &game::ImageFadeEffect::fadeSpeed);
  r.Field("spriteRenderer", &game::ImageFadeEffect::spriteRenderer);
  r.Field("fadeIn", &game::ImageFadeEffect::fadeIn);
  r.Field("fadeOut", &game::ImageFadeEffect::fadeOut);
  r.Field("unscaledTime", &game::ImageFadeEffect::unscaledTime);)
