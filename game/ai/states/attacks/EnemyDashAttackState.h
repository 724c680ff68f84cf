#pragma once
// EnemyDashAttackState: a straight dash at the hero that ends in a strike. The line is fixed
// when the state is entered, so a hero who steps aside is missed; the dash goes on until the
// hero is within minDistance, the enemy leaves its boundaries (mustCheckBoundaries), or the
// exit time or another state ends it. The strike finishes the state. The dashing body is
// kinematic and would run through walls: a wallChecker that touches one ends the dash there
// with its strike (without one, the dash keeps the rules above).
#include "game/ai/states/attacks/EnemyStrikeState.h"
#include "game/camera/BoundaryData.h"

namespace game::AI::States {

class EnemyDashAttackState : public EnemyStrikeState {
  ENGINE_CLASS(EnemyDashAttackState)

 public:
  const engine::AnimationClip* dashAnimation = nullptr;
  float dashSpeed = 12;
  float minDistance = 0.4f;
  bool mustCheckBoundaries = false;
  engine::Vec2 direction;
  BoundaryData boundaryData;
  engine::Ref<LayerChecker> wallChecker;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override { HandleDashAttack(); }

  void HandleDashAttack();
};

}  // namespace game::AI::States
