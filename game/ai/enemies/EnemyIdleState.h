#pragma once
// EnemyIdleState: the enemy stands still and plays its clip (the ground one when its ground
// probe finds floor, else the flying one). Also the state the behaviour falls back to when
// the game is over. It never finishes by itself; its exit time ends it.
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyIdleState : public EnemyState {
  ENGINE_CLASS(EnemyIdleState)

 public:
  const engine::AnimationClip* idleGround = nullptr;
  const engine::AnimationClip* idleFly = nullptr;
  engine::Ref<LayerChecker> groundChecker;

  void OnEnterState() override;
  void OnExitState() override {}
};

}  // namespace game::AI::States
