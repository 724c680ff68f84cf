// 500 live bullets in flight against targets they pass ("InactiveEnemy") and walls: the cost
// of a whole frame with the projectile components beside a bare physics step of the same
// bodies (no components beyond body and collider).
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/BasicProjectileController.h"

namespace {

using namespace engine;
using namespace game::CombatSystem2D;

constexpr int kProjectiles = 500;

engine::PhysicsSettings Settings() {
  PhysicsSettings s;
  std::string error;
  PhysicsSettings::Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", s, &error);
  s.gravity = {0, 0};
  return s;
}

struct World {
  Runtime rt;
  PhysicsSystem physics{rt, Settings()};
  std::vector<Ref<GameObject>> all;

  explicit World(bool withProjectiles) {
    rt.fixedStepMode = true;
    rt.CreateScene("Bench");
    // A row of sleeping enemies the bullets fly through, far enough to keep them busy.
    for (int i = 0; i < 20; ++i) {
      GameObject* e = rt.CreateObject("sleeper");
      e->tag = "InactiveEnemy";
      e->SetLayer(Layers::NameToLayer("Enemy"));
      e->transform().SetPosition(Vec2{10.f + static_cast<float>(i) * 4.f, 0});
      auto* c = e->AddComponent<BoxCollider2D>();
      c->size = {1, 60};
      all.emplace_back(e);
    }
    for (int i = 0; i < kProjectiles; ++i) {
      // Built dormant and then awakened, as a template instance is.
      GameObject* go = rt.CreateDormant("bullet", nullptr, rt.activeScene());
      go->SetLayer(Layers::NameToLayer("Projectile"));
      go->transform().SetPosition(Vec2{0, static_cast<float>(i % 50) - 25.f + 0.01f * static_cast<float>(i / 50)});
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->gravityScale = 0;
      rb->freezeRotation = true;
      auto* c = go->AddComponent<CircleCollider2D>();
      c->radius = 0.1f;
      c->isTrigger = true;
      Vec2 v{8.f + static_cast<float>(i % 7), 0};
      if (withProjectiles) {
        auto* p = go->AddComponent<BasicProjectileController>();
        p->autoDesactivationDelay = 0;  // live for the whole run
        p->InitializeComponent(TagList{"Enemy"}, {}, 1);
      }
      rt.Awaken(go);
      if (auto* p = go->GetComponent<BasicProjectileController>())
        p->Shoot(v);
      else
        rb->SetVelocity(v);
      all.emplace_back(go);
    }
    rt.StepFixed();
  }
  // Sends bullets that left the lane back to its start, so the load stays the same.
  void Recycle() {
    for (auto& r : all)
      if (GameObject* g = r.Get(); g && g->transform().position().x > 90) g->transform().SetPosition(Vec2{0, g->transform().position().y});
  }
};

void BM_ProjectileFrame(benchmark::State& state) {
  World w(true);
  int frames = 0;
  for (auto _ : state) {
    w.rt.StepFixed();
    if (++frames % 60 == 0) {
      state.PauseTiming();
      w.Recycle();
      state.ResumeTiming();
    }
  }
  int live = 0;
  for (auto& r : w.all) live += r && r->GetComponent<BasicProjectileController>() ? 1 : 0;
  state.counters["live"] = live;
}
BENCHMARK(BM_ProjectileFrame)->Unit(benchmark::kMicrosecond);

void BM_BarePhysicsStep(benchmark::State& state) {
  World w(false);
  int frames = 0;
  for (auto _ : state) {
    w.physics.PhysicsStep(w.rt.time.fixedDeltaTime);
    w.physics.AfterPhysicsStep();
    if (++frames % 60 == 0) {
      state.PauseTiming();
      w.Recycle();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BarePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BareFrame(benchmark::State& state) {
  World w(false);
  int frames = 0;
  for (auto _ : state) {
    w.rt.StepFixed();
    if (++frames % 60 == 0) {
      state.PauseTiming();
      w.Recycle();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
