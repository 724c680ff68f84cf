// The crowded level: Level05 with 300 extra enemies of the six kinds spread over its free
// floor, stepped headless as the game runs, against a bare Box2D world with the same number
// of bodies and a flat per-body update (a timer, a target, steering). Prints both frame times
// and their ratio; `stress_bench [frames]`.
#include <box2d/box2d.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/physics/NavigationGrid.h"

namespace {

constexpr int kExtraEnemies = 300;
const char* const kKinds[] = {"Enemies/Slime", "Enemies/Goblin", "Enemies/Bug",
                              "Enemies/Mage",  "Enemies/Slayer", "Enemies/SpikeBall"};

// Every walkable cell's centre, in row order.
std::vector<engine::Vec2> FreeFloor() {
  std::vector<engine::Vec2> cells;
  const engine::NavigationGrid* grid = engine::NavigationGrid::Active();
  if (!grid) return cells;
  for (int y = 0; y < grid->height(); ++y)
    for (int x = 0; x < grid->width(); ++x)
      if (grid->IsWalkable(x, y)) cells.push_back(grid->CellCenter(x, y));
  return cells;
}

double CrowdFrameMs(int frames, int& bodies) {
  auto dir = std::filesystem::temp_directory_path() / ("stress_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  double ms = 0;
  {
    bench::BenchGame g(dir.string());
    if (!g.Load("Level05")) {
      std::fprintf(stderr, "stress_bench: Level05 did not load\n");
      std::exit(1);
    }
    g.Frames(2);
    std::vector<engine::Vec2> floor = FreeFloor();
    if (floor.empty()) {
      std::fprintf(stderr, "stress_bench: Level05 has no navigation surface\n");
      std::exit(1);
    }
    for (int i = 0; i < kExtraEnemies; ++i) {
      engine::Vec2 at = floor[static_cast<size_t>(i) * floor.size() / kExtraEnemies];
      g.rt.Instantiate(kKinds[i % 6], {at.x, at.y, 0});
    }
    g.Frames(30);
    bodies = g.physics->world().GetBodyCount();
    auto t0 = bench::Clock::now();
    g.Frames(frames);
    ms = bench::MillisecondsSince(t0) / frames;
  }
  std::filesystem::remove_all(dir);
  return ms;
}

double BareFrameMs(int frames, int bodies) {
  b2World world({0, 0});
  struct Agent {
    b2Body* body;
    float timer;
    b2Vec2 target;
  };
  std::vector<Agent> agents;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  constexpr float kArena = 60;
  for (int i = 0; i < bodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {next() * kArena, next() * kArena};
    def.fixedRotation = true;
    def.linearDamping = 6;
    b2Body* b = world.CreateBody(&def);
    b2CircleShape c;
    c.m_radius = 0.25f;
    b->CreateFixture(&c, 1);
    agents.push_back({b, next() * 3, {next() * kArena, next() * kArena}});
  }
  auto frame = [&] {
    const float dt = 1.f / 60;
    for (Agent& a : agents) {
      a.timer -= dt;
      if (a.timer <= 0) {
        a.timer = 2 + next();
        a.target = {next() * kArena, next() * kArena};
      }
      b2Vec2 to = a.target - a.body->GetPosition();
      float len = to.Length();
      a.body->SetLinearVelocity(len > 1e-3f ? (2.6f / len) * to : b2Vec2{0, 0});
    }
    world.Step(dt, 8, 3);
  };
  for (int i = 0; i < 30; ++i) frame();
  auto t0 = bench::Clock::now();
  for (int i = 0; i < frames; ++i) frame();
  return bench::MillisecondsSince(t0) / frames;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  int bodies = 0;
  double crowd = CrowdFrameMs(frames, bodies);
  double bare = BareFrameMs(frames, bodies);
  std::printf("Level05 + %d enemies: %.3f ms/frame over %d frames (%d bodies)\n", kExtraEnemies, crowd, frames, bodies);
  std::printf("bare Box2D, %d bodies, flat updates: %.3f ms/frame\n", bodies, bare);
  std::printf("ratio crowd/bare: %.2f\n", crowd / bare);
  return 0;
}
