/*
 * Shows a warning for feedbackDuration, then calls Attack() once and leaves the weapon to itself.
 */
#include "game/ai/states/attacks/EnemyOneShootState.h"

#include "engine/core/Runtime.h"
#include "game/ai/states/attacks/AttackSupport.h"

namespace game::AI::States {

bool EnemyOneShootState::StateCanBeExecuted() { return SeesOrMissing(enemyVision.Get()); }

void EnemyOneShootState::OnEnterState() {
  OnEnteredState();
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = BehaviourOf(*this)) b->SetLookAtPlayer();
  StartRoutine(_WarnAndShoot());
}

engine::Routine EnemyOneShootState::_WarnAndShoot() {
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(true);
  co_await engine::WaitForSeconds(feedbackDuration);
  // The look target is released before the shot, so the hero's last movement no longer turns the
  // enemy.
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = BehaviourOf(*this)) b->targetToLook.Reset();
  // The references are resolved again after the wait, since the objects may have gone in the
  // meantime.
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(false);
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->Attack();
}

}  // namespace game::AI::States
