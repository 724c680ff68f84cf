#pragma once
// FollowWayPoints: moves its object (moving platforms, in practice) from way point to way
// point in unit steps along the dominant axis, pausing after every step. Inert until
// Activate; a missing or empty manager leaves it standing still.
#include "engine/core/Component.h"
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "game/effects/AnimatorController.h"

namespace game {

class FollowWayPoints : public engine::Component {
  ENGINE_CLASS(FollowWayPoints)

 public:
  static constexpr float kArrivalDistance = 0.2f;

  float speed = 1;
  float waitBetweenUnits = 1;
  engine::Ref<WayPointsManager> wayPointsManager;
  engine::Vec2 currentPosition;
  engine::Vec2 targetPosition;
  engine::Vec2 direction;
  bool active = false;
  bool isMoving = false;
  const engine::AnimationClip* walkAnimation = nullptr;
  const engine::AnimationClip* idleAnimation = nullptr;
  engine::Ref<AnimatorController> animatorController;

  void Activate();
  void Desactivate() { active = false; }
  void MoveToPos();
  void Wait(float delay);

  void Awake() override;
  void Update() override;

 private:
  engine::Vec2 _Position() const;
  engine::Vec2 _NextPoint();
  void _Play(const engine::AnimationClip* clip);
  engine::Routine _Wait(float delay);
};

}  // namespace game
