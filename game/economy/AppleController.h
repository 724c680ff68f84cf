#pragma once
// The apple: touching it gives the hero one heart back, never past his full health.
#include "game/economy/PickUpGameObject.h"

namespace game {

class AppleController : public CombatSystem2D::PickUpGameObject {
  ENGINE_CLASS(AppleController)
 public:
  static constexpr const char* kTemplate = "Apple/Apple";

  int maxHealth = 4;  // the hearts the hero starts and restarts with

  void Awake() override { InitializeComponent(); }

 protected:
  void OnCollisionLayer(int) override {}
  void ObjectWasPickedUp(engine::GameObject* owner) override;
};

}  // namespace game
