#pragma once
// A power-up lying in the level: the hero's touch hands its holder template, amount and
// duration to the hero's power-up owner. Thrown out by a provider it comes to rest on the
// first ground it touches.
#include <string>

#include "engine/physics/Rigidbody2D.h"
#include "game/economy/PickUpGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::CombatSystem2D {

class PowerUpPickUpController : public PickUpGameObject {
  ENGINE_CLASS(PowerUpPickUpController)
 public:
  PowerUpId powerUpId = PowerUpId::None;
  std::string powerUpGameObject;  // the holder's template path
  LayerMask groundLayerMask;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  int powerUpDuration = -1;  // seconds; zero or less: no time limit

  PowerUpId GetPowerUpId() const { return powerUpId; }
  int GetDuration() const { return powerUpDuration; }

  void Awake() override;

 protected:
  void OnCollisionLayer(int layer) override;
  void ObjectWasPickedUp(engine::GameObject* owner) override;
};

}  // namespace game::CombatSystem2D
