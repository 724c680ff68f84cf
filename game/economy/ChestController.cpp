/*
 * Answers the first hit by marking the chest destroyed, then throws randomly picked collectables
 * upwards to either side. The sound comes last, after a complete throw.
 */
#include "game/economy/ChestController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/economy/EconomyServices.h"
#include "game/flow/Tags.h"

namespace game {

// A failure part-way (no collectables, a template that cannot be built) ends the opening
// there: the chest stays open and throws nothing more.
void ChestController::TakeDamage(int) {
  if (destroyed) return;
  if (animator) animator->Play("Open");
  destroyed = true;
  gameObject()->tag = Tags::InactiveEnemy;
  if (collectables.empty()) {
    engine::Log::Warning("ChestController: ", gameObject()->name, " has no collectables to give");
    return;
  }
  engine::Runtime& rt = gameObject()->runtime();
  const float max = static_cast<float>(maxObjectsToGive);
  const float n = rt.random.Range(0.7f * max, max);
  const engine::Vec3 at = transform().position();
  // The bound is fractional, so the count rounds up: with a maximum of 10, n = 7.3 runs i from 0
  // to 7 and gives eight objects, while n = 7 gives seven.
  for (int i = 0; static_cast<float>(i) < n; ++i) {
    // The integer draw leaves out its upper bound, so k is a valid index, and the check for an
    // empty list above keeps the range from being empty. The same template may come up more than
    // once.
    const int k = rt.random.Range(0, static_cast<int>(collectables.size()));
    engine::GameObject* go = rt.Instantiate(collectables[static_cast<size_t>(k)], at, {});
    if (!go) return;
    const float s = economy::DrawSide(rt.random);
    const float u = rt.random.Range(minForce, maxForce);
    const float v = rt.random.Range(minForce, maxForce);
    economy::Push(go, {s * u, v});
  }
  economy::PlaySfx(openSfx);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ChestController, "ChestController",
  using C = game::ChestController;
  r.Field("keyPrefab", &C::keyPrefab);
  r.Field("collectables", &C::collectables);
  r.Field("maxObjectsToGive", &C::maxObjectsToGive);
  r.Field("animator", &C::animator);
  r.Field("destroyed", &C::destroyed);
  r.Field("openSfx", &C::openSfx);
  r.Field("maxForce", &C::maxForce);
  r.Field("minForce", &C::minForce);)
