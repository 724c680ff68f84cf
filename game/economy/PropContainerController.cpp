/*
 * Counts hits down and, on the one that reaches zero, turns the prop into loose parts and possible
 * rewards. The parts are freed and pushed before the prop is destroyed, and the rewards are handed
 * to the spawner, whose sequence does not depend on this object.
 */
#include "game/economy/PropContainerController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatServices.h"
#include "game/economy/EconomyServices.h"
#include "game/economy/RewardSpawner.h"
#include "game/flow/Tags.h"

namespace game {

void PropContainerController::TakeDamage(int) {
  // Hits that arrive after the break are ignored, so _Break runs once. With the default health of
  // 2, the second hit breaks the prop.
  if (health <= 0) return;
  if (--health > 0) return;
  _Break();
}

void PropContainerController::_Break() {
  engine::Runtime& rt = gameObject()->runtime();
  gameObject()->tag = Tags::InactiveEnemy;
  economy::PlaySfx(breakSfx);
  if (spriteHolder) spriteHolder->gameObject()->SetActive(false);

  for (auto& ref : propParts) {
    engine::GameObject* part = ref.Get();
    if (!part) continue;
    part->SetActive(true);
    // Detached from the prop, the part is not destroyed along with its parent below.
    part->transform().SetParent(nullptr);
    engine::Vec3 euler = part->transform().eulerAngles();
    euler.z += static_cast<float>(rt.random.Range(0, 360));
    part->transform().SetEulerAngles(euler);
    const float s = economy::DrawSide(rt.random);
    const float u = rt.random.Range(minForceX, maxForceX);
    const float v = rt.random.Range(minForceY, maxForceY);
    // The drawn side applies to the horizontal push only; the vertical one keeps the sign of its
    // range, upward with the defaults.
    economy::Push(part, {s * u, v});
  }

  // The draw gives -4 to 1 and only 1 passes, so one break in six throws rewards.
  if (rt.random.Range(-4, 2) > 0)
    if (RewardSpawner* spawner = RewardSpawner::instance())
      spawner->SpawnRewards(transform().position().xy(), maxObjectsToGive);
  CombatServices::ShakeMedium();
  rt.Destroy(gameToDestroy ? gameToDestroy.Get() : gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PropContainerController, "PropContainerController",
  using P = game::PropContainerController;
  r.Field("breakSfx", &P::breakSfx);
  r.Field("propParts", &P::propParts);
  r.Field("gameToDestroy", &P::gameToDestroy);
  r.Field("maxObjectsToGive", &P::maxObjectsToGive);
  r.Field("spriteHolder", &P::spriteHolder);
  r.Field("minForceX", &P::minForceX);
  r.Field("maxForceX", &P::maxForceX);
  r.Field("minForceY", &P::minForceY);
  r.Field("maxForceY", &P::maxForceY);
  r.Field("health", &P::health);)
