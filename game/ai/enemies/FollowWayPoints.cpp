/*
 * Walks the object towards currentPosition, the way point it is heading for, through
 * targetPosition, a nearer goal that moves on by one unit at a time. Update glides to the near
 * goal; on arrival MoveToPos sets the next one, and _Wait clears isMoving for the pause, which
 * holds Update still. Awake has to run before Activate, since it draws the first way point.
 */
#include "game/ai/enemies/FollowWayPoints.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

engine::Vec2 FollowWayPoints::_Position() const {
  const engine::Vec3 p = transform().position();
  return {p.x, p.y};
}

engine::Vec2 FollowWayPoints::_NextPoint() {
  return wayPointsManager ? wayPointsManager->GetNextPoint() : _Position();
}

void FollowWayPoints::_Play(const engine::AnimationClip* clip) {
  if (clip && animatorController) animatorController->PlayAnimation(clip);
}

void FollowWayPoints::Awake() {
  currentPosition = _NextPoint();
  isMoving = true;
  targetPosition = _Position();
}

void FollowWayPoints::Activate() {
  active = true;
  _Play(walkAnimation);
  targetPosition = _Position();
  MoveToPos();
}

void FollowWayPoints::MoveToPos() {
  const engine::Vec2 p = _Position();
  engine::Vec2 d{currentPosition.x - p.x, currentPosition.y - p.y};
  const float len = std::hypot(d.x, d.y);
  if (len > 0) d = {d.x / len, d.y / len};
  // The longer axis wins: from (0, 0) towards (3, 1) the step becomes (1, 0). Equal parts match
  // neither branch, so the step stays diagonal with length 1, or zero when already at the point.
  if (std::fabs(d.x) < std::fabs(d.y))
    d = {0, Sign(d.y)};
  else if (std::fabs(d.x) > std::fabs(d.y))
    d = {Sign(d.x), 0};
  direction = d;
  transform().SetEulerAngles(direction.x > 0 ? engine::Vec3{0, 0, 0} : engine::Vec3{0, 180, 0});
  // Counts from the previous goal, not from the actual position, which may be up to
  // kArrivalDistance short of it, so the shortfall does not add up over many steps.
  targetPosition = {targetPosition.x + direction.x, targetPosition.y + direction.y};
  Wait(waitBetweenUnits);
}

void FollowWayPoints::Wait(float delay) { StartRoutine(_Wait(delay)); }

engine::Routine FollowWayPoints::_Wait(float delay) {
  isMoving = false;
  _Play(idleAnimation);
  co_await engine::WaitForSeconds(delay);
  isMoving = true;
  _Play(walkAnimation);
}

void FollowWayPoints::Update() {
  if (!active || !isMoving) return;
  const engine::Vec2 p = _Position();
  if (Distance(p, currentPosition) > kArrivalDistance) {
    const engine::Vec2 to{targetPosition.x - p.x, targetPosition.y - p.y};
    const float len = std::hypot(to.x, to.y);
    const float step = speed * gameObject()->runtime().time.deltaTime;
    const engine::Vec2 next = len <= step || len == 0 ? targetPosition
                                                      : engine::Vec2{p.x + to.x / len * step, p.y + to.y / len * step};
    transform().SetPosition({next.x, next.y, 0});
    if (Distance(next, targetPosition) <= kArrivalDistance) MoveToPos();
  } else {
    // The reached point becomes the near goal, so after the pause the object first closes the last
    // gap to it.
    targetPosition = currentPosition;
    currentPosition = _NextPoint();
    Wait(waitBetweenUnits);
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::FollowWayPoints, "FollowWayPoints",
                          r.Field("speed", &game::FollowWayPoints::speed);
                          r.Field("waitBetweenUnits", &game::FollowWayPoints::waitBetweenUnits);
                          r.Field("wayPointsManager", &game::FollowWayPoints::wayPointsManager);
                          r.Field("animatorController", &game::FollowWayPoints::animatorController);)
