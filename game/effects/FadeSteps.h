#pragma once
// The stepping shared by the three fade components: from one opacity towards the other at
// `fadeSpeed` per second, one step per frame, ending on the exact end value. Kept apart so
// that the canvas, image and sprite fades cannot drift from each other.
#include <functional>

#include "engine/core/Routine.h"

namespace game {

struct FadeClock {
  bool unscaled = false;  // pages shown while the game is paused fade on real time
};

// `write` receives every step's value (it skips the write when its target is gone); `read`
// gives the value back after the first write, so a target that clamps is followed.
engine::Routine RunFade(float from, float to, float fadeSpeed, FadeClock clock, std::function<void(float)> write,
                        std::function<float(float)> read);

}  // namespace game
