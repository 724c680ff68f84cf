#pragma once
// The pool of blood and death effects. Its lists hold effect objects made in advance in its
// template and kept inactive; a hit or a death shows one of the inactive ones, and each goes
// back to the pool by switching itself off when it is done. With every entry in use nothing
// new is shown (no object is created).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class BloodSpawner : public engine::Component {
  ENGINE_CLASS(BloodSpawner)
 public:
  static constexpr const char* kTemplate = "Blood/BloodSpawner";

  // Found in the loaded scenes while empty, else made from its template; survives scene loads.
  static BloodSpawner* instance();

  std::vector<engine::Ref<engine::GameObject>> bloodSplats;  // the spurt where a hit lands
  std::vector<engine::Ref<engine::GameObject>> dieEffects;
  std::vector<engine::Ref<engine::GameObject>> bloodGround;  // what stays on the ground round it

  // A spurt at the point, and a splat on the ground up to one unit down-left of it.
  void SpawnBloodSplat(engine::Vec2 position, float rotationY);
  void SpawnDieEffect(engine::Vec2 position, float rotationY);
  // One inactive entry drawn at random, placed at (x, y, 0) turned by rotationY and switched
  // on; null when every entry is in use.
  engine::GameObject* GetObject(const std::vector<engine::Ref<engine::GameObject>>& gameObjects,
                                engine::Vec2 position, float rotationY);
};

}  // namespace game
