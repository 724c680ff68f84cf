#pragma once
// Small motion components placed on hazards and spell parts. Each acts on its own every frame.
//   GameObjectRotation  spins the object by eulers x rotationSpeed degrees per second.
//   RotateWithParent    circles the parent at its starting distance, rotationSpeed radians per second.
//   RotateToTarget      turns the object's screen-axis angle towards the object with targetTag,
//                       eased, optionally clamped to [minRotatation, maxRotatation].
//   WaveMovementGameObject bobs the object up and down about its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/flow/Identifiers.h"

namespace game {

class GameObjectRotation : public engine::Component {
  ENGINE_CLASS(GameObjectRotation)
 public:
  float rotationSpeed = 0;
  engine::Vec3 eulers;  // degrees per second per unit of speed
  bool activated = true;

  void Activate() { activated = true; }
  void Desactivate() { activated = false; }
  void Update() override;
};

class RotateWithParent : public engine::Component {
  ENGINE_CLASS(RotateWithParent)
 public:
  float radius = 0;
  engine::Vec3 initialPos;
  engine::Vec2 direction;
  float initialAngle = 0;  // radians
  float rotationSpeed = 3;

  void Awake() override;
  void Update() override;
};

class RotateToTarget : public engine::Component {
  ENGINE_CLASS(RotateToTarget)
 public:
  static constexpr float kNoLimit = -1;

  float speed = 1;
  float activationDelay = 1;
  float minRotatation = kNoLimit;  // both limits must be set for a clamp
  float maxRotatation = kNoLimit;
  engine::Ref<engine::GameObject> target;
  TagId targetTag = TagId::Player;
  float initialRotation = 270;
  bool active = false;

  void GameRestarted();
  // The screen-axis angle facing the target from here (degrees), clamped when both limits are set.
  float AngleToTarget() const;

  void Start() override;
  void Update() override;

 private:
  engine::Routine _Activate();
};

class WaveMovementGameObject : public engine::Component {
  ENGINE_CLASS(WaveMovementGameObject)
 public:
  float amplitude = 1;
  float speed = 1;
  float time = 0;

  void Update() override;
};

}  // namespace game
