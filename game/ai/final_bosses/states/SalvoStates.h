#pragma once
// Two boss attacks fired through the boss's own ranged weapon.
//
// HeavyArmorBossSummonThundersState: a stomp pose that calls down one strike: the warning
// object for `feedbackDuration` (turned to the hero when `canLookAtPlayer`), then one
// Attack(). Its exit time ends it.
//
// AbominationBossShootBombState: a salvo of `attacksNumbers` Attack() calls, one every
// `delayBetweenShoots`, after the warning; it finishes `delayFinishState` after the last.
// The hero it aims at stays its look target afterwards.
#include "game/ai/states/attacks/EnemyStompAttackState.h"
#include "game/combat/CombatGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::FinalBosses {

namespace HeavyArmorBossSummonThunders {

class HeavyArmorBossSummonThundersState : public AI::States::EnemyStompAttackState {
  ENGINE_CLASS(HeavyArmorBossSummonThundersState)

 public:
  engine::Ref<engine::GameObject> feedbackObject;
  float feedbackDuration = 0.2f;
  bool canLookAtPlayer = false;
  engine::Ref<LayerChecker> enemyVision;
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;
  int strikes = 0;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  virtual void OnEnteredState() {}

 private:
  engine::Routine _WarnAndStrike();
};

}  // namespace HeavyArmorBossSummonThunders

namespace AbominationBoss {

class AbominationBossShootBombState : public EnemyState {
  ENGINE_CLASS(AbominationBossShootBombState)

 public:
  engine::Ref<engine::GameObject> feedbackObject;
  float feedbackDuration = 0.2f;
  int attacksNumbers = 3;
  float delayBetweenShoots = 1;
  bool canLookAtPlayer = false;
  float delayFinishState = 0.4f;
  engine::Ref<LayerChecker> enemyVision;
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;
  int shots = 0;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnExitState() override {}
  virtual void OnEnteredState() {}

 private:
  engine::Routine _Salvo();
};

}  // namespace AbominationBoss
}  // namespace game::AI::FinalBosses
