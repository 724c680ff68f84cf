/*
 * Tests a boss room and its inner battle rectangle for contact and hands the camera the limits
 * that go with them. OnMapShape sizes both rectangles around the object; LateUpdate shifts them to
 * the object's position before testing. boundariesInCamera keeps the record last offered, so that
 * the camera can be asked whether it still holds that very one. Music calls are skipped when the
 * service link yields nothing.
 */
#include "game/camera/BossAreaManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/camera/AreaManager.h"
#include "game/camera/CameraController.h"
#include "game/flow/ServiceLinks.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
void HandOver(CameraController* camera, const std::shared_ptr<BoundaryData>& record) {
  if (camera) camera->SetBoundaries(record);
}
}  // namespace

// An empty rectangle leaves the limits as they were. A 20 by 10 room gives -10..10 and -5..5, with
// battle limits -8..8 and -3..3. The inset is decided per axis: a 20 by 3 room is inset in x only.
void BossAreaManager::OnMapShape(const engine::MapShape& shape) {
  if (shape.size.x <= 0 || shape.size.y <= 0) return;
  const float halfX = shape.size.x / 2, halfY = shape.size.y / 2;
  boundaryData.boundaryX = {-halfX, halfX};
  boundaryData.boundaryY = {-halfY, halfY};
  // A room too small for the inset fights in the whole room.
  const float insetX = halfX > kBattleInset ? kBattleInset : 0, insetY = halfY > kBattleInset ? kBattleInset : 0;
  boundaryBossData.boundaryX = {-halfX + insetX, halfX - insetX};
  boundaryBossData.boundaryY = {-halfY + insetY, halfY - insetY};
}

void BossAreaManager::LateUpdate() {
  const engine::Vec2 origin = transform().position().xy();
  isTouching = AreaTouches(InWorld(boundaryData, origin), targetMask.value);
  isBattleAreaTouching = AreaTouches(InWorld(boundaryBossData, origin), targetMask.value);
  CameraController* camera = CameraController::instace();

  if (!inBossBattle && isBattleAreaTouching) {
    inBossBattle = true;
    boundariesInCamera = WorldRecord(boundaryBossData, origin);
    HandOver(camera, boundariesInCamera);
    if (IBossAreaMusic* music = ServiceLink<IBossAreaMusic>::Get()) music->StartBossBattle();
  }
  // Runs once per visit, because leaving the room clears boundariesUpdated. A missing door is
  // logged and the entry still goes on.
  if (isTouching && !boundariesUpdated) {
    boundariesUpdated = true;
    if (IBossAreaMusic* music = ServiceLink<IBossAreaMusic>::Get()) music->InBossArea();
    if (!roomDoor) engine::Log::Error("there is not door");
    boundariesInCamera = WorldRecord(boundaryData, origin);
    HandOver(camera, boundariesInCamera);
  }
  if (isTouching) {
    // The camera drops records outside InGame and another area may replace this one. Both show up
    // here as a different record, so a new one is offered each frame until the camera holds it.
    if (camera && !camera->BoundariesUpdated(boundariesInCamera)) {
      boundariesInCamera = WorldRecord(boundaryData, origin);
      HandOver(camera, boundariesInCamera);
    }
    return;
  }
  if (boundariesUpdated) boundariesUpdated = false;
}

void BossAreaManager::SetCurrentArea() {
  engine::GameObject* at = initialPosition.Get();
  if (!at) return;
  const engine::Vec3 p = at->transform().position();
  if (engine::Camera* cam = engine::Camera::main()) cam->transform().SetPosition({p.x, p.y, p.z - 12});
  if (PlayerController* hero = gameObject()->runtime().FindObjectOfType<PlayerController>())
    hero->transform().SetPosition({p.x, p.y, 0});
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BossAreaManager, "BossAreaManager",
  r.Field("roomDoor", &game::BossAreaManager::roomDoor);
  r.Field("initialPosition", &game::BossAreaManager::initialPosition);
  r.Field("areaColor", &game::BossAreaManager::areaColor);
  r.Field("bossAreaColor", &game::BossAreaManager::bossAreaColor);
  r.Field("boundaryData", &game::BossAreaManager::boundaryData);
  r.Field("boundaryBossData", &game::BossAreaManager::boundaryBossData);
  r.Field("targetMask", &game::BossAreaManager::targetMask);)
