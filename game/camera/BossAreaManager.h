#pragma once
// BossAreaManager: a boss room. Entering the room silences the level's music and gives the
// camera the room's limits; entering the inner battle rectangle locks the camera to the battle
// limits and starts the boss music, for the rest of the scene. Placed in a map as a rectangle
// object, the rectangle is the room and the battle rectangle lies kBattleInset inside it, so
// the music falls silent at the room's edge before the boss music starts a few steps in.
#include <memory>

#include "engine/content/MapShape.h"
#include "engine/core/Component.h"
#include "game/camera/BoundaryData.h"
#include "game/player/LayerChecker.h"

namespace game {

class BossAreaManager : public engine::Component, public engine::MapShapeReceiver {
  ENGINE_CLASS(BossAreaManager)

 public:
  static constexpr float kBattleInset = 2;  // world units on every side of a map rectangle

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
  void OnMapShape(const engine::MapShape& shape) override;
  void LateUpdate() override;
};

}  // namespace game
