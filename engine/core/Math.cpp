/*
 * Moves points, angles and damped values towards a target. The step helpers land exactly on the
 * target when it is within reach, and the angle step goes through DeltaAngle to take the short way
 * round. The vector spring overloads build one SpringStep per call, so their axes share the same
 * factors.
 */
#include "engine/core/Math.h"

namespace engine {

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
  Vec2 d = target - current;
  float dist = d.Length();
  // The zero test guards the division below when maxDelta is negative and the points coincide.
  if (dist <= maxDelta || dist == 0.f) return target;
  return current + d / dist * maxDelta;
}

float Vec2::SignedAngle(Vec2 a, Vec2 b) {
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * mathf::kRad2Deg;
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float dist = d.Length();
  if (dist <= maxDelta || dist == 0.f) return target;
  return current + d / dist * maxDelta;
}

namespace mathf {

float DeltaAngle(float current, float target) {
  // fmod keeps the sign of its input, hence the first correction: from 350 to 10 gives -340, then
  // 20. The result lies in (-180, 180].
  float d = std::fmod(target - current, 360.f);
  if (d < 0) d += 360.f;
  if (d > 180.f) d -= 360.f;
  return d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}

namespace {
struct SpringStep {
  float omega, e;
  SpringStep(float smoothTime, float dt) {
    // A floor above zero keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    omega = 2.f / smoothTime;
    float x = omega * dt;
    e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  }
  float Apply(float current, float target, float& rate, float dt) const {
    float change = current - target;
    // temp must use the old rate, which the next line overwrites.
    float temp = (rate + omega * change) * dt;
    rate = (rate - omega * temp) * e;
    return target + (change + temp) * e;
  }
};
}  // namespace

float SmoothDamp(float current, float target, float& rate, float smoothTime, float dt) {
  return SpringStep(smoothTime, dt).Apply(current, target, rate, dt);
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& rate, float smoothTime, float dt) {
  SpringStep s(smoothTime, dt);
  return {s.Apply(current.x, target.x, rate.x, dt), s.Apply(current.y, target.y, rate.y, dt)};
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& rate, float smoothTime, float dt) {
  SpringStep s(smoothTime, dt);
  return {s.Apply(current.x, target.x, rate.x, dt), s.Apply(current.y, target.y, rate.y, dt),
          s.Apply(current.z, target.z, rate.z, dt)};
}

}  // namespace mathf
}  // namespace engine
