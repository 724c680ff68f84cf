#pragma once
// A fixed-step world for the ground states: the shared game test world (real Box2D with the
// project's layers, the game's content: templates, maps) with a seed, and a game manager in play
// and a hero made once the scene is there. Small worlds are made in code (floor triggers, walls,
// probes); the arena map adds a wall to walk round.
#include <gtest/gtest.h>
#include "support/Paths.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/player/LayerChecker.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace ground_test {

using namespace engine;
using namespace game;

inline std::string FixtureMap(const std::string& file) { return test_support::FixturesDir() + "/maps/" + file; }

// Counts the behaviour's hooks, which the ground states call at ledges and walls.
class HookCountingController : public EnemyController {
  ENGINE_CLASS(HookCountingController)
 public:
  int falls = 0;
  int blocks = 0;
  void OnIsGoingToFall() override { ++falls; }
  void OnWayIsBlocked() override { ++blocks; }
};

struct GroundFixture : ::testing::Test, test_support::GameTestWorld {
  static constexpr uint64_t kSeed = 20261223;
  PlayerController* hero = nullptr;

  GroundFixture() : GameTestWorld({.seed = kSeed, .gameManager = false}) {}

  // The arena (or any fixture map) first, then the manager and the hero into it.
  void LoadMap(const std::string& file) {
    std::string error;
    ASSERT_TRUE(rt.LoadScene(FixtureMap(file), &error)) << error;
  }

  // A game manager in play and a bystander hero (no controls) with a body on the Player layer.
  void MakeWorld(Vec2 heroAt) {
    MakeGameManager();

    GameObject* h = rt.CreateObject("Hero");
    h->tag = "Player";
    h->SetLayer(Layers::NameToLayer("Player"));
    h->transform().SetPosition({heroAt.x, heroAt.y, 0});
    h->SetActive(false);
    h->AddComponent<CircleCollider2D>()->radius = 0.2f;
    hero = h->AddComponent<PlayerController>();
    h->SetActive(true);
    hero->positionated = false;
  }
  void MoveHero(Vec2 at) { hero->transform().SetPosition({at.x, at.y, 0}); }

  GameObject* Box(const std::string& name, const char* layer, Vec2 min, Vec2 max, bool trigger) {
    GameObject* go = rt.CreateObject(name);
    go->SetLayer(Layers::NameToLayer(layer));
    go->transform().SetPosition((min + max) * 0.5f);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = max - min;
    box->isTrigger = trigger;
    return go;
  }
  GameObject* Wall(Vec2 min, Vec2 max) { return Box("Wall", "Wall", min, max, false); }

  // A circle probe on a child of `owner`; it turns with its owner's facing.
  LayerChecker* Probe(GameObject* owner, const std::string& name, Vec2 local, const char* layer, float radius) {
    GameObject* go = rt.CreateObject(name, &owner->transform());
    go->transform().SetLocalPosition({local.x, local.y, 0});
    auto* p = go->AddComponent<LayerChecker>();
    p->layerCheckerType = LayerCheckerType::Circle;
    p->targetLayerMask.value = Layers::GetMask({layer});
    p->distance = radius;
    return p;
  }

  // An inactive enemy body: add states, then Enemy<T>() configures and activates it.
  GameObject* Body(const std::string& name, Vec2 at, bool rigid) {
    GameObject* go = rt.CreateObject(name);
    go->SetLayer(Layers::NameToLayer("Enemy"));
    go->transform().SetPosition({at.x, at.y, 0});
    go->SetActive(false);
    if (rigid) {
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->gravityScale = 0;
      rb->freezeRotation = true;
    }
    go->AddComponent<CircleCollider2D>()->radius = 0.25f;
    return go;
  }
  template <class T = EnemyController, class F>
  T* Enemy(GameObject* go, F configure) {
    T* e = go->AddComponent<T>();
    e->enemyAwakeMode = EnemyAwakeMode::AlwaysAwake;
    e->enemySleepMode = EnemySleepMode::NeverSleep;
    configure(*e);
    go->SetActive(true);
    return e;
  }
  template <class T = EnemyController>
  T* Enemy(GameObject* go) {
    return Enemy<T>(go, [](T&) {});
  }

  // Steps until `done` or `s` seconds have passed; true when done.
  template <class F>
  bool StepUntil(F done, float s) {
    const int frames = static_cast<int>(std::lround(s / rt.time.fixedDeltaTime));
    for (int i = 0; i < frames; ++i) {
      rt.StepFixed();
      if (done()) return true;
    }
    return false;
  }
};

inline Vec2 At(const GameObject* go) { return go->transform().position().xy(); }
inline Vec2 At(const Component* c) { return c->transform().position().xy(); }

}  // namespace ground_test
