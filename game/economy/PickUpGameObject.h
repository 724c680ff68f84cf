#pragma once
// The base of every collectable that reacts to a touch (rewards, the apple, power-ups): who may
// take it, the optional lock-out after it appears, the sound, and the delayed removal. A
// subclass is told the layer of everything it touches and who took it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "game/flow/Identifiers.h"

namespace game::CombatSystem2D {

class PickUpGameObject : public engine::Component {
  ENGINE_CLASS(PickUpGameObject)
 public:
  TagId tagId = TagId::Player;
  engine::AudioClipHandle pickUpSfx;
  // Delay between being taken and removal; when positive at initialisation, also a lock-out.
  float destroyDelay = 0;
  bool powerUpWasTaken = false;
  bool powerUpCanBeTaken = true;
  engine::SpriteHandle uiIcon;
  int maxAmount = 7;  // exclusive bound of the drawn amount; negative: unlimited
  int amount = 10;
  engine::Ref<engine::Collider2D> _collider2D;

  // Subclasses call it when created: draws the amount, takes the collider, starts the lock-out.
  void InitializeComponent();
  const engine::SpriteHandle& GetUIIcon() const { return uiIcon; }
  int GetAmount() const { return amount; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 protected:
  virtual void OnCollisionLayer(int layer) = 0;
  virtual void ObjectWasPickedUp(engine::GameObject* owner) = 0;
  void Collides(engine::GameObject* other);

 private:
  engine::Routine _LockOut();
};

}  // namespace game::CombatSystem2D
