/*
 * Turns a pivot's facing into timed launches of prefab copies. Entering a state clears its
 * counters and starts one routine, kept in `_sequence`, which waits `stateExecuteDelay`, works out
 * an angle per shot and hands it to LaunchAlong. The three multi-shot patterns share _Launch for
 * the shot and _End for the finish, and differ in when they read the pivot and how they spread the
 * angles. Leaving a state stops its routine, so shots still to come are dropped.
 */
#include "game/ai/final_bosses/states/BulletRainState.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/combat/CombatServices.h"
#include "game/combat/ProjectileGameObject.h"

namespace game::AI::FinalBosses {

namespace {
// Degrees to radians when multiplied by, radians to degrees when divided by; PivotAngle uses it
// the second way.
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Unit vector for an angle counted counter-clockwise from +x: 0 gives (1, 0) and 90 gives (0, 1),
// up to rounding. Its length of 1 lets callers scale it by a radius or a force.
engine::Vec2 Along(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }
}  // namespace

// One direction serves both the offset and the throw, so a copy moves straight away from the
// origin. With origin (2, 3), 90 degrees, radius 1.5 and force 12, it appears at (2, 4.5) and is
// shot with (0, 12).
engine::GameObject* LaunchAlong(const std::string& prefab, engine::Vec2 origin, float degrees, float radius,
                                float force, float aliveSeconds) {
  const engine::Vec2 dir = Along(degrees);
  const engine::Vec2 at = origin + dir * radius;
  engine::GameObject* copy = CombatServices::Spawn(prefab, {at.x, at.y, 0});
  if (!copy) return nullptr;
  // A prefab without this component is still placed, and still removed on time, but is not thrown.
  if (auto* projectile = copy->GetComponent<CombatSystem2D::ProjectileGameObject>()) projectile->Shoot(dir * force);
  // Zero or a negative lifetime, such as the states' default of -1, schedules no removal here.
  if (aliveSeconds > 0) copy->runtime().Destroy(copy, aliveSeconds);
  return copy;
}

// A right-hand direction of (-1, 0) gives 180; (0, -1) gives -90 from atan2, which is brought up
// to 270. A null pivot counts as facing 0.
float PivotAngle(const engine::GameObject* pivot) {
  if (!pivot) return 0;
  // The pivot's right-hand direction, so a boss turned to the left fires to the left.
  const engine::Vec3 r = pivot->transform().right();
  float degrees = std::atan2(r.y, r.x) / kDegToRad;
  if (degrees < 0) degrees += 360;
  // Rounding can leave a pivot that faces 0 at a hair below 360. The ring counts upwards from this
  // angle and stops at 360, so without the snap to 0 such a pivot would lose nearly the whole
  // ring.
  return degrees >= 359.999f ? 0.f : degrees;
}

float BulletRainState::_PivotAngle() const { return PivotAngle(pivot.Get()); }

// Refreshes `direction` from the pivot, and keeps the previous value when there is none. Shots do
// not read it: _Launch is given its angle in degrees.
void BulletRainState::GetDirection() {
  if (pivot) direction = Along(_PivotAngle());
}

// The flag and the count start afresh at each entry, so neither carries over from an earlier run;
// `projectilesNumber` is left as it was.
void BulletRainState::OnEnterState() {
  checkNumberOfProjectiles = false;
  launched = 0;
  switch (shootShape) {
    case ShootShape::Circle: _sequence = StartRoutine(_RingSequence()); break;
    case ShootShape::Ray: _sequence = StartRoutine(_RaySequence()); break;
    case ShootShape::Cone: _sequence = StartRoutine(_ConeSequence()); break;
  }
}

// Cuts the pattern short wherever it is waiting. Copies already launched are not touched and keep
// their own lifetime.
void BulletRainState::OnExitState() { StopRoutine(_sequence); }

void BulletRainState::_Launch(float degrees) {
  // Without a pivot there is no point to launch from: the round still keeps its timing.
  if (engine::GameObject* p = pivot.Get()) {
    const engine::Vec3 at = p->transform().position();
    // Counts only copies that were really made, so `launched` can stay below the number of shots
    // attempted.
    if (LaunchAlong(firePrefab, {at.x, at.y}, degrees, baseRadius, shootForce, shootAliveDuration)) ++launched;
  }
  // Sounds for every attempted shot, even when nothing could be spawned.
  CombatServices::PlaySfx(launchSfx);
}

// The pivot is read again for each shot, so a boss that turns in the middle of a round bends the
// stream with it. With the defaults of 2 rounds, 2 shots and 0.3 s for both delays, the rounds
// take 2 * (2 * 0.3 + 0.3) = 1.8 s after the execute delay.
engine::Routine BulletRainState::_RaySequence() {
  co_await engine::WaitForSeconds(stateExecuteDelay);
  for (int round = 0; round < shootRounds; ++round) {
    for (int shot = 0; shot < shootsPerRound; ++shot) {
      GetDirection();
      _Launch(_PivotAngle());
      // A delay of zero skips the wait altogether, so the whole round leaves in one go.
      if (delayBetweenShoots > 0) co_await engine::WaitForSeconds(delayBetweenShoots);
    }
    co_await engine::WaitForSeconds(shootRoundDelay);
  }
  co_await _End();
}

// Four shots from a pivot at 0 give 0, 90, 180 and 270 in the first round, then 10, 100, 190 and
// 280 in the second. The sweep ends at 360 and does not wrap, so a pivot at 180 gives only 180 and
// 270 in its first round.
engine::Routine BulletRainState::_RingSequence() {
  co_await engine::WaitForSeconds(stateExecuteDelay);
  // Read once for all rounds: turning the boss later does not turn the ring.
  const float start = _PivotAngle();
  // The fallback avoids a division by zero, and a step of 360 also makes the loop below end after
  // at most one shot.
  const float step = shootsPerRound > 0 ? 360.f / static_cast<float>(shootsPerRound) : 360.f;
  for (int round = 0; round < shootRounds; ++round) {
    // A start at or past 360 launches nothing in that round, but the delay after the round is
    // still waited out.
    for (float a = start + kRingTurnPerRound * static_cast<float>(round); a < 360.f; a += step) {
      _Launch(a);
      if (delayBetweenShoots > 0) co_await engine::WaitForSeconds(delayBetweenShoots);
    }
    co_await engine::WaitForSeconds(shootRoundDelay);
  }
  co_await _End();
}

engine::Routine BulletRainState::_ConeSequence() {
  co_await engine::WaitForSeconds(stateExecuteDelay);
  for (int round = 0; round < shootRounds; ++round) {
    // Read once per round, so a fan keeps its shape while it is being fired, and the next one
    // follows the boss's new facing.
    const float centre = _PivotAngle();
    for (int shot = 0; shot < shootsPerRound; ++shot) {
      // Maps the shot index to -0.5 up to 0.5, with both edges included. Three shots with an
      // `angle` of 60 go to centre - 30, centre and centre + 30; two shots take just the edges. A
      // single shot goes down the centre, which also avoids dividing by zero.
      const float t = shootsPerRound > 1 ? static_cast<float>(shot) / static_cast<float>(shootsPerRound - 1) - 0.5f : 0.f;
      _Launch(centre + t * angle);
      if (delayBetweenShoots > 0) co_await engine::WaitForSeconds(delayBetweenShoots);
    }
    co_await engine::WaitForSeconds(shootRoundDelay);
  }
  co_await _End();
}

// Shared tail of the three patterns, awaited from the routine held in `_sequence`. With a positive
// exit time the state finishes itself; otherwise it stays current, and raising the flag is the
// only signal that the shooting is over.
engine::Routine BulletRainState::_End() {
  if (stateExitTime > 0) {
    co_await engine::WaitForSeconds(stateExitTime);
    if (EnemyBehaviour* b = enemyBehaviour()) b->StateFinished();
  } else {
    checkNumberOfProjectiles = true;
  }
}

// Same fresh start as BulletRainState, with a single routine and no shape to choose.
void OneShootState::OnEnterState() {
  checkNumberOfProjectiles = false;
  launched = 0;
  _sequence = StartRoutine(_Launch());
}

void OneShootState::OnExitState() { StopRoutine(_sequence); }

// The pivot is looked up after the delay, so the shot uses its position and facing at the moment
// of firing, not at entry. The radius of 0 starts the copy on the pivot itself. As in
// BulletRainState, a missing pivot means no copy and no count, yet the sound still plays.
engine::Routine OneShootState::_Launch() {
  co_await engine::WaitForSeconds(stateExecuteDelay);
  if (engine::GameObject* p = pivot.Get()) {
    const engine::Vec3 at = p->transform().position();
    if (LaunchAlong(firePrefab, {at.x, at.y}, PivotAngle(p), 0, shootForce, projectileAliveDuration))
      ++launched;
  }
  CombatServices::PlaySfx(launchSfx);
  co_await engine::WaitForSeconds(stateExitTime);
  if (stateExitTime > 0) {
    co_await engine::WaitForSeconds(stateExitTime);
    if (EnemyBehaviour* b = enemyBehaviour()) b->StateFinished();
  } else {
    checkNumberOfProjectiles = true;
  }
}

}  // namespace game::AI::FinalBosses
