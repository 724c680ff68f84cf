/*
 * Entry runs the subclass hook, optionally turns the enemy to the hero and starts one routine that
 * carries the whole attack. That routine warns, waits, fires, and asks _FiringTime() whether it
 * must also stop the weapon. Subclasses therefore differ only in that answer and in what they do
 * on exit.
 */
#include "game/ai/states/attacks/EnemyShotState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

bool EnemyShotState::StateCanBeExecuted() { return StateSupport::SeesOrMissing(enemyVision.Get()); }

void EnemyShotState::OnEnterState() {
  OnEnteredState();
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
  StartRoutine(_WarnAndShoot());
}

engine::Routine EnemyShotState::_WarnAndShoot() {
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(true);
  co_await engine::WaitForSeconds(feedbackDuration);
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(false);
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->Attack();
  const std::optional<float> firing = _FiringTime();
  // No value ends the routine here without StopAttack(); a value of 2 stops the weapon two seconds
  // after Attack().
  if (!firing) co_return;
  co_await engine::WaitForSeconds(*firing);
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->StopAttack();
}

}  // namespace game::AI::States
