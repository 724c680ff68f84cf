#pragma once
// EnemyJumpAttackState: a leap along the enemy's facing that ends in a strike when its ground
// probe finds the floor again. The strike finishes the state. With attackAtHighestPoint no
// leap starts and the state only lasts its exit time (a strike at the top is not designed).
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyJumpAttackState : public EnemyState {
  ENGINE_CLASS(EnemyJumpAttackState)

 public:
  static constexpr float kTakeOffTime = 0.6f;

  const engine::AnimationClip* jumpAnimation = nullptr;
  const engine::AnimationClip* attackAnimation = nullptr;
  engine::Vec2 jumpForce;
  engine::Ref<CombatSystem2D::CombatMeeleGameObject> meeleWeapon;
  engine::Ref<LayerChecker> groundChecker;
  engine::Ref<LayerChecker> enemyVision;
  float maxDistanceToJump = 12;
  float attackDuration = 0.4f;
  float delayActivation = 0.1f;
  float weaponDurationActive = 0.2f;
  bool IsFinishingDashingAttack = false;
  bool IsDoingDashingAttack = false;
  bool isUsingRigidBody = false;
  bool attackAtHighestPoint = false;
  float distance = 0;
  bool isJumping = false;
  bool isFinishingJumping = false;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
  virtual void OnEnteredState() {}
  virtual void OnExitStateExecuted() {}

 private:
  engine::Routine _Jump();
  engine::Routine _FinishJumpAttack();
  void _Settle();
  engine::Rigidbody2D* _Body() const { return isUsingRigidBody ? _jumpBody.Get() : nullptr; }
  engine::Ref<engine::Rigidbody2D> _jumpBody;
};

}  // namespace game::AI::States
