#pragma once
// Shows a character's shadow only where there is something under it to cast it on.
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/LayerChecker.h"

namespace game {

class ShadowController : public engine::Component {
  ENGINE_CLASS(ShadowController)
 public:
  LayerMask targetLayerMask;
  engine::Ref<engine::SpriteRenderer> spriteShadow;

  static constexpr float kRadius = 0.22f;
  void FixedUpdate() override;
};

}  // namespace game
