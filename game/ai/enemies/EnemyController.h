#pragma once
// EnemyController: the ordinary enemy. It starts in its initial state and then walks its
// states in component order, one each time the running one finishes; or, with the random
// switches, picks states at random, avoiding an immediate repeat.
#include "game/ai/enemies/EnemyBehaviour.h"

namespace game {

class EnemyController : public EnemyBehaviour {
  ENGINE_CLASS(EnemyController)

 public:
  bool randomExecutionUpdate = false;
  bool randomExecutionAwake = false;

  void OnEnemyAwake() override;
  void OnEnemyUpdate() override;
};

}  // namespace game
