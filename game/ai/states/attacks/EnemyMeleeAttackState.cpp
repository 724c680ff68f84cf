/*
 * Turns the enemy to the hero, then starts the weapon and a sound routine side by side on the same
 * delayActivation, so the shout falls together with the blow. Nothing here reports the state as
 * finished.
 */
#include "game/ai/states/attacks/EnemyMeleeAttackState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

bool EnemyMeleeAttackState::StateCanBeExecuted() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
  return StateSupport::SeesOrMissing(enemyVision.Get());
}

void EnemyMeleeAttackState::OnEnterState() {
  OnEnteredState();
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) b->SetLookAtPlayer();
  StartRoutine(_AttackSound());
  if (CombatSystem2D::CombatMeeleGameObject* weapon = meeleWeapon.Get()) weapon->Attack(delayActivation, weaponDurationActive);
  // Dropping the look target right after the attack starts keeps the enemy from following the hero
  // through the swing.
  if (b) b->targetToLook.Reset();
}

// Half of the strikes are voiced, so a string of attacks does not repeat the same shout.
engine::Routine EnemyMeleeAttackState::_AttackSound() {
  co_await engine::WaitForSeconds(delayActivation);
  StateSupport::MaybePlaySfx(attackSfx, gameObject()->runtime().random);
}

void EnemyMeleeAttackState::OnExitState() {
  if (dieAfterAttack) {
    if (engine::GameObject* sprite = spriteHolder.Get()) sprite->SetActive(false);
    gameObject()->runtime().Destroy(gameObject());
  }
  // This hook runs even after Destroy() was requested, so an override must not count on the enemy
  // staying.
  OnExitStateExecuted();
}

}  // namespace game::AI::States
