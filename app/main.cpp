// The game executable: plays in a window, or headless at a fixed step for tests and replays.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "Options.h"
#include "PhysicsOverlay.h"
#include "Replay.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/StateDump.h"
#include "game/ranking/RankingCommand.h"
#include "game/ranking/RankingSettings.h"
#include "game/ui/FpsCounter.h"
#include "game/ui/Texts.h"

namespace {

#ifdef __EMSCRIPTEN__
// Null until Run stores its runtime here; returning a reference is what lets Run assign it.
engine::Runtime*& WebRuntime() {
  static engine::Runtime* runtime = nullptr;
  return runtime;
}
#endif

// The override has to be set before the path is read back; without --data-dir the platform's own
// folder is returned.
std::string DataFolder(const Options& o) {
  if (!o.dataDir.empty()) engine::Platform::SetPersistentDataPath(o.dataDir);
  return engine::Platform::PersistentDataPath();
}

// Sets up the game, runs its loop and returns the exit code: 2 for a bad setting, replay or
// recording path, 1 when the renderer, scene or screenshot fails, 0 otherwise. The services are
// locals declared after the runtime they refer to, so they are destroyed before it; keep that
// order.
int Run(const Options& o) {
  // Headless runs are silent: never reach for a sound card (decoding still works).
  if (o.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  std::string data = DataFolder(o);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  engine::Log::SetFile((std::filesystem::path(data) / "game.log").string());
  if (!o.contentDir.empty()) engine::Content::SetRoot(o.contentDir);

  engine::StateDump::AddProvider("game", [](engine::Runtime&, nlohmann::ordered_json& out) {
    nlohmann::json g;
    game::AddGameState(g);
    // A plain json object keeps its keys sorted, and going through text carries each value over
    // into the ordered type the dump uses.
    for (auto& [k, v] : g.items()) out[k] = nlohmann::ordered_json::parse(v.dump());
  });

  engine::Runtime rt;
  rt.fixedStepMode = o.headless;
  // Seeded before the scene loads, so numbers drawn during loading follow the seed too.
  if (o.seed) rt.random.Seed(*o.seed);
  engine::Content::Install(rt);

  std::string error;
  engine::Settings settings;
  const std::string settingsPath = o.settingsFile.empty() ? engine::Settings::DefaultPath() : o.settingsFile;
  // No settings file yet: the first start, when the system's language is the one to use
  // (unless this run sets one).
  bool firstStart = !std::filesystem::exists(settingsPath);
  settings.Load(settingsPath);
  for (auto& [key, value] : o.settingOverrides) {
    if (key == "language") firstStart = false;
    // Applied after the file is loaded, so the command line wins over it, and for a repeated key
    // the later --set is applied last.
    if (!settings.ApplyOverride(key + "=" + value, &error)) {
      std::fprintf(stderr, "game: --set %s=%s: %s\n", key.c_str(), value.c_str(), error.c_str());
      return 2;
    }
  }
  engine::Settings::SetCurrent(&settings);
  game::ConfigureRanking(settings, o.rankingEndpoint);
  game::Texts::Configure(settings, firstStart);

  // Services in frame order: input first, drawing last.
  engine::WindowOptions wo;
  wo.title = "Sword Hero";
  wo.width = settings.GetInt("window.width", wo.width);
  wo.height = settings.GetInt("window.height", wo.height);
  wo.vsync = settings.GetBool("window.vsync", true);
  // The flag can only turn full screen on; without it the setting decides.
  wo.fullscreen = o.fullscreen || settings.GetBool("window.fullscreen", false);
  // Has to be known before the shape is worked out below. For a logicalHeight of 360 and a
  // 1600x900 window, the width becomes 360 * 1600 / 900 = 640.
  wo.headless = o.headless;
  // Headless frames take the window's shape too, so letterboxing can be looked at.
  if (wo.headless && wo.width > 0 && wo.height > 0)
    wo.logicalWidth = std::max(1, static_cast<int>(std::lround(double(wo.logicalHeight) * wo.width / wo.height)));
  std::unique_ptr<engine::Window> window = engine::Window::Create(wo, &error);
  // A run that wanted a window gets a second try without one. `o.headless` stays false then, so
  // from here on the two differ: window->headless() decides on event polling and audio, while
  // `o.headless` decides on the fixed step, drawing and the default frame limit. Such a run keeps
  // real time and has no limit of its own.
  if (!window && !o.headless) {
    engine::Log::Warning("No window (", error, "): running headless");
    wo.headless = true;
    window = engine::Window::Create(wo, &error);
  }
  if (!window) {
    std::fprintf(stderr, "game: cannot create a renderer: %s\n", error.c_str());
    return 1;
  }
  window->keepLastFrame = !o.screenshot.empty();
  engine::Input input(rt);
  input.pollEvents = !window->headless();
  input.SetBindings(settings.bindings());
  std::string touchMode = settings.GetString("touch.mode", "auto");
  // With "auto" the device decides; any other text than "on" or "auto" leaves touch off unless
  // --touch is given.
  input.SetTouchEnabled(o.touch || touchMode == "on" || (touchMode == "auto" && engine::Platform::HasTouchScreen()));
  engine::UISystem ui(rt);
  engine::PhysicsSystem physics(rt);
  physics.debugDraw = o.debugPhysics;
  // Declared after `physics`, which it refers to, so it is destroyed first.
  std::unique_ptr<PhysicsOverlay> physicsOverlay;
  if (o.debugPhysics) physicsOverlay = std::make_unique<PhysicsOverlay>(physics);
  engine::RenderSystem render(rt, window.get());
  // Headless, nobody sees the frames between: only the screenshot's last one is drawn.
  render.drawing = !o.headless;
  engine::AudioSystem audio(rt, window->headless() ? engine::AudioOutput::Headless : engine::AudioOutput::Device);
  audio.SetVolumes(settings.GetFloat("audio.master", 1), settings.GetFloat("audio.music", 1),
                   settings.GetFloat("audio.effects", 1));

  Replay replay;
  if (!o.inputFile.empty() && !replay.Load(o.inputFile, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Recorder recorder;
  if (!o.recordFile.empty() && !recorder.Open(o.recordFile, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  if (!rt.LoadScene(o.scene, &error)) return 1;
  // The game starts with its manager, whichever scene it starts in.
  game::GameManager::instance();
  game::FpsCounter::Sync();

  const long frames = o.frames >= 0 ? o.frames : (o.headless ? 600 : -1);
  auto dump = [&] { std::cout << engine::StateDump::Capture(rt).dump() << "\n" << std::flush; };
  // Read after loading, so the first frame's dt does not include the time the load took.
  uint64_t last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  WebRuntime() = &rt;
#endif
  long f = 0;
  engine::RunFrameLoop([&] {
    // Tested before counting, so exactly `frames` frames run: with 3 the fourth call stops, and f
    // is still 3.
    if (frames >= 0 && f >= frames) return false;
    ++f;
    for (auto& c : replay.ChangesAt(f)) {
      // DeviceEvent fails for a plain name, which then goes on as an axis or a button. A name with
      // a dot counts as an axis; for a button, any non-zero value means pressed.
      if (SDL_Event device; Replay::DeviceEvent(c, device))
        input.HandleEvent(device);
      else if (c.name == "Horizontal" || c.name == "Vertical" || c.name.find('.') != std::string::npos)
        input.SetAxis(c.name, c.value);
      else
        input.SetButton(c.name, c.value != 0);
    }
    float dt = rt.time.fixedDeltaTime;
    if (!o.headless) {
      uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
      last = now;
    }
    rt.Step(dt);
    // Recorded after the step but under the same number, so a replay applies the value just before
    // the frame that used it.
    if (!o.recordFile.empty()) recorder.Frame(f, input.CurrentValues().values);
    if (input.quitRequested || engine::Platform::QuitRequested()) return false;
    // The last frame is left to the dump after the loop, or it would be printed twice: 600 frames
    // with K = 100 print at 100 to 500 here and once more at the end.
    if (o.dumpState && o.dumpEvery > 0 && f % o.dumpEvery == 0 && f != frames) dump();
    return true;
  });
  if (o.dumpState) dump();
  // `settings` is a local of this function, so the shared pointer to it is dropped before it goes
  // away.
  engine::Settings::SetCurrent(nullptr);
  // With drawing off no picture exists yet, so the final state is drawn once by hand before it is
  // saved.
  if (!o.screenshot.empty() && !render.drawing) {
    render.DrawFrame();
    window->Present();
  }
  if (!o.screenshot.empty() && !window->SaveScreenshot(o.screenshot, &error)) {
    std::fprintf(stderr, "game: screenshot not written: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's hook for checks and tools: the state dump of the running game as JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_state_dump() {
  // Static, so the returned pointer outlives the call; the next call overwrites the text, so a
  // caller has to copy it first.
  static std::string text;
  text = WebRuntime() ? engine::StateDump::Capture(*WebRuntime()).dump() : "{}";
  return text.c_str();
}
#endif

int main(int argc, char** argv) {
  // Handled before ParseOptions, which would refuse "ranking" as an unknown option.
  if (argc > 1 && std::string(argv[1]) == "ranking") return game::RunRankingCommand(argc, argv);
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    if (error == "help") {
      std::fputs(UsageText(), stdout);
      return 0;
    }
    std::fprintf(stderr, "game: %s (game --help lists the options)\n", error.c_str());
    return 2;
  }
  return Run(options);
}
