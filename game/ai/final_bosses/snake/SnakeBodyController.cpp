/*
 * Moves each segment by reading its leader's current transform, choosing a target point from it
 * and easing position and angle towards that. The smoothing velocities live in the component
 * between frames, so resetting them makes the motion jerk.
 */
#include "game/ai/final_bosses/snake/SnakeBodyController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void SnakeBodyController::Awake() {
  initialPosition = transform().position().xy();
  if (canMoveFree) {
    size = {0, 0};
    moveOffset = {1, 1};
  }
}

void SnakeBodyController::Update() {
  SnakeBodyController* next = nextBodyPart.Get();
  if (!next) return;
  const engine::Vec3 here = transform().position();
  const engine::Vec3 ahead = next->transform().position();
  const engine::Vec3 toNext = (ahead - here).Normalized();
  direction = {toNext.x, toNext.y};
  targetRotation = {next->transform().eulerAngles().z, 0};
  // Keeps the last usable direction, so a free segment still has a side to trail on when its
  // leader is hardly apart from it in the plane.
  if (direction.Length() > kMovingDirection) directionNotZero = direction;

  if (canMoveFree) {
    movingOffset = directionNotZero * movementRange;
    targetPosition = ahead.xy() - movingOffset;
  } else {
    const engine::Vec2 reach = size + offsetSize;
    // With a start x of 10, a reach of 2, a leader at 15 and an offset of 1, the wanted 14 is cut
    // to 12. The reach must not be negative, since std::clamp needs low <= high.
    targetPosition = {std::clamp(ahead.x - moveOffset.x, initialPosition.x - reach.x, initialPosition.x + reach.x),
                      std::clamp(ahead.y - moveOffset.y, initialPosition.y - reach.y, initialPosition.y + reach.y)};
  }

  const float dt = gameObject()->runtime().time.deltaTime;
  transform().SetPosition(engine::mathf::SmoothDamp(here, {targetPosition.x, targetPosition.y, 0}, vel, smothMoveFactor, dt));
  currentRotation = engine::mathf::SmoothDamp(currentRotation, targetRotation, rotationVel, smothMoveFactor, dt);
  transform().SetEulerAngles({0, 0, currentRotation.x});
}

}  // namespace game
