// Loads as a player meets them: from the start of the process to the title screen's first
// frame, then Level05 loaded for the first time and again after going back to the title, each
// with the frame it lands on drawn through the headless software renderer (which decodes the
// images that frame shows), against loading an empty map the same way. `load_bench`.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchGame.h"

namespace {

const bench::Clock::time_point g_processStart = bench::Clock::now();

// The whole load with its first frame; *landing gets that frame's share.
double TimedLoad(bench::BenchGame& g, const std::string& scene, double* landing = nullptr) {
  auto t0 = bench::Clock::now();
  if (!g.Load(scene)) {
    std::fprintf(stderr, "load_bench: %s did not load\n", scene.c_str());
    std::exit(1);
  }
  auto t1 = bench::Clock::now();
  g.Frames(1);
  if (landing) *landing = bench::MillisecondsSince(t1);
  return bench::MillisecondsSince(t0);
}

}  // namespace

int main() {
  auto dir = std::filesystem::temp_directory_path() / ("load_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string empty = (dir / "Empty.tmj").string();
  std::ofstream(empty) << R"({"type":"map","orientation":"orthogonal","renderorder":"right-down","width":4,"height":4,)"
                          R"("tilewidth":16,"tileheight":16,"infinite":false,"layers":[],"tilesets":[],)"
                          R"("nextlayerid":1,"nextobjectid":1,"version":"1.10","tiledversion":"1.10.2"})";
  double title = 0, first = 0, second = 0, emptyMs = 0;
  double emptyFrame = 0, firstFrame = 0, secondFrame = 0;
  {
    bench::BenchGame g(dir.string());
    // Every frame drawn to the end, as on screen, without waiting for a display.
    g.render->drawing = true;
    g.render->present = false;
    TimedLoad(g, "MainScreen");
    title = bench::MillisecondsSince(g_processStart);
    g.Frames(10);
    emptyMs = TimedLoad(g, empty, &emptyFrame);
    TimedLoad(g, "MainScreen");
    first = TimedLoad(g, "Level05", &firstFrame);
    TimedLoad(g, "MainScreen");
    second = TimedLoad(g, "Level05", &secondFrame);
  }
  std::filesystem::remove_all(dir);
  std::printf("start to title: %.1f ms\n", title);
  std::printf("empty map: %.1f ms\n", emptyMs);
  std::printf("Level05 first load: %.1f ms (%.1f ms beyond the empty map)\n", first, first - emptyMs);
  std::printf("Level05 second load: %.1f ms (%.1f ms beyond the empty map)\n", second, second - emptyMs);
  std::printf("of which the frame each lands on: empty map %.1f ms, Level05 first %.1f ms, second %.1f ms\n",
              emptyFrame, firstFrame, secondFrame);
  return 0;
}
