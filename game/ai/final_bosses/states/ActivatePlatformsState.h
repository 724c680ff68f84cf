#pragma once
// ActivatePlatformsState: sets two of the arena's moving platforms going (two independent
// picks, which may be the same platform), then finishes after its exit time.
#include <vector>

#include "game/ai/enemies/EnemyState.h"
#include "game/ai/enemies/FollowWayPoints.h"

namespace game::AI::FinalBosses {

class ActivatePlatformsState : public EnemyState {
  ENGINE_CLASS(ActivatePlatformsState)

 public:
  static constexpr int kPicks = 2;

  std::vector<engine::Ref<FollowWayPoints>> platforms;

  void OnEnterState() override;
  void OnExitState() override {}

 private:
  engine::Routine _Finish();
};

}  // namespace game::AI::FinalBosses
