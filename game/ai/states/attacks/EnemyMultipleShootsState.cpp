#include "game/ai/states/attacks/EnemyMultipleShootsState.h"

#include "engine/core/Runtime.h"
#include "game/ai/states/attacks/AttackSupport.h"

namespace game::AI::States {

bool EnemyMultipleShootsState::StateCanBeExecuted() { return SeesOrMissing(enemyVision.Get()); }

void EnemyMultipleShootsState::OnEnterState() {
  OnEnteredState();
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = BehaviourOf(*this)) b->SetLookAtPlayer();
  StartRoutine(_Shots());
}

engine::Routine EnemyMultipleShootsState::_Shots() {
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(true);
  co_await engine::WaitForSeconds(feedbackDuration);
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = BehaviourOf(*this)) b->targetToLook.Reset();
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(false);
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->Attack();
  co_await engine::WaitForSeconds(attackDuration);
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->StopAttack();
}

void EnemyMultipleShootsState::OnExitState() {
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->StopAttack();
}

}  // namespace game::AI::States
