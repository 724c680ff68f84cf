#pragma once
// Fades a whole UI page (its CanvasGroup) in and out at a constant rate. Every screen and
// dialog drives its appearance through one: callers either start a fade and forget it
// (FadeIn) or run the sequence and wait for its end (co_await _FadeIn()). Fades do not
// cancel each other; two running at once both write until each ends.
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/effects/FadeSteps.h"

namespace game {

class CanvasFadeEffect : public engine::Component {
  ENGINE_CLASS(CanvasFadeEffect)
 public:
  float fadeSpeed = 0;  // opacity per second
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool fadeIn = false;   // request: start a fade-in next frame
  bool fadeOut = false;  // request: start a fade-out next frame
  // Fade on real time (pages used while the game is paused).
  bool unscaledTime = false;

  void FadeIn();
  void FadeOut();
  void FadeOutAndDisable();
  engine::Routine _FadeIn();
  engine::Routine _FadeOut();
  engine::Routine _FadeOutAndDisable();
  void Hide();
  bool ScreenIsShowing() const;

  void Awake() override;
  void Update() override;

 private:
  void _Take();
  engine::Routine _Run(float from, float to);
};

}  // namespace game
