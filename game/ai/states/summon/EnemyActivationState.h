#pragma once
// EnemyActivationState: a dormant enemy that wakes, once, when its probe sees the hero: it
// plays its wake-up clip and finishes after `awakeDuration`. While dormant it shrugs off
// ordinary hits (a sleeping turret is stone); from the wake-up on they land again.
#include "engine/core/Routine.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/states/summon/SummonSupport.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyActivationState : public EnemyState {
  ENGINE_CLASS(EnemyActivationState)

 public:
  const engine::AnimationClip* awakeAnimation = nullptr;
  engine::Ref<LayerChecker> enemyActivationVision;
  float awakeDuration = 0;
  bool awakening = false;

  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;

 private:
  engine::Routine _WakeUp();
  SummonSupport::DamageGuard _dormant;
};

}  // namespace game::AI::States
