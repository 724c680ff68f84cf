#pragma once
// Poses with no logic of their own: they play the state's clip and last its exit time. The
// shield pose also turns ordinary hits aside while it is up (the martial boss's defence
// derives from it); the others are an animation change and a throw.
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/states/summon/SummonSupport.h"

namespace game::AI::States {

class EnemyActivateShieldState : public EnemyState {
  ENGINE_CLASS(EnemyActivateShieldState)

 public:
  void OnEnterState() override;
  void OnExitState() override { _shield.Lower(); }

 private:
  SummonSupport::DamageGuard _shield;
};

class EnemyChangeAnimationState : public EnemyState {
  ENGINE_CLASS(EnemyChangeAnimationState)

 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

class EnemyThrowObjectsState : public EnemyState {
  ENGINE_CLASS(EnemyThrowObjectsState)

 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

}  // namespace game::AI::States
