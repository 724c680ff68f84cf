/*
 * Gives the camera the limits of the area that the target mask's collider is touching. LateUpdate
 * tests the overlap, and UpdateBoundaries hands over a world-space record and picks what the
 * camera follows: this object when frozen, otherwise the hero. boundaryData stays relative to the
 * area, while boundariesInCamera holds the placed copy.
 */
#include "game/camera/AreaManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/player/PlayerController.h"

namespace game {

BoundaryData InWorld(const BoundaryData& relative, engine::Vec2 origin) {
  BoundaryData world = relative;
  world.SetOffset(origin);
  return world;
}

std::shared_ptr<BoundaryData> WorldRecord(const BoundaryData& relative, engine::Vec2 origin) {
  return std::make_shared<BoundaryData>(InWorld(relative, origin));
}

bool AreaTouches(const BoundaryData& world, uint32_t mask) {
  return engine::Physics2D::OverlapArea({world.boundaryX.min, world.boundaryY.min},
                                        {world.boundaryX.max, world.boundaryY.max}, mask) != nullptr;
}

void AreaManager::OnMapShape(const engine::MapShape& shape) {
  // A shape without width or height keeps the limits already set.
  if (shape.size.x <= 0 || shape.size.y <= 0) return;
  boundaryData.boundaryX = {-shape.size.x / 2, shape.size.x / 2};
  boundaryData.boundaryY = {-shape.size.y / 2, shape.size.y / 2};
}

void AreaManager::LateUpdate() {
  const engine::Vec2 origin = transform().position().xy();
  isTouching = AreaTouches(InWorld(boundaryData, origin), targetMask.value);
  CameraController* camera = CameraController::instace();
  if (isTouching && !boundariesUpdated) {
    boundariesUpdated = true;
    UpdateBoundaries(camera);
  }
  if (isTouching) {
    // Covers a camera that no longer holds this area's record, for example after another area set
    // its own while both are touched.
    if (camera && !camera->BoundariesUpdated(boundariesInCamera)) UpdateBoundaries(camera);
    return;
  }
  if (boundariesUpdated) boundariesUpdated = false;
}

void AreaManager::UpdateBoundaries(CameraController* camera) {
  boundariesInCamera = WorldRecord(boundaryData, transform().position().xy());
  if (!camera) return;
  camera->SetBoundaries(boundariesInCamera);
  if (freezeCamera) {
    UpdateBoundariesWithCameraSize();
    camera->UpdateTargetTransform(gameObject());
  } else if (PlayerController* hero = PlayerController::instance()) {
    camera->UpdateTargetTransform(hero->gameObject());
  }
}

void AreaManager::UpdateBoundariesWithCameraSize() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vec3 c = cam->transform().position();
  BoundaryData view;
  // Edges are taken relative to the camera and widened by 0.24 on each side: a view reaching 8
  // units either way gives -8.24 to 8.24. The result replaces the relative limits and is then
  // placed at the area's position.
  view.boundaryX = {cam->ViewportToWorldPoint({0, 0, 0}).x - c.x - 0.24f, cam->ViewportToWorldPoint({1, 0, 0}).x - c.x + 0.24f};
  view.boundaryY = {cam->ViewportToWorldPoint({0, 0, 0}).y - c.y - 0.24f, cam->ViewportToWorldPoint({0, 1, 0}).y - c.y + 0.24f};
  boundaryData = view;
  boundariesInCamera = WorldRecord(boundaryData, transform().position().xy());
}

void AreaManager::SetCurrentArea() {
  LayerChecker* probe = initialPosition.Get();
  engine::Runtime& rt = gameObject()->runtime();
  if (probe) {
    if (PlayerController* hero = rt.FindObjectOfType<PlayerController>()) {
      // Hit point and collision object are both read before the probe is moved further down.
      const engine::Vec3 p = probe->GetHitPoint();
      hero->transform().SetPosition({p.x, p.y, 0});
    }
  }
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::GameObject* anchor = freezeCamera ? gameObject() : (probe ? probe->GetCollisionObject() : nullptr);
    if (anchor) {
      const engine::Vec3 a = anchor->transform().position();
      cam->transform().SetPosition({a.x, a.y, a.z - 12});
    }
  }
  if (probe) {
    const engine::Vec3 p = probe->transform().position();
    // Puts the probe on the area's top edge: a maximum of 5 with the area at y 20 gives 25. This
    // must come before the call below, which overwrites boundaryData with the view's size.
    probe->transform().SetPosition({p.x, boundaryData.boundaryY.max + transform().position().y, 0});
  }
  UpdateBoundariesWithCameraSize();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::AreaManager, "AreaManager",
  r.Field("initialArea", &game::AreaManager::initialArea);
  r.Field("freezeCamera", &game::AreaManager::freezeCamera);
  r.Field("initialPosition", &game::AreaManager::initialPosition);
  r.Field("areaColor", &game::AreaManager::areaColor);
  r.Field("boundaryData", &game::AreaManager::boundaryData);
  r.Field("targetMask", &game::AreaManager::targetMask);)
