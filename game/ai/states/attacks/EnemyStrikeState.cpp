/*
 * Supplies the body handling and closing strike for attacks that move the enemy. Subclasses call
 * _TakeBody() on entry, move through _Body(), and start _Strike() when their movement ends.
 * _Settle() runs at the strike and again on exit, so an attack broken off midway also gives the
 * body back.
 */
#include "game/ai/states/attacks/EnemyStrikeState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyStrikeState::_TakeBody() {
  _strikeBody = GetComponent<engine::Rigidbody2D>();
  isUsingRigidBody = bool(_strikeBody);
}

void EnemyStrikeState::_Settle() {
  if (engine::Rigidbody2D* body = _Body()) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0});
  }
}

engine::Routine EnemyStrikeState::_Strike() {
  _OnStrikeStart();
  if (CombatSystem2D::CombatMeeleGameObject* weapon = meeleWeapon.Get()) weapon->Attack(delayActivation, weaponDurationActive);
  IsFinishingDashingAttack = true;
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->PlayAnimation(attackAnimation);
  _Settle();
  co_await engine::WaitForSeconds(attackDuration);
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->StateFinished();
  // The flags drop only after the wait, which keeps subclass updates from starting another strike
  // while this one lasts.
  IsFinishingDashingAttack = false;
  IsDoingDashingAttack = false;
  _OnStrikeEnd();
}

void EnemyStrikeState::OnExitState() {
  _Settle();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
  OnExitStateExecuted();
}

}  // namespace game::AI::States
