#pragma once
// EnemyWalkingInDeffenseModeState: faces the hero and steps sideways, forwards or backwards
// at random, playing the front or the reverse walk. It stops at a wall or a ledge on the side
// it walks to, when its vision probe sees, and at the ends of its walking range.
//
// The range [minTempX, maxTempX] is fixed at the first entry (own x + minX, own x + maxX);
// the enemy may not step beyond it in the direction it walks, so the back-and-forth stays
// around where it was first met.
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyWalkingInDeffenseModeState : public EnemyState {
  ENGINE_CLASS(EnemyWalkingInDeffenseModeState)

 public:
  float minX = -12;
  float maxX = 12;
  float currentX = 0;
  engine::Ref<LayerChecker> blockCheckerFront;
  engine::Ref<LayerChecker> fallCheckerFront;
  engine::Ref<LayerChecker> blockCheckerBack;
  engine::Ref<LayerChecker> fallCheckerBack;
  engine::Ref<LayerChecker> finishStateVision;
  const engine::AnimationClip* walkFront = nullptr;
  const engine::AnimationClip* walkInReverse = nullptr;
  float moveSpeed = 2;
  float minTempX = 0;
  float maxTempX = 0;
  float directionX = 0;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;

 private:
  bool _rangeSet = false;
};

}  // namespace game::AI::States
