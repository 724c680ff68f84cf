#pragma once
// BossAreaManager: a boss room. Entering the room silences the level's music and gives the
// camera the room's limits; entering the inner battle rectangle locks the camera to the battle
// limits and starts the boss music, for the rest of the scene.
#include <memory>

#include "engine/core/Component.h"
#include "game/camera/BoundaryData.h"
#include "game/player/LayerChecker.h"

namespace game {

class BossAreaManager : public engine::Component {
  ENGINE_CLASS(BossAreaManager)

 public:
  engine::Ref<engine::GameObject> roomDoor;  // the room's door; only checked for presence
  engine::Ref<engine::GameObject> initialPosition;
  engine::Color areaColor = engine::Color::White();
  engine::Color bossAreaColor = engine::Color::White();
  BoundaryData boundaryData;
  BoundaryData boundaryBossData;
  std::shared_ptr<BoundaryData> boundariesInCamera;
  LayerMask targetMask;
  bool inBossBattle = false;
  bool isTouching = false;
  bool isBattleAreaTouching = false;
  bool boundariesUpdated = false;

  void SetCurrentArea();
  void LateUpdate() override;
};

}  // namespace game
