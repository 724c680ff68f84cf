#pragma once
// ActivationArea: a rectangle of a level that wakes an object placed asleep (inactive) the first
// time the hero's collider overlaps it. A boss waits this way, unseen and not yet created, until
// the hero steps into its arena, so its title card and fight start with the boss in view.
// Placed in a map as a rectangle object (the rectangle is the area); `target` names the object.
#include "engine/content/MapShape.h"
#include "engine/core/Component.h"
#include "game/camera/BoundaryData.h"
#include "game/player/LayerChecker.h"

namespace game {

class ActivationArea : public engine::Component, public engine::MapShapeReceiver {
  ENGINE_CLASS(ActivationArea)

 public:
  engine::Ref<engine::GameObject> target;
  BoundaryData boundaryData;  // relative to the area's position
  LayerMask targetMask;       // the hero's layer(s)
  bool activated = false;     // the target was woken; the area does nothing more

  void OnMapShape(const engine::MapShape& shape) override;
  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
