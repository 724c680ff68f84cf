#pragma once
// EnemyDashAttackState: a straight dash at the hero that ends in a strike. The line is fixed
// when the state is entered, so a hero who steps aside is missed; the dash goes on until the
// hero is within minDistance, the enemy leaves its boundaries (mustCheckBoundaries), or the
// exit time or another state ends it. The strike finishes the state.
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/camera/BoundaryData.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyDashAttackState : public EnemyState {
  ENGINE_CLASS(EnemyDashAttackState)

 public:
  const engine::AnimationClip* dashAnimation = nullptr;
  const engine::AnimationClip* attackAnimation = nullptr;
  float dashSpeed = 12;
  float minDistance = 0.4f;
  engine::Ref<CombatSystem2D::CombatMeeleGameObject> meeleWeapon;
  engine::Ref<LayerChecker> enemyVision;
  float attackDuration = 0.4f;
  float delayActivation = 0.1f;
  float weaponDurationActive = 0.2f;
  bool mustCheckBoundaries = false;
  bool IsFinishingDashingAttack = false;
  bool IsDoingDashingAttack = false;
  bool isUsingRigidBody = false;
  engine::Vec2 direction;
  float distance = 0;
  BoundaryData boundaryData;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override { HandleDashAttack(); }
  void OnExitState() override;
  virtual void OnEnteredState() {}
  virtual void OnExitStateExecuted() {}

  void HandleDashAttack();

 private:
  engine::Routine _FinishDashAttack();
  engine::Rigidbody2D* _Body() const { return isUsingRigidBody ? _dashBody.Get() : nullptr; }
  engine::Ref<engine::Rigidbody2D> _dashBody;
};

}  // namespace game::AI::States
