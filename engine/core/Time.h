#pragma once
// Frame timing. `time` is game time (scaled by timeScale); fixedStep mode makes every frame
// exactly one fixed step long, so tests and replays repeat exactly.
#include <cstdint>

namespace engine {

struct Time {
  double time = 0;           // game time at the start of this frame
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;       // scaled
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 1.f / 60.f;
  float timeScale = 1;
  float maximumDeltaTime = 1.f / 3.f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;  // true while physics-step handlers run
};

}  // namespace engine
