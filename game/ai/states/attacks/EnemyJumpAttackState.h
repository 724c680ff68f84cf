#pragma once
// EnemyJumpAttackState: a leap along the enemy's facing that ends in a strike when its ground
// probe finds the floor again. The strike finishes the state. With attackAtHighestPoint no
// leap starts and the state only lasts its exit time (a strike at the top is not designed).
#include "game/ai/states/attacks/EnemyStrikeState.h"

namespace game::AI::States {

class EnemyJumpAttackState : public EnemyStrikeState {
  ENGINE_CLASS(EnemyJumpAttackState)

 public:
  static constexpr float kTakeOffTime = 0.6f;

  const engine::AnimationClip* jumpAnimation = nullptr;
  engine::Vec2 jumpForce;
  engine::Ref<LayerChecker> groundChecker;
  float maxDistanceToJump = 12;
  bool attackAtHighestPoint = false;
  bool isJumping = false;
  bool isFinishingJumping = false;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;

 protected:
  // The landing ends the jump, so a second strike cannot start before the next leap.
  void _OnStrikeStart() override { isFinishingJumping = true; }
  void _OnStrikeEnd() override {
    isFinishingJumping = false;
    isJumping = false;
  }
  void _Settle() override;

 private:
  engine::Routine _Jump();
};

}  // namespace game::AI::States
