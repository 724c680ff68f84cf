/*
 * Launches a list of throwables in volleys from one endless routine, while Update separately cuts
 * long flights short. The two meet in each throwable's ableToMove: StartMove raises it,
 * ReturnToIniPos lowers it, and a volley takes only those that have it down, so one still in
 * flight is left for a later volley.
 */
#include "game/hazards/TrapThrower.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "game/combat/CombatServices.h"

namespace game {

void TrapThrower::OnEnable() {
  if (gameObject()->activeInHierarchy()) StartRoutine(_Throw());
}

engine::Routine TrapThrower::_Throw() {
  co_await engine::WaitForSeconds(startDelay);
  for (;;) {
    ++volleys;
    float spent = 0;
    // A copy: a throwable destroyed meanwhile reads as none.
    const std::vector<engine::Ref<ThrowableObject>> list = throwables;
    for (const auto& ref : list) {
      ThrowableObject* t = ref.Get();
      if (!t || t->ableToMove) continue;
      CombatServices::PlaySfx(launchSfx);
      t->StartMove(moveTrapDirection, speed);
      co_await engine::WaitForSeconds(delayBetweenObjects);
      // The gaps count towards the interval: with the default settings, four launches spend 1 s
      // and leave a wait of 2 s; twelve spend all 3 s and leave the minimum of 0.05 s.
      spent += delayBetweenObjects;
    }
    // Never a busy loop, whatever the settings.
    co_await engine::WaitForSeconds(std::max(throwInterval - spent, 0.05f));
  }
}

void TrapThrower::Update() {
  if (maxTravel <= 0) return;
  for (const auto& ref : throwables) {
    ThrowableObject* t = ref.Get();
    // Straight distance from the resting place, tested once a frame, so a fast throw can overshoot
    // a little.
    if (t && t->ableToMove && (t->transform().position().xy() - t->initPos).Length() >= maxTravel) t->ReturnToIniPos();
  }
}

}  // namespace game

using game::TrapThrower;
ENGINE_REGISTER_COMPONENT(TrapThrower, "TrapThrower",
  r.Field("throwables", &TrapThrower::throwables);
  r.Field("moveTrapDirection", &TrapThrower::moveTrapDirection);
  r.Field("speed", &TrapThrower::speed);
  r.Field("startDelay", &TrapThrower::startDelay);
  r.Field("throwInterval", &TrapThrower::throwInterval);
  r.Field("delayBetweenObjects", &TrapThrower::delayBetweenObjects);
  r.Field("maxTravel", &TrapThrower::maxTravel);
  r.Field("launchSfx", &TrapThrower::launchSfx);
  r.Field("volleys", &TrapThrower::volleys);)
