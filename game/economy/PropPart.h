#pragma once
// A piece of a breakable prop: an inactive child until the prop breaks, then thrown out; it
// hangs where its flight ends and drops away once it is off the floor.
#include "engine/core/Component.h"
#include "game/economy/Settling.h"

namespace game {

class PropPart : public engine::Component {
  ENGINE_CLASS(PropPart)
 public:
  LayerMask layerGt = economy::kFloorLayers;
  bool isFalling = false;

  bool isTouching() const { return economy::IsOverGround(*gameObject(), layerGt); }

  void OnEnable() override;
  void FixedUpdate() override;
};

}  // namespace game
