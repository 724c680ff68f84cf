#pragma once
// The attack states' test world: the shared game test world (the game's content and physics,
// a game manager in play, a HUD stand-in with hearts) with a seeded generator, the real hero
// on a floor, and small enemies assembled in code from the states under test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/player/LayerChecker.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace attacks_test {

using namespace engine;
using namespace game;

// A ranged weapon that only writes down when it is driven.
class RecordingWeapon : public CombatSystem2D::CombatGameObject {
  ENGINE_CLASS(RecordingWeapon)
 public:
  std::vector<double> attacks, stops;
  void Initialize(IDamageReporter*, GameObject*) override {}
  void Attack() override { attacks.push_back(runtime().time.time); }
  void StopAttack() override { stops.push_back(runtime().time.time); }
  void StopAttack(float) override { StopAttack(); }
  void ForceDisable() override {}

 private:
  Runtime& runtime() { return gameObject()->runtime(); }
};

// Counts what a melee weapon tells its listener: one call per qualifying contact.
class HitListener : public Component, public IDamageReporter {
  ENGINE_CLASS(HitListener)
 public:
  int hits = 0;
  void TakeDamage(int) override { ++hits; }
  void TakeDamage(int, Vec2) override { ++hits; }
  void Die() override {}
};

// A world that keeps its manager and HUD stand-in across loads: scene tests load a map over
// the first scene.
struct AttackWorld : test_support::GameTestWorld {
  explicit AttackWorld(uint64_t seed = 11) : GameTestWorld({.seed = seed, .standInHud = true}) {
    rt.DontDestroyOnLoad(hud->gameObject());
    rt.DontDestroyOnLoad(gm->gameObject());
  }
  ~AttackWorld() { PlayerController::SetCurrentPortalLookup(nullptr); }

  // Steps until `done` holds, for at most `limit` seconds; false when it never did.
  template <class F>
  bool StepUntil(F done, float limit = 3) {
    const double end = rt.time.time + limit;
    while (!done()) {
      if (rt.time.time > end) return false;
      rt.StepFixed();
    }
    return true;
  }

  // An inactive enemy body on the enemy layer: a top-down rigid body and a round collider.
  GameObject* Body(const std::string& name, Vec2 at, bool rigidBody = true) {
    GameObject* go = rt.CreateObject(name);
    go->SetActive(false);
    go->SetLayer(Layers::NameToLayer("Enemy"));
    go->transform().SetPosition(at);
    if (rigidBody) {
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->gravityScale = 0;
      rb->freezeRotation = true;
    }
    go->AddComponent<CircleCollider2D>()->radius = 0.3f;
    return go;
  }

  // A probe on a child of `owner`, looking for `layer` within `radius`.
  LayerChecker* Probe(GameObject* owner, const char* layer, float radius) {
    GameObject* go = rt.CreateObject("Probe", &owner->transform());
    auto* probe = go->AddComponent<LayerChecker>();
    probe->layerCheckerType = LayerCheckerType::Circle;
    probe->targetLayerMask.value = Layers::GetMask({layer});
    probe->distance = radius;
    return probe;
  }

  // A hit box in front of `owner` that hurts the "Player" on every contact of a swing. It sits
  // on the enemy layer: the weapon layer is the hero's sword's and ignores the hero.
  CombatSystem2D::CombatMeeleGameObject* Weapon(GameObject* owner, HitListener** listener = nullptr) {
    GameObject* go = rt.CreateObject("Weapon", &owner->transform());
    go->SetLayer(Layers::NameToLayer("Enemy"));
    go->transform().SetLocalPosition({0.4f, 0, 0});
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {0.8f, 0.8f};
    box->isTrigger = true;
    auto* weapon = go->AddComponent<CombatSystem2D::CombatMeeleGameObject>();
    weapon->targetTags = CombatSystem2D::TagList{{"Player"}};
    weapon->forceEnableForever = true;
    if (listener) {
      *listener = go->AddComponent<HitListener>();
      weapon->combatGameObject = *listener;
    }
    return weapon;
  }

  // Activates the body with an ordinary controller that wakes at once.
  EnemyController* Enemy(GameObject* go) {
    auto* e = go->AddComponent<EnemyController>();
    e->enemyAwakeMode = EnemyAwakeMode::AlwaysAwake;
    go->SetActive(true);
    return e;
  }
};

struct AttackTest : ::testing::Test {
  AttackWorld world;
  Runtime& rt = world.rt;
};

}  // namespace attacks_test
