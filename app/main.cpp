// The game executable: plays in a window, or headless at a fixed step for tests and replays.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "Options.h"
#include "Replay.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateDump.h"

namespace {

std::string DataFolder(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  char* pref = SDL_GetPrefPath("SwordHero", "SwordHero");
  std::string dir = pref ? pref : "./";
  SDL_free(pref);
  return dir;
}

int Run(const Options& o) {
  std::string data = DataFolder(o);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  engine::Log::SetFile((std::filesystem::path(data) / "game.log").string());
  if (!o.contentDir.empty()) engine::Content::SetRoot(o.contentDir);

  engine::Runtime rt;
  rt.fixedStepMode = o.headless;
  if (o.seed) rt.random.Seed(*o.seed);
  engine::Content::Install(rt);

  Replay replay;
  std::string error;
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

  const long frames = o.frames >= 0 ? o.frames : (o.headless ? 600 : -1);
  auto dump = [&] { std::cout << engine::StateDump::Capture(rt).dump() << "\n" << std::flush; };
  uint64_t last = SDL_GetPerformanceCounter();
  for (long f = 1; frames < 0 || f <= frames; ++f) {
    (void)replay.ChangesAt(f);
    float dt = rt.time.fixedDeltaTime;
    if (!o.headless) {
      uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
      last = now;
    }
    rt.Step(dt);
    if (o.dumpState && o.dumpEvery > 0 && f % o.dumpEvery == 0 && f != frames) dump();
  }
  if (o.dumpState) dump();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    if (error == "help") {
      std::fputs(UsageText(), stdout);
      return 0;
    }
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  return Run(options);
}
