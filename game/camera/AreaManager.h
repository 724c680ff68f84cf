#pragma once
// AreaManager: one camera area of a level. While the hero overlaps its rectangle it hands its
// limits to the camera and keeps them there (re-claiming whenever the camera holds another
// record), and picks what the camera follows: the hero, or the area itself for a fixed-camera
// room. Placed in a map as a rectangle object, the rectangle is the area unless boundaryData
// is set explicitly.
#include <memory>

#include "engine/content/MapShape.h"
#include "engine/core/Component.h"
#include "game/camera/BoundaryData.h"
#include "game/player/LayerChecker.h"

namespace game {

class CameraController;

// The area's rectangle relative to `origin`, in world coordinates.
BoundaryData InWorld(const BoundaryData& relative, engine::Vec2 origin);
// The same as a new record for the camera (a new record each time: the camera's identity test
// tells which area it last accepted).
std::shared_ptr<BoundaryData> WorldRecord(const BoundaryData& relative, engine::Vec2 origin);
bool AreaTouches(const BoundaryData& world, uint32_t mask);

class AreaManager : public engine::Component, public engine::MapShapeReceiver {
  ENGINE_CLASS(AreaManager)

 public:
  bool initialArea = false;
  bool freezeCamera = false;
  engine::Ref<LayerChecker> initialPosition;
  engine::Color areaColor = engine::Color::White();
  BoundaryData boundaryData;
  std::shared_ptr<BoundaryData> boundariesInCamera;
  LayerMask targetMask;
  bool isTouching = false;
  bool boundariesUpdated = false;

  void SetCurrentArea();
  void FinalBossWasDestroyed() {}
  void UpdateBoundaries(CameraController* camera);
  void UpdateBoundariesWithCameraSize();

  void OnMapShape(const engine::MapShape& shape) override;
  void LateUpdate() override;
};

}  // namespace game
