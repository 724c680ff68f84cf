#pragma once
// Launches from a pivot that the boss's own states share.
//
// BulletRainState: rounds of shots from `pivot`. A ring (`Circle`) spreads each round evenly
// from the pivot's angle up to a full turn, turned 10 degrees further every round; a `Ray`
// fires every shot along the pivot's direction; a `Cone` fans each round across `angle`
// degrees centred on it. Every copy of `firePrefab` starts `baseRadius` out from the pivot and
// flies along its shot's angle at `shootForce`.
//
// OneShootState: one copy of `firePrefab` from the pivot, along the pivot's direction.
//
// Both end after `stateExitTime` when it is positive; otherwise they raise
// `checkNumberOfProjectiles` and leave the ending to the boss.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Math.h"
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::FinalBosses {

enum class ShootShape : int32_t { Ray = 0, Circle = 1, Cone = 2 };
ENGINE_ENUM_NAMES(ShootShape, {{"Ray", ShootShape::Ray}, {"Circle", ShootShape::Circle}, {"Cone", ShootShape::Cone}})

// Places one copy of `prefab` at `origin` + `radius` along `degrees` and throws it that way;
// `aliveSeconds` > 0 removes it then. Null when the template is empty or cannot be built.
// The pivot's facing in degrees, [0, 360): the angle of its world right-hand direction.
float PivotAngle(const engine::GameObject* pivot);

engine::GameObject* LaunchAlong(const std::string& prefab, engine::Vec2 origin, float degrees, float radius,
                                float force, float aliveSeconds);

class BulletRainState : public EnemyState {
  ENGINE_CLASS(BulletRainState)

 public:
  static constexpr float kRingTurnPerRound = 10;  // degrees

  ShootShape shootShape = ShootShape::Ray;
  float angle = 0;  // the cone's opening, degrees
  float baseRadius = 0;
  engine::Ref<engine::GameObject> pivot;
  std::string firePrefab;
  float delayBetweenShoots = 0.3f;
  float shootRoundDelay = 0.3f;
  int shootsPerRound = 2;
  int shootRounds = 2;
  float shootForce = 12;
  float shootAliveDuration = -1;
  engine::AudioClipHandle launchSfx;
  bool checkNumberOfProjectiles = false;
  int projectilesNumber = 0;
  engine::Vec2 direction;
  int launched = 0;  // copies spawned since the state was last entered

  void GetDirection();
  void OnEnterState() override;
  void OnExitState() override;

 private:
  engine::Routine _RaySequence();
  engine::Routine _RingSequence();
  engine::Routine _ConeSequence();
  engine::Routine _End();
  void _Launch(float degrees);
  float _PivotAngle() const;
  engine::RoutineHandle _sequence;
};

class OneShootState : public EnemyState {
  ENGINE_CLASS(OneShootState)

 public:
  engine::Ref<engine::GameObject> pivot;
  std::string firePrefab;
  float shootForce = 12;
  float projectileAliveDuration = -1;
  engine::AudioClipHandle launchSfx;
  bool checkNumberOfProjectiles = false;
  int projectilesNumber = 0;
  int launched = 0;

  void OnEnterState() override;
  void OnExitState() override;

 private:
  engine::Routine _Launch();
  engine::RoutineHandle _sequence;
};

}  // namespace game::AI::FinalBosses
