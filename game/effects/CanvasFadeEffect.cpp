/*
 * Fades a canvas group's alpha by handing RunFade a setter and a getter. Update turns the fadeIn
 * and fadeOut flags into fades, and the public calls start the same sequences; both end up in
 * _Run, which supplies the speed and the choice of clock.
 */
#include "game/effects/CanvasFadeEffect.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game {

void CanvasFadeEffect::Awake() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void CanvasFadeEffect::_Take() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void CanvasFadeEffect::Update() {
  if (fadeIn) {
    StartRoutine(_FadeIn());
    fadeIn = false;
  }
  if (fadeOut) {
    StartRoutine(_FadeOut());
    fadeOut = false;
  }
}

// Not a coroutine itself: the group is looked up when the fade is created, not when it first runs.
engine::Routine CanvasFadeEffect::_Run(float from, float to) {
  _Take();
  // The lambdas copy this Ref, so a group destroyed during a fade is skipped, and a later change
  // of canvasGroup does not redirect the fade.
  engine::Ref<engine::CanvasGroup> group = canvasGroup;
  return RunFade(
      from, to, fadeSpeed, {unscaledTime},
      [group](float a) {
        if (group) group->alpha = a;
      },
      [group](float fallback) { return group ? group->alpha : fallback; });
}

engine::Routine CanvasFadeEffect::_FadeIn() { return _Run(0, 1); }
engine::Routine CanvasFadeEffect::_FadeOut() { return _Run(1, 0); }

engine::Routine CanvasFadeEffect::_FadeOutAndDisable() {
  co_await _FadeOut();
  gameObject()->SetActive(false);
}

void CanvasFadeEffect::FadeIn() { StartRoutine(_FadeIn()); }
void CanvasFadeEffect::FadeOut() { StartRoutine(_FadeOut()); }
void CanvasFadeEffect::FadeOutAndDisable() { StartRoutine(_FadeOutAndDisable()); }

void CanvasFadeEffect::Hide() {
  _Take();
  if (canvasGroup) canvasGroup->alpha = 0;
}

// Makes no lookup of its own, so it is false while canvasGroup is empty.
bool CanvasFadeEffect::ScreenIsShowing() const { return canvasGroup && canvasGroup->alpha >= 1; }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CanvasFadeEffect, "CanvasFadeEffect",
  r.Field("fadeSpeed", &game::CanvasFadeEffect::fadeSpeed);
  r.Field("canvasGroup", &game::CanvasFadeEffect::canvasGroup);
  r.Field("fadeIn", &game::CanvasFadeEffect::fadeIn);
  r.Field("fadeOut", &game::CanvasFadeEffect::fadeOut);
  r.Field("unscaledTime", &game::CanvasFadeEffect::unscaledTime);)
