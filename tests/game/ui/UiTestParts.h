#pragma once
// The fixture every UI test runs in: a fixed-step runtime on the game's own content (the
// real page templates), input and UI services driven by name, a fresh temporary data folder
// and the logging advertising stand-in.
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

namespace ui_test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

struct UiFixture : ::testing::Test {
  TempFolder data;
  engine::Runtime rt;
  engine::LogCapture log;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::UISystem> ui;

  UiFixture();
  ~UiFixture() override;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3))); }
  template <class F>
  bool StepUntil(F done, float limitSeconds = 20) {
    for (int i = 0; i < static_cast<int>(limitSeconds / rt.time.fixedDeltaTime); ++i) {
      if (done()) return true;
      rt.StepFixed();
    }
    return done();
  }
  // Holds a named button for one frame, then releases it.
  void Press(const std::string& button) {
    input->SetButton(button, true);
    rt.StepFixed();
    input->SetButton(button, false);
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
