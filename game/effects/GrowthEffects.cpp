/*
 * Raises an object's vertical scale from coroutines, in one effect by a fixed amount per fixed
 * delay, in the other by an amount scaled with the frame time. The first only grows; the second
 * goes on to schedule its object's destruction.
 */
#include "game/effects/GrowthEffects.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

void GrowUpEffect::Start() { StartRoutine(_Grow()); }

engine::Routine GrowUpEffect::_Grow() {
  engine::Vec3 s = transform().localScale();
  s.y = 0;
  transform().SetLocalScale(s);
  // With the defaults the heights run 0.23, 0.46, 0.69, 0.92, 1.15. The delta must be positive, or
  // the loop never ends.
  while (s.y < maxScaleY) {
    s.y += delta;
    transform().SetLocalScale(s);
    co_await engine::WaitForSeconds(delay);
  }
}

namespace CombatSystem2D {

void FireEffect::Awake() {
  currentScaleY = transform().localScale().y;
  StartRoutine(_Grow());
}

engine::Routine FireEffect::_Grow() {
  engine::Runtime& rt = gameObject()->runtime();
  while (currentScaleY < maxGrowScaleY) {
    const float dt = rt.time.deltaTime;
    currentScaleY += growSpeed * dt;
    // Sets x and z to 1, whatever scale the object had before.
    transform().SetLocalScale({1, currentScaleY, 1});
    // A frame without time (the first) waits for the next rather than not at all.
    if (dt > 0)
      co_await engine::WaitForSeconds(growDeltaDuration * dt);
    else
      co_await engine::NextFrame();
  }
  // An object already at or above maxGrowScaleY skips the loop and gets here at once.
  rt.Destroy(gameObject(), aliveDuration);
}

}  // namespace CombatSystem2D
}  // namespace game

using game::GrowUpEffect;
using game::CombatSystem2D::FireEffect;
ENGINE_REGISTER_COMPONENT(GrowUpEffect, "GrowUpEffect",
  r.Field("maxScaleY", &GrowUpEffect::maxScaleY);
  r.Field("delta", &GrowUpEffect::delta);
  r.Field("delay", &GrowUpEffect::delay);)
ENGINE_REGISTER_COMPONENT(FireEffect, "CombatSystem2D.FireEffect",
  r.Field("growSpeed", &FireEffect::growSpeed);
  r.Field("maxGrowScaleY", &FireEffect::maxGrowScaleY);
  r.Field("aliveDuration", &FireEffect::aliveDuration);
  r.Field("growDeltaDuration", &FireEffect::growDeltaDuration);
  r.Field("currentScaleY", &FireEffect::currentScaleY);)
