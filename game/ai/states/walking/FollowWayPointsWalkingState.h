#pragma once
// FollowWayPointsWalkingState: walks from way point to way point of a WayPointsManager,
// pausing at each, and finishes when its vision probe sees the hero. ChangePoint, the pause
// at a point, runs on after the state is left.
//
// Whatever way ChangePoint ends (its normal end, an early stop of the look-target handling,
// the routine stopped or the component switched off) `changingPoint` is cleared, so the
// walker never waits for a change that will not come.
#include "engine/core/Routine.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class FollowWayPointsWalkingState : public EnemyState {
  ENGINE_CLASS(FollowWayPointsWalkingState)

 public:
  engine::Ref<LayerChecker> fallChecker;
  engine::Ref<LayerChecker> blockChecker;
  float delayBetwenPoints = 0;
  float speed = 1;
  bool rotateZ = false;
  engine::Ref<WayPointsManager> wayPointsManager;
  engine::Ref<LayerChecker> enemyVision;
  engine::Vec2 direction;
  float distance = 0;
  engine::Ref<engine::GameObject> currentPosition;
  float maxDistance = 0.1f;
  bool lookAtPoint = true;
  bool takeRotationPoints = false;
  bool canFly = false;
  bool randomPoints = false;
  bool changingPoint = false;
  bool isUsingRigidbody = false;

  // True when the way ahead is walkable (or not checked); tells the behaviour about a ledge
  // or a wall ahead.
  bool CheckFallOrBlock();
  void ChangePoint();

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
  void OnDisable() override;

 private:
  engine::Routine _ChangePoint();
  engine::RoutineHandle _changePoint;
};

}  // namespace game::AI::States
