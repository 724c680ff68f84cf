#pragma once
// EnemyJumpState: one jump forward. An enemy without a rigid body gets one for the jump and
// loses it again on landing or when the state is left, mid-air included.
//
// The jump waits 0.1 s before its impulse; when the state has been left by then the jump is
// dropped, since a body added at that point would be there for good.
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyJumpState : public EnemyState {
  ENGINE_CLASS(EnemyJumpState)

 public:
  static constexpr float kTakeOffDelay = 0.1f;
  static constexpr float kAirTime = 0.6f;

  engine::Vec2 jumpForce;
  bool isJumping = false;
  engine::Ref<LayerChecker> groundChecker;
  bool hadRigidBody2D = false;

  void Jump();

  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;

 private:
  engine::Routine _Jump(unsigned entry);
  void _AddBody();
  void _RemoveAddedBody();
  engine::Ref<engine::Rigidbody2D> _addedBody;
  unsigned _entry = 0;
  bool _inState = false;
};

}  // namespace game::AI::States
