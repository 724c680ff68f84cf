#pragma once
// Shared pieces of the blink tests: a runtime at a fixed 0.05 s step and a renderer that
// draws nothing, for the non-sprite renderers a character may carry.
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace blinktest {

class PlainRenderer : public engine::Renderer {
 public:
  bool GetBounds(engine::WorldRect&) const override { return false; }
  void Draw(engine::RenderContext&) override {}
};

inline constexpr float kStep = 0.05f;

inline void Steps(engine::Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) rt.StepFixed();
}

// The wave a flicker writes at game time t.
inline float Wave(double t, float speed, float scale, float minAmount) {
  float v = std::cos(static_cast<float>(t) * speed) * scale;
  return v < 0 ? minAmount : v;
}

}  // namespace blinktest
