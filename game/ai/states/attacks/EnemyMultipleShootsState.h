#pragma once
// EnemyMultipleShootsState: a warning, then the enemy's ranged weapon fires for attackDuration
// and is stopped. Leaving the state early stops the weapon too (and the running sequence stops
// it again when its time is up). It never finishes by itself: its exit time ends it.
#include "game/ai/enemies/EnemyState.h"
#include "game/combat/CombatGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyMultipleShootsState : public EnemyState {
  ENGINE_CLASS(EnemyMultipleShootsState)

 public:
  engine::Ref<engine::GameObject> feedbackObject;
  float feedbackDuration = 0.2f;
  float attackDuration = 2;
  bool canLookAtPlayer = false;
  engine::Ref<LayerChecker> enemyVision;
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnExitState() override;
  virtual void OnEnteredState() {}

 private:
  engine::Routine _Shots();
};

}  // namespace game::AI::States
