#include "game/effects/SpriteFadeEffect.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game {

void SpriteFadeEffect::Awake() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) initialColor = spriteRenderer->color;
}

void SpriteFadeEffect::Update() {
  if (fadeIn) {
    StartRoutine(_FadeIn());
    fadeIn = false;
  }
  if (fadeOut) {
    StartRoutine(_FadeOut());
    fadeOut = false;
  }
}

engine::Routine SpriteFadeEffect::_Run(float from, float to) {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  engine::Ref<engine::SpriteRenderer> image = spriteRenderer;
  const engine::Color rgb = initialColor;
  return RunFade(
      from, to, fadeSpeed, {unscaledTime},
      [image, rgb](float a) {
        if (image) image->color = {rgb.r, rgb.g, rgb.b, a};
      },
      [image](float fallback) { return image ? image->color.a : fallback; });
}

engine::Routine SpriteFadeEffect::_FadeIn() { return _Run(0, 1); }
engine::Routine SpriteFadeEffect::_FadeOut() { return _Run(1, 0); }

engine::Routine SpriteFadeEffect::_FadeOutAndDisable() {
  co_await _FadeOut();
  gameObject()->SetActive(false);
}

void SpriteFadeEffect::FadeIn() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  StartRoutine(_FadeIn());
}

void SpriteFadeEffect::FadeOut() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  StartRoutine(_FadeOut());
}

void SpriteFadeEffect::FadeOutAndDisable() { StartRoutine(_FadeOutAndDisable()); }

void SpriteFadeEffect::Hide() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) spriteRenderer->color = {1, 1, 1, 0};
}

bool SpriteFadeEffect::ScreenIsShowing() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  return spriteRenderer && spriteRenderer->color.a >= 1;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SpriteFadeEffect, "SpriteFadeEffect",
  r.Field("fadeSpeed", &game::SpriteFadeEffect::fadeSpeed);
  r.Field("spriteRenderer", &game::SpriteFadeEffect::spriteRenderer);
  r.Field("fadeIn", &game::SpriteFadeEffect::fadeIn);
  r.Field("fadeOut", &game::SpriteFadeEffect::fadeOut);
  r.Field("unscaledTime", &game::SpriteFadeEffect::unscaledTime);)
