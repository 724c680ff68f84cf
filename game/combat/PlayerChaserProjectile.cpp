/*
 * Steers a missile by setting its velocity on each Update: along direction while launching holds,
 * straight up while goUp holds. OnAwake draws the offset and may fix the direction, Attack()
 * switches from rise to chase, and the hit handlers bring the flight to its end.
 */
#include "game/combat/PlayerChaserProjectile.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

void PlayerChaserProjectile::_AimAtHero() {
  engine::GameObject* hero = CombatServices::FindHero();
  if (!hero) return;
  engine::Vec2 toHero = hero->transform().position().xy() - transform().position().xy();
  // The offset is added before normalising, so it bends the course more as the hero gets nearer:
  // an offset of (0, 1) turns the aim by about 6 degrees at a distance of 10 to the right, and by
  // 45 degrees at 1.
  direction = (toHero + offset).Normalized();
}

void PlayerChaserProjectile::OnAwake() {
  engine::Random& rnd = gameObject()->runtime().random;
  float ox = rnd.Range(offsetDirectionMin.x, offsetDirectionMax.x);
  float oy = rnd.Range(offsetDirectionMin.y, offsetDirectionMax.y);
  offset = {ox, oy};
  // Has to follow the draw above, because the aim includes the offset.
  if (calculateDirectionOnAwake) _AimAtHero();
  if (goUp) StartRoutine(_GoUp());
}

engine::Routine PlayerChaserProjectile::_GoUp() {
  co_await engine::WaitForSeconds(goUpDuration);
  // Only the flag falls; the upward velocity set last is not reset here.
  goUp = false;
}

void PlayerChaserProjectile::Update() {
  if (launching) {
    // Aiming again on each Update makes the missile home in. With calculateDirectionOnAwake it
    // keeps the direction found at creation and flies straight.
    if (!calculateDirectionOnAwake) _AimAtHero();
    SetVelocity(direction * force);
  }
  // Comes after the chase, so the rise wins if both flags are set.
  if (goUp) SetVelocity({0, goUpSpeed});
}

void PlayerChaserProjectile::Attack() {
  launching = true;
  // Without this the rise would overwrite the chase velocity until goUpDuration ran out.
  goUp = false;
}

void PlayerChaserProjectile::Attack(float delay) { StartRoutine(_AttackLater(delay)); }

engine::Routine PlayerChaserProjectile::_AttackLater(float delay) {
  // A hit during this wait cancels the launch, since the base then stops the routines.
  co_await engine::WaitForSeconds(delay);
  Attack();
}

void PlayerChaserProjectile::OnEndApplyDamage() { gameObject()->runtime().Destroy(gameObject()); }

// The base stops every routine on a hit, the rise's end among them: a missile hit while
// rising would otherwise climb for ever with no lifetime left. It ends the rise there and
// still expires when its lifetime is over.
void PlayerChaserProjectile::OnEndTargetHit() {
  ProjectileGameObject::OnEndTargetHit();
  // Applies only to a missile hit while rising, and _expiryScheduled keeps the expiry from being
  // scheduled twice.
  if (!goUp || _expiryScheduled) return;
  goUp = false;
  _expiryScheduled = true;
  ScheduleExpiry();
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::PlayerChaserProjectile;
ENGINE_REGISTER_COMPONENT(PlayerChaserProjectile, "CombatSystem2D.PlayerChaserProjectile",
  r.Base<game::CombatSystem2D::ProjectileGameObject>();
  r.Field("offsetDirectionMin", &PlayerChaserProjectile::offsetDirectionMin);
  r.Field("offsetDirectionMax", &PlayerChaserProjectile::offsetDirectionMax);
  r.Field("offset", &PlayerChaserProjectile::offset);
  r.Field("direction", &PlayerChaserProjectile::direction);
  r.Field("distance", &PlayerChaserProjectile::distance);
  r.Field("force", &PlayerChaserProjectile::force);
  r.Field("goUpSpeed", &PlayerChaserProjectile::goUpSpeed);
  r.Field("goUpDuration", &PlayerChaserProjectile::goUpDuration);
  r.Field("calculateDirectionOnAwake", &PlayerChaserProjectile::calculateDirectionOnAwake);
  r.Field("launching", &PlayerChaserProjectile::launching);
  r.Field("goUp", &PlayerChaserProjectile::goUp);)
