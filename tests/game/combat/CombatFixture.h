#pragma once
// A runtime at a fixed step with the project's physics, a template loader for projectile and
// effect kinds built in code, damage receivers that count what reaches them, and a camera
// shaker that counts shakes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/BasicProjectileController.h"
#include "game/combat/CombatServices.h"
#include "game/combat/DamageContracts.h"
#include "support/ProjectPhysics.h"

namespace combat_test {

using namespace engine;
using namespace game;
using namespace game::CombatSystem2D;

class Target : public Component, public IDamageReporter {
  ENGINE_CLASS(Target)
 public:
  std::vector<int> hits;
  int deaths = 0;
  void TakeDamage(int d) override { hits.push_back(d); }
  void TakeDamage(int d, Vec2) override { hits.push_back(d); }
  void Die() override { ++deaths; }
};

class ShakeCounter : public Component, public ICameraShaker {
  ENGINE_CLASS(ShakeCounter)
 public:
  int smooth = 0, medium = 0, heavy = 0;
  void ShakeVerticalCameraSmooth() override { ++smooth; }
  void ShakeVerticalCameraMedium() override { ++medium; }
  void ShakeVerticalCameraHeavy() override { ++heavy; }
};

// The project's layers without gravity: shots fly straight.
inline PhysicsSettings ProjectPhysicsWithoutGravity() {
  PhysicsSettings s = test_support::ProjectPhysics();
  s.gravity = {0, 0};
  return s;
}

class CombatTest : public ::testing::Test {
 protected:
  using Builder = std::function<void(GameObject*)>;

  CombatTest() {
    rt.fixedStepMode = true;
    rt.CreateScene("Combat");
    rt.SetTemplateInstantiator([this](const std::string& path, Transform* parent, std::string* error) -> GameObject* {
      auto it = builders.find(path);
      if (it == builders.end()) {
        *error = "no template " + path;
        return nullptr;
      }
      GameObject* go = rt.CreateDormant(path, parent, rt.activeScene());
      it->second(go);
      spawned[path].emplace_back(go);
      return go;
    });
    // A plain trigger bullet on the hero's projectile layer.
    builders["Bullet"] = [](GameObject* go) {
      go->SetLayer(L("Projectile"));
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->gravityScale = 0;
      rb->freezeRotation = true;
      auto* c = go->AddComponent<CircleCollider2D>();
      c->radius = 0.1f;
      c->isTrigger = true;
      go->AddComponent<BasicProjectileController>();
    };
  }
  ~CombatTest() override {
    // Objects go while physics still exists: a collider switched off keeps a pointer to the
    // physics service that the service does not clear when it goes first.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : rt.AllObjects())
      if (!go->transform().parent()) roots.emplace_back(go);
    for (auto& r : roots)
      if (r) rt.DestroyImmediate(r.Get());
    CombatServices::SetHeroLookup(nullptr);
    Layers::Reset();
  }

  static int L(const char* name) { return Layers::NameToLayer(name); }
  static LayerMask M(std::initializer_list<std::string_view> names) { return LayerMask{Layers::GetMask(names)}; }

  // A static box that counts the damage it takes.
  Target* StaticTarget(const char* name, Vec2 pos, const char* tag, const char* layer = "Default",
                       Vec2 size = {1, 1}) {
    GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition(pos);
    go->tag = tag;
    go->SetLayer(L(layer));
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->Refresh();
    return go->AddComponent<Target>();
  }

  // Live (not destroyed) instances of a template.
  std::vector<GameObject*> Live(const std::string& path) {
    std::vector<GameObject*> out;
    for (auto& r : spawned[path])
      if (r && !r->isPendingDestroy()) out.push_back(r.Get());
    return out;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }
  // Steps until game time reaches t (within half a step).
  void RunUntil(double t) {
    while (rt.time.time + rt.time.fixedDeltaTime * 0.5 < t) rt.StepFixed();
  }

  Runtime rt;
  PhysicsSystem physics{rt, ProjectPhysicsWithoutGravity()};
  std::map<std::string, Builder> builders;
  std::map<std::string, std::vector<Ref<GameObject>>> spawned;
};

}  // namespace combat_test
