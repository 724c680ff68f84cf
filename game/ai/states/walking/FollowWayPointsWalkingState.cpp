/*
 * Moves an enemy towards currentPosition and, once it is near, starts a delayed change to the
 * manager's next point. OnUpdateState drives this, and changingPoint ensures that only one change
 * is pending at a time. The change is a routine, so its handle is kept to notice when it was
 * stopped and to stop it on disable. Ledge and wall probes report to the behaviour and also decide
 * whether the state may start.
 */
#include "game/ai/states/walking/FollowWayPointsWalkingState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

namespace {
engine::GameObject* ObjectOf(engine::Transform* t) { return t ? t->gameObject() : nullptr; }
}  // namespace

bool FollowWayPointsWalkingState::CheckFallOrBlock() {
  LayerChecker* fall = fallChecker.Get();
  LayerChecker* block = blockChecker.Get();
  // The check needs both probes; a flyer, or a walker lacking either one, counts as having a free
  // way.
  if (canFly || !fall || !block) return true;
  // The fall probe touches the floor ahead, so no contact means a ledge.
  const bool ground = fall->isTouching();
  const bool blocked = block->isTouching();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) {
    if (!ground) b->OnIsGoingToFall();
    if (blocked) b->OnWayIsBlocked();
  }
  return ground && !blocked;
}

bool FollowWayPointsWalkingState::StateCanBeExecuted() {
  if (!CheckFallOrBlock()) return false;
  if (StateSupport::Sees(enemyVision.Get())) return false;
  return EnemyState::StateCanBeExecuted();
}

void FollowWayPointsWalkingState::OnEnterState() {
  if (WayPointsManager* m = wayPointsManager.Get())
    currentPosition = ObjectOf(randomPoints ? m->GetRandomTransformPoint() : m->GetNextTransformPoint());
  else
    currentPosition.Reset();
  if (StateSupport::TakeBody(*this)) isUsingRigidbody = true;
  if (lookAtPoint)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook = currentPosition;
}

void FollowWayPointsWalkingState::OnUpdateState() {
  // A change whose routine was stopped from outside will never clear its own mark.
  if (changingPoint && !_changePoint.IsRunning()) changingPoint = false;
  engine::GameObject* point = currentPosition.Get();
  if (!point) {
    // Having no point, for example because the manager is gone, leads to another try after each
    // delay.
    if (!changingPoint) ChangePoint();
    return;
  }
  const engine::Vec2 here = transform().position().xy();
  const engine::Vec2 there = StateSupport::Position(point);
  // Without takeRotationPoints only the horizontal gap counts: a point 3 across and 4 up is 3 away
  // rather than 5, so a walker need not reach its height.
  distance = takeRotationPoints ? engine::Vec2::Distance(here, there) : std::fabs(there.x - here.x);

  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b && StateSupport::Sees(enemyVision.Get())) b->StateFinished();
  // Called for its reports to the behaviour; the result does not stop the walk.
  CheckFallOrBlock();

  if (distance > maxDistance) {
    direction = (there - here).Normalized();
    engine::Rigidbody2D* body = isUsingRigidbody ? _rigidbody2D.Get() : nullptr;
    if (body) {
      // The body's own vertical velocity is kept, so gravity goes on acting.
      body->SetVelocity({speed * direction.x, body->velocity().y});
    } else {
      const float dt = gameObject()->runtime().time.deltaTime;
      transform().SetPosition(transform().position() + engine::Vec3(direction * (speed * dt)));
    }
    if (rotateZ && b) {
      const engine::Vec3 euler = point->transform().eulerAngles();
      b->SetRotationZ(euler.z);
      // A nearly level step towards a point with no Y rotation leaves the enemy's own Y rotation
      // alone.
      if (std::fabs(direction.y) > 0.2f || euler.y == 180) b->SetRotationY(euler.y);
    }
    return;
  }
  if (!changingPoint) ChangePoint();
}

void FollowWayPointsWalkingState::OnExitState() {
  StateSupport::StopBody(*this);
}

void FollowWayPointsWalkingState::OnDisable() {
  StopRoutine(_changePoint);
  // A stopped routine never reaches its last line, so the mark has to be cleared here.
  changingPoint = false;
}

void FollowWayPointsWalkingState::ChangePoint() { _changePoint = StartRoutine(_ChangePoint()); }

engine::Routine FollowWayPointsWalkingState::_ChangePoint() {
  // The mark is held across the wait; otherwise each update near the point would start one more
  // change.
  changingPoint = true;
  co_await engine::WaitForSeconds(delayBetwenPoints);
  WayPointsManager* m = wayPointsManager.Get();
  currentPosition = m ? ObjectOf(m->GetNextTransformPoint()) : nullptr;
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  engine::GameObject* point = currentPosition.Get();
  if (lookAtPoint && b) {
    const bool keepsLevel = !canFly && takeRotationPoints && point;
    // For a walker that takes its rotation from the points, a point more than 0.2 higher or lower
    // clears the look target. A level point with a Y rotation leaves the old look target in place,
    // and in the remaining cases the new point becomes the target.
    if (keepsLevel && std::fabs(point->transform().position().y - transform().position().y) > 0.2f)
      b->targetToLook.Reset();
    else if (!(keepsLevel && point->transform().eulerAngles().y != 0))
      b->targetToLook = point;
  }
  changingPoint = false;
}

}  // namespace game::AI::States
