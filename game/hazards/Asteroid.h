#pragma once
// A rock drifting and spinning across the screen. When it leaves every camera's view it is
// re-aimed: a new random course, back the way it came, or towards the camera; at most once
// every 2-3 seconds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Asteroid : public engine::Component {
  ENGINE_CLASS(Asteroid)
 public:
  float minSpeed = 2;
  float maxSpeed = 12;
  float rotationSpeed = 12;  // degrees per second
  engine::Vec2 direction;    // velocity, world units per second
  float time = 0;
  float angle = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float rotationSign = 1;
  bool changeDirection = false;

  void ChangeDirection();

  void Awake() override;
  void Update() override;
  void OnBecameInvisible() override { ChangeDirection(); }

 private:
  void _RandomDirection();
  engine::Routine _AllowChangeLater(int seconds);
};

}  // namespace game
