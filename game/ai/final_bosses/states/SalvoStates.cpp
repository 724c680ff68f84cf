/*
 * Runs two attacks that show a warning object, wait, hide it and then call Attack() on a
 * referenced weapon. Entering a state starts one routine that does all of this; the probe decides
 * beforehand whether the state may start. References are looked up again after each wait, so a
 * warning object or weapon that has gone by then is skipped. The single strike leaves the ending
 * to its base, while the salvo reports its own finish.
 */
#include "game/ai/final_bosses/states/SalvoStates.h"

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::FinalBosses {

namespace HeavyArmorBossSummonThunders {

// The vision probe alone decides; the base class's own check is not called. A state with no probe
// assigned is not held back.
bool HeavyArmorBossSummonThundersState::StateCanBeExecuted() {
  return StateSupport::SeesOrMissing(enemyVision.Get());
}

// Replaces the stomp base's entry without calling it, so only the steps here run. The
// OnEnteredState hook comes before the turn to the hero.
void HeavyArmorBossSummonThundersState::OnEnterState() {
  OnEnteredState();
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
  StartRoutine(_WarnAndStrike());
}

engine::Routine HeavyArmorBossSummonThundersState::_WarnAndStrike() {
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(true);
  co_await engine::WaitForSeconds(feedbackDuration);
  // The look target is dropped before the strike, so the boss stops following the hero once the
  // warning is over.
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(false);
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) {
    weapon->Attack();
    // Counts real Attack() calls only; without a weapon it stays unchanged.
    ++strikes;
  }
}

}  // namespace HeavyArmorBossSummonThunders

namespace AbominationBoss {

bool AbominationBossShootBombState::StateCanBeExecuted() { return StateSupport::SeesOrMissing(enemyVision.Get()); }

// The look target is set before the OnEnteredState hook, so an override of the hook already finds
// it in place. This is the reverse of the thunder state's order.
void AbominationBossShootBombState::OnEnterState() {
  if (canLookAtPlayer)
    if (engine::GameObject* hero = StateSupport::Hero())
      if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook = hero;
  OnEnteredState();
  StartRoutine(_Salvo());
}

engine::Routine AbominationBossShootBombState::_Salvo() {
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(true);
  co_await engine::WaitForSeconds(feedbackDuration);
  if (engine::GameObject* fx = feedbackObject.Get()) fx->SetActive(false);
  // With the defaults, shots come 0.2, 1.2 and 2.2 s after entry. The wait follows the last shot
  // too, so the loop ends at 3.2 s and the state finishes at 3.6 s. A missing weapon skips the
  // shot but keeps the timing, and a count of zero or less goes straight to the finish delay.
  for (int i = 0; i < attacksNumbers; ++i) {
    if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) {
      weapon->Attack();
      ++shots;
    }
    co_await engine::WaitForSeconds(delayBetweenShoots);
  }
  co_await engine::WaitForSeconds(delayFinishState);
  // OnExitState does not stop the salvo, so by now another state may be running; the check leaves
  // that one alone.
  if (EnemyBehaviour* b = enemyBehaviour(); b && isCurrentState) b->StateFinished();
}

}  // namespace AbominationBoss
}  // namespace game::AI::FinalBosses
