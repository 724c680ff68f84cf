#pragma once
// WalkRightLeftState: paces along its facing and turns round at a wall or at a ledge. It
// never finishes by itself. A missing probe skips its check, so a walker without a ledge
// probe only turns at walls.
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class WalkRightLeftState : public EnemyState {
  ENGINE_CLASS(WalkRightLeftState)

 public:
  engine::Ref<LayerChecker> blockChecker;
  engine::Ref<LayerChecker> fallChecker;
  float moveSpeed = 2;

  void OnEnterState() override {}
  void OnUpdateState() override;
  void OnExitState() override {}
};

}  // namespace game::AI::States
