// 500 moving bodies and 200 probe queries per frame through the engine, against a bare
// Box2D world stepping the same 500 bodies. Allocations are counted with a replaced
// operator new; the query phase must make none.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
// Initialized at compile time, so allocations made by static objects before main are counted
// without trouble. Relaxed order is enough, as only the total matters.
std::atomic<long long> g_allocations{0};
}  // namespace

// Replaces the operator for the whole program, and the default array form passes through it too.
// Memory taken directly from malloc is not counted.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both forms are replaced along with new, so that memory from malloc goes back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr int kBodies = 500;
constexpr int kQueries = 200;
constexpr float kArena = 40;

// Positions and velocities shared by both worlds, from a fixed seed.
struct Start {
  std::array<b2Vec2, kBodies> pos, vel;
  Start() {
    uint32_t s = 12345;
    auto next = [&s] {
      // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
      // platform.
      s = s * 1664525u + 1013904223u;
      // Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24: the result is
      // at least 0 and below 1.
      return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kBodies; ++i) {
      // Centres fall between 1 and 39 in an arena of 40, so circles of radius 0.4 start clear of
      // the walls. Braces evaluate left to right, so x takes the first number and y the second.
      pos[static_cast<size_t>(i)] = {1 + next() * (kArena - 2), 1 + next() * (kArena - 2)};
      vel[static_cast<size_t>(i)] = {next() * 6 - 3, next() * 6 - 3};
    }
  }
};
const Start kStart;

void Walls(b2World& world) {
  b2BodyDef def;
  b2Body* b = world.CreateBody(&def);
  b2PolygonShape s;
  // SetAsBox takes half sizes: 20 and 0.5 make a 40 by 1 box, and its centre at y = -0.5 puts the
  // top edge on y = 0. The fixture copies the shape, so `s` can be reused for the next wall.
  s.SetAsBox(kArena / 2, 0.5f, {kArena / 2, -0.5f}, 0);
  b->CreateFixture(&s, 0);
  s.SetAsBox(kArena / 2, 0.5f, {kArena / 2, kArena + 0.5f}, 0);
  b->CreateFixture(&s, 0);
  s.SetAsBox(0.5f, kArena / 2, {-0.5f, kArena / 2}, 0);
  b->CreateFixture(&s, 0);
  s.SetAsBox(0.5f, kArena / 2, {kArena + 0.5f, kArena / 2}, 0);
  b->CreateFixture(&s, 0);
}

// The baseline: the same starts, radius, zero gravity and locked rotation as the engine's bodies,
// but with no game objects or queries on top.
void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, 0});
  Walls(world);
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = kStart.pos[static_cast<size_t>(i)];
    def.linearVelocity = kStart.vel[static_cast<size_t>(i)];
    def.fixedRotation = true;
    b2Body* b = world.CreateBody(&def);
    b2CircleShape c;
    c.m_radius = 0.4f;
    b->CreateFixture(&c, 1);
  }
  for (auto _ : state) world.Step(1.f / 60.f, 8, 3);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithQueries(benchmark::State& state) {
  Runtime rt;
  rt.fixedStepMode = true;
  PhysicsSystem physics(rt);
  int enemy = Layers::NameToLayer("Enemy"), wall = Layers::NameToLayer("Wall");
  // Centre and full size here, against half sizes in Walls: {40, 1} is the same floor as
  // SetAsBox(20, 0.5).
  const std::array<std::pair<Vec2, Vec2>, 4> walls = {{{{kArena / 2, -0.5f}, {kArena, 1}},
                                                       {{kArena / 2, kArena + 0.5f}, {kArena, 1}},
                                                       {{-0.5f, kArena / 2}, {1, kArena}},
                                                       {{kArena + 0.5f, kArena / 2}, {1, kArena}}}};
  for (auto& [center, size] : walls) {
    GameObject* go = rt.CreateObject("Wall");
    go->SetLayer(wall);
    go->transform().SetPosition(center);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    box->Refresh();
  }
  for (int i = 0; i < kBodies; ++i) {
    GameObject* go = rt.CreateObject("Body");
    // Every fifth body goes on the wall layer: 100 there and 400 on the enemy layer. The query
    // mask covers both, so either kind can be hit.
    go->SetLayer(i % 5 == 0 ? wall : enemy);
    go->transform().SetPosition({kStart.pos[static_cast<size_t>(i)].x, kStart.pos[static_cast<size_t>(i)].y});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->freezeRotation = true;
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = 0.4f;
    c->Refresh();
    rb->SetVelocity({kStart.vel[static_cast<size_t>(i)].x, kStart.vel[static_cast<size_t>(i)].y});
  }
  uint32_t mask = Layers::GetMask({"Enemy", "Wall"});
  long long queryAllocations = 0, frameAllocations = 0, hits = 0;
  // Made once outside the loop and lent to OverlapCircleAll, so the queries need no list of their
  // own.
  std::array<Collider2D*, 8> buffer{};
  for (auto _ : state) {
    // Three readings split a frame's allocations: the first to the second is the step, the second
    // to the third the queries.
    long long before = g_allocations.load();
    rt.StepFixed();
    long long mid = g_allocations.load();
    for (int q = 0; q < kQueries; ++q) {
      // Spreads the queries over a grid of 20 columns and 10 rows, x from 0.5 to 38.5 and y from
      // 0.5 to 36.5. Query 45 sits in column 5, row 2, at (10.5, 8.5), and 45 % 4 = 1 makes it an
      // OverlapCircle. Each of the four kinds gets 50 queries.
      float x = static_cast<float>(q % 20) * 2 + 0.5f, y = static_cast<float>(q / 20) * 4 + 0.5f;
      switch (q % 4) {
        // Adding up the results gives them a use, so the calls cannot be dropped as dead code. The
        // first three kinds add 0 or 1, the last its number of hits.
        case 0: hits += static_cast<bool>(Physics2D::Raycast({x, y}, {1, 0.3f}, 3, mask)); break;
        case 1: hits += Physics2D::OverlapCircle({x, y}, 0.5f, mask) != nullptr; break;
        case 2: hits += Physics2D::OverlapBox({x, y}, {1, 0.5f}, 0, mask) != nullptr; break;
        default: hits += Physics2D::OverlapCircleAll({x, y}, 1.5f, buffer, mask); break;
      }
    }
    long long after = g_allocations.load();
    queryAllocations += after - mid;
    frameAllocations += mid - before;
  }
  // kAvgIterations divides the total by the iterations, so 0 here means that no timed frame
  // allocated through operator new while querying.
  state.counters["query_allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(queryAllocations), benchmark::Counter::kAvgIterations);
  state.counters["step_allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
  state.counters["hits_per_frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrameWithQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
