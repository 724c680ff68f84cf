#pragma once
// EnemyOneShootState: a warning, then one Attack() of the enemy's ranged weapon. The enemy
// turns towards the hero during the warning and stops turning when it fires. It never
// finishes by itself: its exit time ends it. The numbered copies let one enemy carry several
// configured shots.
#include "game/ai/enemies/EnemyState.h"
#include "game/combat/CombatGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyOneShootState : public EnemyState {
  ENGINE_CLASS(EnemyOneShootState)

 public:
  engine::Ref<engine::GameObject> feedbackObject;
  float feedbackDuration = 0.2f;
  bool canLookAtPlayer = false;
  engine::Ref<LayerChecker> enemyVision;
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnExitState() override {}
  virtual void OnEnteredState() {}

 private:
  engine::Routine _WarnAndShoot();
};

class EnemyOneShootAttackStateOne : public EnemyOneShootState {
  ENGINE_CLASS(EnemyOneShootAttackStateOne)
};

class EnemyOneShootAttackStateTwo : public EnemyOneShootState {
  ENGINE_CLASS(EnemyOneShootAttackStateTwo)
};

class EnemyOneShootAttackStateOneThree : public EnemyOneShootState {
  ENGINE_CLASS(EnemyOneShootAttackStateOneThree)
};

}  // namespace game::AI::States
