/*
 * Throws rewards one round at a time in a routine on the shared spawner, so the sequence outlives
 * the enemy or prop that asked for it. Each round draws an entry, may create and push a reward,
 * then waits briefly.
 */
#include "game/economy/RewardSpawner.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "game/economy/EconomyServices.h"

namespace game {

RewardSpawner* RewardSpawner::instance() {
  static engine::Ref<RewardSpawner> cache;
  return engine::SingletonAccess(cache, {.templatePath = kTemplate, .surviveLoads = true});
}

void RewardSpawner::SpawnRewards(engine::Vec2 position, int maxObjectsToGive) {
  StartRoutine(_Spawn(position, maxObjectsToGive));
}

engine::Routine RewardSpawner::_Spawn(engine::Vec2 position, int maxObjectsToGive) {
  if (collectables.empty()) co_return;
  engine::Runtime& rt = gameObject()->runtime();
  const float n = rt.random.Range(0.7f * static_cast<float>(maxObjectsToGive), static_cast<float>(maxObjectsToGive));
  // The bound is fractional, so a started unit counts as a full round: for a maximum of 3 it lies
  // between 2.1 and 3, which gives 3 rounds.
  for (int i = 0; n > static_cast<float>(i); ++i) {
    const int k = rt.random.Range(0, static_cast<int>(collectables.size()));
    // An empty draw still uses up its round and delay. With four entries, about one round in four
    // throws nothing.
    if (k >= 1) {
      engine::GameObject* reward = rt.Instantiate(collectables[static_cast<size_t>(k)], {position.x, position.y, 0}, {});
      const float s = economy::DrawSide(rt.random);
      // Upper bounds are exclusive: 2 to 7 sideways, 6 or 7 upward.
      const float h = static_cast<float>(rt.random.Range(2, 8));
      const float v = static_cast<float>(rt.random.Range(6, 8));
      economy::Push(reward, {s * h, v});
    }
    co_await engine::WaitForSeconds(kRoundDelay);
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RewardSpawner, "RewardSpawner",
  r.Field("collectables", &game::RewardSpawner::collectables);)
