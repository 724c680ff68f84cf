#pragma once
// The fixture every UI test runs in: the shared game test world on the game's own content (the
// real page templates), with a seed, input and UI services driven by name, a fresh temporary
// data folder, the logging advertising stand-in and no physics or game manager.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Advertising.h"
#include "engine/ui/UISystem.h"
#include "support/GameTestWorld.h"

namespace ui_test {

struct UiFixture : ::testing::Test, test_support::GameTestWorld {
  UiFixture();

  // Rounds up, unlike the world's Seconds.
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3))); }
  template <class F>
  bool StepUntil(F done, float limitSeconds = 20) {
    for (int i = 0; i < static_cast<int>(limitSeconds / rt.time.fixedDeltaTime); ++i) {
      if (done()) return true;
      rt.StepFixed();
    }
    return done();
  }
  // Holds a named button for one frame, then releases it and lets the release be read.
  void Press(const std::string& button) {
    GameTestWorld::Press(button);
    rt.StepFixed();
  }
  template <class T>
  T* Make(const std::string& templatePath) {
    engine::GameObject* go = rt.Instantiate(templatePath);
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
  }
  engine::LoggingAdvertising& ads() { return static_cast<engine::LoggingAdvertising&>(engine::Advertising::Current()); }
};

}  // namespace ui_test
