#include "engine/platform/FrameLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

std::function<bool()>& CurrentFrame() {
  static std::function<bool()> frame;
  return frame;
}

void RunOneFrame() {
  if (!CurrentFrame()()) emscripten_cancel_main_loop();
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
  CurrentFrame() = std::move(frame);
  // 0 frames per second: the browser's animation rate. Simulating the infinite loop leaves the
  // caller's stack frame in place, so what the frame captured by reference stays valid.
  emscripten_set_main_loop(RunOneFrame, 0, 1);
}

#else

void RunFrameLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}

#endif

}  // namespace engine
