/*
 * Drives the alpha of a sprite or tile map through coroutines and sets the sprite's depth from a
 * height. Flickers, stops and instant show or hide go through _SetAlpha, which writes the shared
 * color to whichever renderers are present; fades write to the sprite alone. playBlinkEffect links
 * them: it must be true before a flicker starts, and clearing it ends a running one at its next
 * check. Starting one effect does not stop another, so the last write in a frame wins.
 */
#include "game/effects/AlphaBlinkEffect.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

void AlphaBlinkEffect::Awake() {
  if (auto* t = GetComponent<engine::TileLayerRenderer>()) {
    tilemapRenderer = t;
    color = t->color;
  }
  // Read after the tile map, so on an object with both renderers the sprite's colour becomes the
  // shared color.
  if (auto* s = GetComponent<engine::SpriteRenderer>()) {
    spriteRenderer = s;
    color = s->color;
  }
  _PlaceDepth();
  if (autoActivate) _AutoBlink();
  if (activateAnimatorAsync) StartRoutine(_ActivateAnimatorLater());
}

void AlphaBlinkEffect::OnEnable() {
  if (autoActivate) _AutoBlink();
}

void AlphaBlinkEffect::Update() {
  if (!setOnlyOnce) _PlaceDepth();
}

void AlphaBlinkEffect::_AutoBlink() {
  playBlinkEffect = true;
  StartRoutine(_TimedBlink(aliveDuration));
}

void AlphaBlinkEffect::_SetAlpha(float alpha) {
  color.a = alpha;
  if (auto* t = tilemapRenderer.Get()) t->color = color;
  if (auto* s = spriteRenderer.Get()) s->color = color;
}

engine::SpriteRenderer* AlphaBlinkEffect::_Sprite() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  return spriteRenderer.Get();
}

// The height comes from the parent when there is one, so a child sprite's own offset does not
// shift its depth: a parent at height 5 gives 5 * 0.24 * 1 = 1.2. Only the z of the sprite's
// position changes.
void AlphaBlinkEffect::_PlaceDepth() {
  multiplier = 1;
  cameraZFactor = 0.24f;
  float h;
  if (engine::Transform* parent = transform().parent()) {
    eulery = std::fabs(parent->eulerAngles().y);
    h = parent->position().y;
  } else {
    h = transform().position().y;
  }
  engine::SpriteRenderer* s = _Sprite();
  positionZ = h * cameraZFactor * static_cast<float>(multiplier);
  if (!s) return;
  engine::Transform& t = s->transform();
  engine::Vec3 p = t.position();
  t.SetPosition({p.x, p.y, positionZ});
}

// Negative half-waves are replaced by minAmount. With the default fields, time 0.1 gives cos(1),
// about 0.54, while time 0.2 gives cos(2), about -0.42, so 0.5 is used.
float AlphaBlinkEffect::_WaveAlpha() const {
  float v = std::cos(static_cast<float>(gameObject()->runtime().time.time) * blinkSpeed) * maxAmount;
  return v < 0 ? minAmount : v;
}

void AlphaBlinkEffect::PlayBlinkEffect() {
  playBlinkEffect = true;
  StartRoutine(_EndlessBlink());
}

void AlphaBlinkEffect::PlayBlinkEffect(float duration) {
  playBlinkEffect = true;
  StartRoutine(_TimedBlink(duration));
}

void AlphaBlinkEffect::StopBlinkEffect() {
  playBlinkEffect = false;
  _SetAlpha(1);
}

void AlphaBlinkEffect::BecomeVisible() { StopBlinkEffect(); }

void AlphaBlinkEffect::BecomeInvisible() {
  // Makes a running flicker end instead of writing over the zero alpha.
  playBlinkEffect = false;
  _SetAlpha(0);
}

void AlphaBlinkEffect::PlayDamageEffect() { StartRoutine(_Hide(0.3f)); }

void AlphaBlinkEffect::FadeIn() { StartRoutine(_FadeIn()); }
void AlphaBlinkEffect::FadeOut() { StartRoutine(_FadeOut()); }
void AlphaBlinkEffect::FadeOutAndDisable() { StartRoutine(_FadeOutAndDisable()); }

// Looks at the sprite only: an object with just a tile map gives false, as does any alpha below 1.
bool AlphaBlinkEffect::ScreenIsShowing() const {
  const engine::SpriteRenderer* s = spriteRenderer.Get();
  return s && s->color.a >= 1;
}

engine::Routine AlphaBlinkEffect::_EndlessBlink() {
  while (playBlinkEffect) {
    _SetAlpha(_WaveAlpha());
    co_await engine::NextFrame();
  }
}

// Also ends when the flicker is stopped from outside (StopBlinkEffect, BecomeInvisible), so
// an object hidden mid-flicker is not made visible again by the flicker's end.
engine::Routine AlphaBlinkEffect::_TimedBlink(float duration) {
  float elapsed = 0;
  while (elapsed <= duration) {
    if (!playBlinkEffect) co_return;
    _SetAlpha(_WaveAlpha());
    // Read once before the wait, so elapsed grows by the same step that was waited for. With
    // duration 0.4 and steps of 0.25, elapsed runs 0, 0.25, 0.5: two passes.
    float step = gameObject()->runtime().time.deltaTime;
    co_await engine::WaitForSeconds(step);
    elapsed += step;
  }
  _SetAlpha(1);
  StopBlinkEffect();
}

engine::Routine AlphaBlinkEffect::_Hide(float seconds) {
  _SetAlpha(0);
  co_await engine::WaitForSeconds(seconds);
  _SetAlpha(1);
}

engine::Routine AlphaBlinkEffect::_ActivateAnimatorLater() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) co_return;
  animator->SetEnabled(false);
  co_await engine::WaitForSeconds(gameObject()->runtime().random.Range(0.1f, 1.4f));
  animator->SetEnabled(true);
}

float AlphaBlinkEffect::_FadeStep() const { return fadeSpeed * gameObject()->runtime().time.deltaTime; }

// A fade speed of zero or less would never finish; such a fade completes at once instead.
engine::Routine AlphaBlinkEffect::_FadeIn() {
  // This pointer is used only before the first wait; from then on the sprite is fetched again each
  // time, since it may be destroyed during a wait.
  engine::SpriteRenderer* s = _Sprite();
  if (!s) co_return;
  s->gameObject()->SetActive(true);
  s->color = {initialColor.r, initialColor.g, initialColor.b, 0};
  if (fadeSpeed <= 0) engine::Log::Warning("AlphaBlinkEffect on ", name(), ": fadeSpeed ", fadeSpeed, " ends the fade at once");
  float alpha = 0;
  while (fadeSpeed > 0 && alpha < 1) {
    alpha += _FadeStep();
    if (auto* sr = spriteRenderer.Get()) sr->color.a = alpha;
    co_await engine::WaitForSeconds(gameObject()->runtime().time.deltaTime);
  }
  // The last step can carry alpha past 1: at 0.4 a step it runs 0.4, 0.8, 1.2. This sets it to
  // exactly 1, and also completes a fade whose loop was skipped.
  if (auto* sr = spriteRenderer.Get()) sr->color.a = 1;
}

engine::Routine AlphaBlinkEffect::_FadeOut() {
  engine::SpriteRenderer* s = _Sprite();
  if (!s) co_return;
  s->color = {initialColor.r, initialColor.g, initialColor.b, 1};
  if (fadeSpeed <= 0) engine::Log::Warning("AlphaBlinkEffect on ", name(), ": fadeSpeed ", fadeSpeed, " ends the fade at once");
  float alpha = 1;
  while (fadeSpeed > 0 && alpha > 0) {
    alpha -= _FadeStep();
    if (auto* sr = spriteRenderer.Get()) sr->color.a = alpha;
    co_await engine::WaitForSeconds(gameObject()->runtime().time.deltaTime);
  }
  if (auto* sr = spriteRenderer.Get()) sr->color.a = 0;
}

engine::Routine AlphaBlinkEffect::_FadeOutAndDisable() {
  // Waits for the whole fade. Without a sprite the fade ends at once and the object is still
  // switched off.
  co_await _FadeOut();
  gameObject()->SetActive(false);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::AlphaBlinkEffect, "AlphaBlinkEffect",
  r.Field("maxAmount", &game::AlphaBlinkEffect::maxAmount);
  r.Field("minAmount", &game::AlphaBlinkEffect::minAmount);
  r.Field("blinkSpeed", &game::AlphaBlinkEffect::blinkSpeed);
  r.Field("activateAnimatorAsync", &game::AlphaBlinkEffect::activateAnimatorAsync);
  r.Field("aliveDuration", &game::AlphaBlinkEffect::aliveDuration);
  r.Field("autoActivate", &game::AlphaBlinkEffect::autoActivate);
  r.Field("cameraZFactor", &game::AlphaBlinkEffect::cameraZFactor);
  r.Field("fadeSpeed", &game::AlphaBlinkEffect::fadeSpeed);
  r.Field("fadeIn", &game::AlphaBlinkEffect::fadeIn);
  r.Field("fadeOut", &game::AlphaBlinkEffect::fadeOut);
  r.Field("setOnlyOnce", &game::AlphaBlinkEffect::setOnlyOnce);
  r.Field("initialColor", &game::AlphaBlinkEffect::initialColor);)
