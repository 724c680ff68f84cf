#pragma once
// CameraController: the main camera follows the hero inside the current area's limits, looks
// ahead in the hero's facing direction, smooths its motion and adds vertical shakes on
// request. Areas hand their limits over with SetBoundaries; the hero's placement moves the
// camera at once; scripted moves suspend following until StopMoveCamera.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/camera/BoundaryData.h"
#include "game/combat/CombatServices.h"

namespace game {

class CameraController : public engine::Component, public ICameraShaker {
  ENGINE_CLASS(CameraController)

 public:
  // The scene's controller, searched while none is held (or the held one is gone); never created.
  static CameraController* instace();

  std::shared_ptr<CameraSize> cameraSize;
  float SIZE_X = 0, SIZE_Y = 0;
  bool boundariesUpdated = false;
  bool freezeCameraX = false, freezeCameraY = false;
  engine::Vec2 separation;
  float minLimitClampX = 0, maxLimitClampX = 0, minLimitClampY = 0, maxLimitClampY = 0;
  std::shared_ptr<BoundaryData> boundaryData;
  float offSetZ = -10;
  engine::Vec3 targetPosition;
  bool movingCamera = false;
  engine::Vec3 vel;
  float distanceTarget = 0;  // kept for the template layout; unused
  float lastPositionGroundY = 0;
  engine::Vec3 velDamp;
  engine::Vec3 shakeVector;
  bool shake = false, smallShake = false, mediumShake = false, heavyShake = false;
  bool cameraIsShaking = false;
  engine::Vec2 shakeFactor;
  float shakeDuration = 0, shakeSpeed = 0, shakeAmplitude = 0;
  engine::Ref<engine::GameObject> targetTransform;
  engine::Vec2 initialPos;
  bool initialFrezeX = false, initialFrezeY = false;

  // Dropped outside InGame; the record itself (not a copy) becomes the current limits.
  void SetBoundaries(std::shared_ptr<BoundaryData> data);
  bool BoundariesUpdated(const std::shared_ptr<BoundaryData>& data) const { return data && data == boundaryData; }
  void UpdateTargetTransform(engine::GameObject* target) { targetTransform = target; }
  // At (x, y, 0) at once; following brings the depth back to offSetZ.
  void UpdatePosition(engine::Vec2 pos);
  void SetInPosition(engine::Vec2 position);
  void GetCameraSize();

  void ShakeVerticalCameraSmooth() override;
  void ShakeVerticalCameraMedium() override;
  void ShakeVerticalCameraHeavy() override;

  // Scripted moves: started on the controller; they leave movingCamera set on arrival.
  engine::RoutineHandle StartMoveCameraToTarget(engine::Vec2 target);
  engine::RoutineHandle StartMoveCameraToTargetFree(engine::Vec2 target);
  engine::RoutineHandle StartMoveCameraToRoomSmoth(std::shared_ptr<BoundaryData> room);
  void StopMoveCamera() { movingCamera = false; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void _StartShake(float amplitude, engine::Vec2 factor, float duration, float speed);
  void _Follow(float dt);
  engine::Routine _MeasureLater();
  engine::Routine _Unfreeze();
  engine::Routine _ShakeCamera(float duration);
  engine::Routine _MoveCameraToTarget(engine::Vec2 target);
  engine::Routine _MoveCameraToTargetFree(engine::Vec2 target);
  engine::Routine _MoveCameraToRoomSmoth(std::shared_ptr<BoundaryData> room);
  void _VerticalLimits(const BoundaryData& area);
  bool _HeroFacesLeft() const;
};

}  // namespace game
