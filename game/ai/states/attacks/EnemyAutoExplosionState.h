#pragma once
// EnemyAutoExplosionState: the enemy wakes when its probe sees the hero, blinks for
// destroyDuration and is replaced by an explosion, which does the damage. The fuse belongs to
// this state, not to the behaviour: killing the enemy first gives the ordinary death, but an
// enemy that outlives the fuse (a long death clip, canReborn) still explodes. No score,
// experience or rewards come from the explosion itself.
#include <string>

#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyAutoExplosionState : public EnemyState {
  ENGINE_CLASS(EnemyAutoExplosionState)

 public:
  std::string explosionPrefab;  // template path
  const engine::AnimationClip* awakeAnimation = nullptr;
  engine::Ref<LayerChecker> enemyActivationVision;
  float destroyDuration = 0;
  bool awakening = false;

  void OnEnterState() override {}
  void OnUpdateState() override;
  void OnExitState() override {}

 private:
  engine::Routine _Fuse();
};

}  // namespace game::AI::States
