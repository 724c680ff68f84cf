#pragma once
// EnemyShotState: what the one-shot and the burst share. A warning (the feedback object on
// for feedbackDuration, the enemy turning towards the hero when canLookAtPlayer), then one
// Attack() of the enemy's ranged weapon; a burst stops the weapon again after its firing time.
#include <optional>

#include "game/ai/enemies/EnemyState.h"
#include "game/combat/CombatGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyShotState : public EnemyState {
 public:
  engine::Ref<engine::GameObject> feedbackObject;
  float feedbackDuration = 0.2f;
  bool canLookAtPlayer = false;
  engine::Ref<LayerChecker> enemyVision;
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  virtual void OnEnteredState() {}

 protected:
  // How long the weapon fires before it is stopped; none leaves it to itself.
  virtual std::optional<float> _FiringTime() const { return std::nullopt; }

 private:
  engine::Routine _WarnAndShoot();
};

}  // namespace game::AI::States
