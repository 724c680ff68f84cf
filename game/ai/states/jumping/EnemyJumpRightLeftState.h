#pragma once
// EnemyJumpRightLeftState: hops back and forth, turning round at a wall or a ledge, or hops
// towards the hero. Each hop is an impulse on the object's rigid body, then `jumpDuration` in
// the air and `waitDuration` on the ground before the next. It never finishes by itself.
#include "engine/core/Routine.h"
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyJumpRightLeftState : public EnemyState {
  ENGINE_CLASS(EnemyJumpRightLeftState)

 public:
  const engine::AnimationClip* idleAnimation = nullptr;
  const engine::AnimationClip* jumpAnimation = nullptr;
  float waitDuration = 0.4f;
  engine::Vec2 jumpForce;
  engine::Ref<LayerChecker> blockChecker;
  engine::Ref<LayerChecker> fallChecker;
  engine::Ref<LayerChecker> groundChecker;
  bool takePlayerDirection = false;
  bool isJumping = false;
  bool startedJumping = false;
  bool finishJump = false;
  float jumpDuration = 0.5f;

  void Jump();

  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;

 private:
  engine::Routine _Jump();
};

}  // namespace game::AI::States
