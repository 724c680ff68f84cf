/*
 * Builds a complete game without a window for timing code, then lets the caller load scenes and
 * step frames. The constructor makes the process-wide choices first (audio driver, data folder,
 * log), then the runtime's settings, then the window and the services that use it. Load must
 * succeed before Frames has a scene to run. Since the current settings are shared by the whole
 * process and the destructor clears them, keep one BenchGame alive at a time.
 */
#pragma once
// The game's services as the headless executable sets them up (fixed step, no picture between
// frames, silent audio), for benchmarks that time whole frames and loads.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct BenchGame {
  // Members are destroyed from the last to the first, so the services go before the window and the
  // runtime they were given. Keep `rt` on top.
  engine::Runtime rt;
  engine::Settings settings;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::UISystem> ui;
  std::unique_ptr<engine::PhysicsSystem> physics;
  std::unique_ptr<engine::RenderSystem> render;
  std::unique_ptr<engine::AudioSystem> audio;

  // Saves and the log go to `dataDir`, which the caller makes fresh.
  explicit BenchGame(const std::string& dataDir, uint64_t seed = 1) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::Platform::SetPersistentDataPath(dataDir);
    engine::Log::SetFile((std::filesystem::path(dataDir) / "game.log").string());
    rt.fixedStepMode = true;
    rt.random.Seed(seed);
    engine::Content::Install(rt);
    // `settings` is not loaded from a file, so a user's own configuration does not sway the
    // timings.
    engine::Settings::SetCurrent(&settings);
    engine::WindowOptions wo;
    wo.headless = true;
    window = engine::Window::Create(wo);
    input = std::make_unique<engine::Input>(rt);
    input->pollEvents = false;
    input->SetBindings(settings.bindings());
    ui = std::make_unique<engine::UISystem>(rt);
    physics = std::make_unique<engine::PhysicsSystem>(rt);
    render = std::make_unique<engine::RenderSystem>(rt, window.get());
    // Simulation alone is timed by default; a benchmark that wants pictures turns this on after
    // construction.
    render->drawing = false;
    audio = std::make_unique<engine::AudioSystem>(rt, engine::AudioOutput::Headless);
  }
  ~BenchGame() { engine::Settings::SetCurrent(nullptr); }

  bool Load(const std::string& scene) {
    if (!rt.LoadScene(scene)) return false;
    // The same step the executable takes after loading, so its cost is part of a timed Load.
    game::GameManager::instance();
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }
};

}  // namespace bench
