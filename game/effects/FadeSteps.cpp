/*
 * Steps a value from one end to the other as a coroutine, handing each step to the caller's writer
 * and advancing by the frame time of the chosen clock.
 */
#include "game/effects/FadeSteps.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

engine::Routine RunFade(float from, float to, float fadeSpeed, FadeClock clock, std::function<void(float)> write,
                        std::function<float(float)> read) {
  write(from);
  float a = read(from);
  if (fadeSpeed <= 0) {
    // A template without a speed would never finish: end at once and say why.
    engine::Log::Warning("Fade: fadeSpeed ", fadeSpeed, " is not positive; jumping to ", to);
    write(to);
    co_return;
  }
  const bool up = to > from;
  while (up ? a < to : a > to) {
    engine::Runtime& rt = engine::Runtime::Current();
    const float dt = clock.unscaled ? rt.time.unscaledDeltaTime : rt.time.deltaTime;
    a += (up ? 1.f : -1.f) * fadeSpeed * dt;
    write(a);
    if (clock.unscaled)
      co_await engine::WaitForSecondsRealtime(dt);
    else
      co_await engine::WaitForSeconds(dt);
  }
  // The last step can overshoot: from 0 to 1 at speed 4 with a 0.3 s frame, 1.2 is written first
  // and 1 replaces it here.
  write(to);
}

}  // namespace game
