#pragma once
// SnakeBodyController: one segment of a segmented body. Each frame it glides, critically
// damped, towards a point behind the part in front of it and turns as that part turns. A free
// segment trails `movementRange` behind its leader along the last direction it moved in; a
// constrained one follows its leader's offset position but never leaves the rectangle of
// half-size `size` + `offsetSize` around where it was created.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Declared for level data that gives a segment's range as bounds; nothing reads it.
struct SnakeMovementRange {
  float min = 0;
  float max = 0;
};

class SnakeBodyController : public engine::Component {
  ENGINE_CLASS(SnakeBodyController)

 public:
  static constexpr float kMovingDirection = 0.1f;  // shorter directions keep the last one

  bool canMoveFree = false;
  engine::Ref<SnakeBodyController> nextBodyPart;  // the part in front, or none for the head
  engine::Vec2 moveOffset;
  float movementRange = 0;
  float smothMoveFactor = 0.1f;  // seconds of smoothing
  engine::Vec2 direction;
  engine::Vec3 vel;
  engine::Vec2 targetPosition;
  engine::Vec2 targetRotation;
  engine::Vec2 currentRotation;
  engine::Vec2 rotationVel;
  engine::Vec2 size;
  engine::Vec2 offsetSize;
  engine::Vec2 movingOffset;
  engine::Vec2 initialPosition;
  engine::Vec2 directionNotZero;

  void Awake() override;
  void Update() override;
};

}  // namespace game
