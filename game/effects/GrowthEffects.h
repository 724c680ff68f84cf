#pragma once
// Effects that change their height over time.
//   GrowUpEffect  starts flat and grows by delta every delay seconds until it passes maxScaleY
//                 (it ends above it, not at it).
//   FireEffect    grows by growSpeed per second of frames from its own height to maxGrowScaleY,
//                 then goes aliveDuration seconds later.
#include "engine/core/Component.h"

namespace game {

class GrowUpEffect : public engine::Component {
  ENGINE_CLASS(GrowUpEffect)
 public:
  float maxScaleY = 1;
  float delta = 0.23f;
  float delay = 0.5f;

  void Start() override;

 private:
  engine::Routine _Grow();
};

namespace CombatSystem2D {

class FireEffect : public engine::Component {
  ENGINE_CLASS(FireEffect)
 public:
  float growSpeed = 0.1f;
  float maxGrowScaleY = 2;
  float aliveDuration = 0.1f;
  float growDeltaDuration = 0.2f;
  float currentScaleY = 0;

  void Awake() override;

 private:
  engine::Routine _Grow();
};

}  // namespace CombatSystem2D
}  // namespace game
