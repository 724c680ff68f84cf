// The crowded level: Level05 with 300 extra enemies of the six kinds, stepped headless as the
// game runs, against a bare Box2D world with the same number of bodies and a flat per-body
// update (a timer, a target, steering). Two layouts: the enemies spread over the level's free
// floor, and packed on the free floor nearest the hero, all awake and pressing in. Prints, per
// layout, both frame times, what each world holds, and the ratio;
// `stress_bench [frames] [spread|packed]` (both layouts when none is named).
#include <box2d/box2d.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BenchGame.h"
#include "engine/physics/NavigationGrid.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/player/PlayerController.h"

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

enum class Layout { Spread, Packed };

// Where the extra enemies go: evenly through the floor's cells, or the cells nearest the hero
// (the hero's own cell left free).
std::vector<engine::Vec2> Places(Layout layout, std::vector<engine::Vec2> floor, engine::Vec2 hero) {
  std::vector<engine::Vec2> at;
  if (layout == Layout::Spread) {
    for (int i = 0; i < kExtraEnemies; ++i) at.push_back(floor[static_cast<size_t>(i) * floor.size() / kExtraEnemies]);
    return at;
  }
  std::stable_sort(floor.begin(), floor.end(), [hero](engine::Vec2 a, engine::Vec2 b) {
    return (a - hero).SqrLength() < (b - hero).SqrLength();
  });
  for (engine::Vec2 c : floor) {
    if ((c - hero).SqrLength() < 0.25f) continue;
    at.push_back(c);
    if (at.size() == static_cast<size_t>(kExtraEnemies)) break;
  }
  return at;
}

// What a world holds, printed beside each time so that a reader can see both sides carry
// the same bodies.
struct Census {
  int bodies = 0, dynamic = 0, awake = 0, fixtures = 0;
  int enemiesAwake = -1;  // the game's own count of awake enemies; none for the bare world
};

Census Count(const b2World& world) {
  Census c;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    ++c.bodies;
    if (b->GetType() == b2_dynamicBody) ++c.dynamic;
    if (b->GetType() != b2_staticBody && b->IsAwake()) ++c.awake;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++c.fixtures;
  }
  return c;
}

class Crowd {
 public:
  explicit Crowd(Layout layout) : _dir(std::filesystem::temp_directory_path() / ("stress_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dir);
    _game = std::make_unique<bench::BenchGame>(_dir.string());
    if (!_game->Load("Level05")) {
      std::fprintf(stderr, "stress_bench: Level05 did not load\n");
      std::exit(1);
    }
    // The enemies round the hero kill him within a few hundred frames, and a level in game over
    // idles every enemy: the hero is kept alive (hits still land) so that the crowd is timed at
    // play.
    game::GameManager::instance()->godMode = true;
    _game->Frames(2);
    std::vector<engine::Vec2> floor = FreeFloor();
    if (floor.empty()) {
      std::fprintf(stderr, "stress_bench: Level05 has no navigation surface\n");
      std::exit(1);
    }
    const game::PlayerController* hero = game::PlayerController::instance();
    if (!hero) {
      std::fprintf(stderr, "stress_bench: Level05 has no hero\n");
      std::exit(1);
    }
    std::vector<engine::Vec2> at = Places(layout, std::move(floor), hero->transform().position().xy());
    for (size_t i = 0; i < at.size(); ++i) {
      auto* enemy = _game->rt.Instantiate(kKinds[i % 6], {at[i].x, at[i].y, 0});
      // Packed round the hero, every one of them is in the fight, also those the camera does
      // not frame.
      if (layout == Layout::Packed && enemy)
        if (auto* behaviour = enemy->GetComponent<game::EnemyBehaviour>()) {
          behaviour->enemySleepMode = game::EnemySleepMode::NeverSleep;
          behaviour->ForceAwakeEnemy();
        }
    }
    _game->Frames(30);
  }
  ~Crowd() {
    _game.reset();
    std::filesystem::remove_all(_dir);
  }
  void Frames(int n) { _game->Frames(n); }
  const b2World& world() { return _game->physics->world(); }
  int EnemiesAwake() {
    int n = 0;
    for (game::EnemyBehaviour* e : _game->rt.FindObjectsOfType<game::EnemyBehaviour>()) n += e->enemyIsAwake;
    return n;
  }

 private:
  std::filesystem::path _dir;
  std::unique_ptr<bench::BenchGame> _game;
};

// Every body dynamic and steered every frame towards a target redrawn on a timer.
class Bare {
 public:
  explicit Bare(int bodies) : _world({0, 0}) {
    constexpr float kArena = 60;
    for (int i = 0; i < bodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = {_Next() * kArena, _Next() * kArena};
      def.fixedRotation = true;
      def.linearDamping = 6;
      b2Body* b = _world.CreateBody(&def);
      b2CircleShape c;
      c.m_radius = 0.25f;
      b->CreateFixture(&c, 1);
      _agents.push_back({b, _Next() * 3, {_Next() * kArena, _Next() * kArena}});
    }
    Frames(30);
  }
  void Frames(int n) {
    constexpr float kArena = 60, dt = 1.f / 60;
    for (int i = 0; i < n; ++i) {
      for (Agent& a : _agents) {
        a.timer -= dt;
        if (a.timer <= 0) {
          a.timer = 2 + _Next();
          a.target = {_Next() * kArena, _Next() * kArena};
        }
        b2Vec2 to = a.target - a.body->GetPosition();
        float len = to.Length();
        a.body->SetLinearVelocity(len > 1e-3f ? (2.6f / len) * to : b2Vec2{0, 0});
      }
      _world.Step(dt, 8, 3);
    }
  }
  const b2World& world() const { return _world; }

 private:
  struct Agent {
    b2Body* body;
    float timer;
    b2Vec2 target;
  };
  float _Next() {
    _seed = _seed * 1664525u + 1013904223u;
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
  }
  b2World _world;
  std::vector<Agent> _agents;
  uint32_t _seed = 12345;
};

// Times one layout against a bare world of its body count and prints the three lines.
void Run(Layout layout, int frames) {
  Crowd crowd(layout);
  Bare bare(Count(crowd.world()).bodies);
  // The two take turns in short rounds, so that whatever else runs on the machine weighs on
  // both alike; the median of the rounds' own ratios is printed too, as the figure a burst of
  // load on the machine moves least.
  constexpr int kRounds = 40;
  double crowdMs = 0, bareMs = 0;
  std::vector<double> ratios;
  Census crowdSeen, bareSeen;
  crowdSeen.enemiesAwake = 0;
  for (int r = 0; r < kRounds; ++r) {
    const int n = frames / kRounds + (r < frames % kRounds ? 1 : 0);
    if (n == 0) continue;
    auto t0 = bench::Clock::now();
    crowd.Frames(n);
    const double c = bench::MillisecondsSince(t0);
    t0 = bench::Clock::now();
    bare.Frames(n);
    const double b = bench::MillisecondsSince(t0);
    crowdMs += c;
    bareMs += b;
    ratios.push_back(c / b);
    Census cc = Count(crowd.world()), bc = Count(bare.world());
    crowdSeen = {cc.bodies, cc.dynamic, crowdSeen.awake + cc.awake, cc.fixtures,
                 crowdSeen.enemiesAwake + crowd.EnemiesAwake()};
    bareSeen = {bc.bodies, bc.dynamic, bareSeen.awake + bc.awake, bc.fixtures};
  }
  crowdMs /= frames;
  bareMs /= frames;
  const int rounds = std::min(kRounds, frames);
  auto describe = [rounds](const Census& c) {
    std::string s = std::to_string(c.bodies) + " bodies, " + std::to_string(c.dynamic) + " dynamic, " +
                    std::to_string(c.awake / rounds) + " awake, " + std::to_string(c.fixtures) + " fixtures";
    if (c.enemiesAwake >= 0) s += ", " + std::to_string(c.enemiesAwake / rounds) + " enemies awake";
    return s;
  };
  std::sort(ratios.begin(), ratios.end());
  const char* name = layout == Layout::Spread ? "spread" : "packed";
  std::printf("Level05 + %d enemies %s: %.3f ms/frame over %d frames (%s)\n", kExtraEnemies, name, crowdMs, frames,
              describe(crowdSeen).c_str());
  std::printf("bare Box2D, flat updates: %.3f ms/frame (%s)\n", bareMs, describe(bareSeen).c_str());
  std::printf("ratio %s/bare: %.2f (median of %zu rounds: %.2f)\n", name, crowdMs / bareMs, ratios.size(),
              ratios[ratios.size() / 2]);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  const std::string_view only = argc > 2 ? argv[2] : "";
  if (!only.empty() && only != "spread" && only != "packed") {
    std::fprintf(stderr, "stress_bench: layout '%s' is neither spread nor packed\n", argv[2]);
    return 2;
  }
  if (only != "packed") Run(Layout::Spread, frames);
  if (only != "spread") Run(Layout::Packed, frames);
  return 0;
}
