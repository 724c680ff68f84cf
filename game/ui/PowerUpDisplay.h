#pragma once
// The HUD's power-up panel: the held power-up's icon, its uses left ("x3", "∞" when unlimited)
// and its seconds left when timed. Hidden while no power-up is held.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PowerUpReporters.h"

namespace game {

class PowerUpDisplay : public engine::Component, public CombatSystem2D::IPowerUpOwnerReporter {
  ENGINE_CLASS(PowerUpDisplay)
 public:
  engine::Ref<engine::GameObject> panel;  // shown while a power-up is held
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> amountText;
  engine::Ref<engine::Text> durationText;

  void SetPowerUpAmount(int amount) override;
  void UpdatePowerUpDuration(int duration) override;
  void UpdatePowerUp(CombatSystem2D::PickUpGameObject* pickUp) override;
  void DissmissPowerUp() override;

  void Awake() override;
};

}  // namespace game
