#pragma once
// A coin: lying in a level it is collected by touch; launched from a coin chest it bursts out,
// is held still for a second, then homes in on the hero. Each coin taken adds one to the game
// manager's coin total.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class Coin : public engine::Component {
  ENGINE_CLASS(Coin)
 public:
  static constexpr float kTakeDistance = 0.2f;

  engine::AudioClipHandle coinSfx;
  float speed = 0;  // homing speed, drawn at launch
  float maxSpeed = 20;
  float maxForce = 10;
  bool goToPlayer = false;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  bool isLaunching = false;

  void LaunchCoin();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine _LaunchCoin();
  void _SetColliderEnabled(bool on);
  void _Consume();
};

}  // namespace game
