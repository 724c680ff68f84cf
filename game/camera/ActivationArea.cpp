/*
 * Tests a world-space rectangle against the target mask after each frame's updates and switches
 * the target on at the first hit.
 */
#include "game/camera/ActivationArea.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/camera/AreaManager.h"

namespace game {

void ActivationArea::OnMapShape(const engine::MapShape& shape) {
  if (shape.size.x <= 0 || shape.size.y <= 0) return;
  // Centred on the object: a 10 by 6 shape gives x -5 to 5 and y -3 to 3.
  boundaryData.boundaryX = {-shape.size.x / 2, shape.size.x / 2};
  boundaryData.boundaryY = {-shape.size.y / 2, shape.size.y / 2};
}

void ActivationArea::Start() {
  if (!target) engine::Log::Error("ActivationArea '", gameObject()->name, "': field 'target' names no object to wake");
}

void ActivationArea::LateUpdate() {
  // An unset target leaves the area idle without marking it activated.
  if (activated || !target) return;
  if (!AreaTouches(InWorld(boundaryData, transform().position().xy()), targetMask.value)) return;
  activated = true;
  target->SetActive(true);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ActivationArea, "ActivationArea",
  r.Field("target", &game::ActivationArea::target);
  r.Field("boundaryData", &game::ActivationArea::boundaryData);
  r.Field("targetMask", &game::ActivationArea::targetMask);
  r.Field("activated", &game::ActivationArea::activated);)
