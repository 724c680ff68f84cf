/*
 * Four independent components that set their own transform each frame from elapsed time. The
 * spinner adds to the current angles, while the circling and bobbing ones compute the local
 * position afresh from an accumulated value, overwriting any position set elsewhere.
 * RotateToTarget works in stages: Start finds the target, _Activate holds turning back for
 * activationDelay, and Update then closes part of the remaining angle each frame.
 */
#include "game/hazards/Movers.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
float FrameTime(const engine::Component& c) { return c.gameObject()->runtime().time.deltaTime; }
}  // namespace

void GameObjectRotation::Update() {
  if (!activated) return;
  transform().SetLocalEulerAngles(transform().localEulerAngles() + eulers * (rotationSpeed * FrameTime(*this)));
}

void RotateWithParent::Awake() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  const engine::Vec2 at = transform().position().xy();
  const engine::Vec2 centre = parent->position().xy();
  radius = engine::Vec2::Distance(at, centre);
  initialPos = transform().localPosition();
  direction = centre - at;
  initialAngle = std::atan2(direction.y, direction.x);
}

void RotateWithParent::Update() {
  // initialAngle grows by 1 per second and is scaled afterwards: at rotationSpeed 3 a circle takes
  // about 2.1 s, and changing the speed midway makes the object jump.
  initialAngle += FrameTime(*this);
  const float a = initialAngle * rotationSpeed;
  transform().SetLocalPosition({std::cos(a) * radius, std::sin(a) * radius, 0});
}

void RotateToTarget::Start() {
  StartRoutine(_Activate());
  // Recorded before the turn towards the target, so that GameRestarted goes back to the placed
  // angle and not the aimed one.
  initialRotation = transform().eulerAngles().z;
  target = gameObject()->runtime().FindWithTag(std::string(engine::EnumName(targetTag)));
  if (target) transform().SetEulerAngles({0, 0, AngleToTarget()});
}

engine::Routine RotateToTarget::_Activate() {
  active = false;
  co_await engine::WaitForSeconds(activationDelay);
  active = true;
}

void RotateToTarget::GameRestarted() {
  // Without this, a countdown still running from before would set active too early.
  StopAllRoutines();
  StartRoutine(_Activate());
  transform().SetEulerAngles({0, 0, initialRotation});
}

// Needs a live target, which both callers check. Angles run from -180 to 180 with 0 to the right,
// so a target straight below gives -90, and limits of -60 to 60 turn that into -60. The lower
// limit must not exceed the upper, as std::clamp requires.
float RotateToTarget::AngleToTarget() const {
  const engine::Vec2 to = (target->transform().position().xy() - transform().position().xy()).Normalized();
  float a = std::atan2(to.y, to.x) * engine::mathf::kRad2Deg;
  if (minRotatation != kNoLimit && maxRotatation != kNoLimit) a = std::clamp(a, minRotatation, maxRotatation);
  return a;
}

// Rotations about one axis interpolate spherically along the shorter arc.
void RotateToTarget::Update() {
  if (!target || !active) return;
  const float current = transform().eulerAngles().z;
  // Capped at 1 so that a long frame lands on the target angle instead of passing it. From 350
  // degrees to a goal of 10 the difference is 20, not -340, so t = 0.5 gives 360.
  const float t = std::clamp(speed * FrameTime(*this), 0.f, 1.f);
  transform().SetEulerAngles({0, 0, current + engine::mathf::DeltaAngle(current, AngleToTarget()) * t});
}

void WaveMovementGameObject::Update() {
  time += FrameTime(*this);
  // At time 0 the object is at the top of its swing, since cos 0 is 1.
  transform().SetLocalPosition({0, std::cos(time * speed) * amplitude, 0});
}

}  // namespace game

using game::GameObjectRotation;
using game::RotateToTarget;
using game::RotateWithParent;
using game::WaveMovementGameObject;
ENGINE_REGISTER_COMPONENT(GameObjectRotation, "GameObjectRotation",
  r.Field("rotationSpeed", &GameObjectRotation::rotationSpeed);
  r.Field("eulers", &GameObjectRotation::eulers);
  r.Field("activated", &GameObjectRotation::activated);)
ENGINE_REGISTER_COMPONENT(RotateWithParent, "RotateWithParent",
  r.Field("radius", &RotateWithParent::radius);
  r.Field("initialPos", &RotateWithParent::initialPos);
  r.Field("direction", &RotateWithParent::direction);
  r.Field("initialAngle", &RotateWithParent::initialAngle);
  r.Field("rotationSpeed", &RotateWithParent::rotationSpeed);)
ENGINE_REGISTER_COMPONENT(RotateToTarget, "RotateToTarget",
  r.Field("speed", &RotateToTarget::speed);
  r.Field("activationDelay", &RotateToTarget::activationDelay);
  r.Field("minRotatation", &RotateToTarget::minRotatation);
  r.Field("maxRotatation", &RotateToTarget::maxRotatation);
  r.Field("target", &RotateToTarget::target);
  r.Field("targetTag", &RotateToTarget::targetTag);
  r.Field("initialRotation", &RotateToTarget::initialRotation);
  r.Field("active", &RotateToTarget::active);)
ENGINE_REGISTER_COMPONENT(WaveMovementGameObject, "WaveMovementGameObject",
  r.Field("amplitude", &WaveMovementGameObject::amplitude);
  r.Field("speed", &WaveMovementGameObject::speed);
  r.Field("time", &WaveMovementGameObject::time);)
