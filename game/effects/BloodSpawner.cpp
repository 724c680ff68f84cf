/*
 * Takes effects from fixed pools: each spawn call picks a list, and GetObject finds an inactive
 * entry, places it and switches it on. Being active is the only mark of being in use, so an entry
 * can be drawn again as soon as it is inactive.
 */
#include "game/effects/BloodSpawner.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"

namespace game {

BloodSpawner* BloodSpawner::instance() {
  static engine::Ref<BloodSpawner> cache;
  return engine::SingletonAccess(cache, {.templatePath = kTemplate, .surviveLoads = true});
}

engine::GameObject* BloodSpawner::GetObject(const std::vector<engine::Ref<engine::GameObject>>& gameObjects,
                                            engine::Vec2 position, float rotationY) {
  std::vector<engine::GameObject*> idle;
  for (const auto& r : gameObjects)
    if (r && !r->activeSelf()) idle.push_back(r.Get());
  if (idle.empty()) return nullptr;
  // The int Range leaves out its upper bound, so three idle entries give index 0, 1 or 2.
  engine::GameObject* go = idle[static_cast<size_t>(gameObject()->runtime().random.Range(0, static_cast<int>(idle.size())))];
  // Placed before activation, so it does not show at its old spot.
  go->transform().SetPosition(engine::Vec3{position.x, position.y, 0});
  go->transform().SetEulerAngles({0, rotationY, 0});
  go->SetActive(true);
  return go;
}

void BloodSpawner::SpawnBloodSplat(engine::Vec2 position, float rotationY) {
  GetObject(bloodSplats, position, rotationY);
  engine::Random& random = gameObject()->runtime().random;
  // Each draw is -1 or 0, so a hit at (4, 2) puts the splat at x 3 or 4 and y 1 or 2.
  const float a = static_cast<float>(random.Range(-1, 1));
  const float b = static_cast<float>(random.Range(-1, 1));
  GetObject(bloodGround, position + engine::Vec2{a, b}, rotationY);
}

void BloodSpawner::SpawnDieEffect(engine::Vec2 position, float rotationY) { GetObject(dieEffects, position, rotationY); }

}  // namespace game

using game::BloodSpawner;
ENGINE_REGISTER_COMPONENT(BloodSpawner, "BloodSpawner",
  r.Field("bloodSplats", &BloodSpawner::bloodSplats);
  r.Field("dieEffects", &BloodSpawner::dieEffects);
  r.Field("bloodGround", &BloodSpawner::bloodGround);)
