#pragma once
// A blood drop or splat. Initialize gives a new splat a random look (sprite, turn, size; a
// background splat is tinted and drawn first). A drop that touches "Ground" or "Spikes" settles
// after a short random wait: it sticks where it is when ground lies within 0.2 of it and is
// removed otherwise.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/TargetFilter.h"

namespace game {

enum class SplatLocation : int32_t { Foreground = 0, Background = 1 };
ENGINE_ENUM_NAMES(SplatLocation, {{"Foreground", SplatLocation::Foreground}, {"Background", SplatLocation::Background}})

class BloodSplat : public engine::Component {
  ENGINE_CLASS(BloodSplat)
 public:
  static constexpr float kGroundProbeRadius = 0.2f;

  engine::Color backgroundTint = engine::Color::White();
  float minSizeMod = 0.8f;
  float maxSizeMode = 1.5f;
  std::vector<engine::SpriteHandle> sprites;
  SplatLocation splatLocation = SplatLocation::Foreground;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // taken from the children when not set
  CombatSystem2D::LayerMask groundMask;

  void Initialize(SplatLocation location);

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  void _Touched(engine::GameObject* other);
  engine::Routine _Settle();
};

}  // namespace game
