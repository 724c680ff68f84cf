#pragma once
// The attack states' test world: a fixed-step runtime with the game's content and physics, a
// seeded generator, a game manager in play, a HUD stand-in with hearts, the real hero on a
// floor, and small enemies assembled in code from the states under test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/LayerChecker.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUD.h"

namespace attacks_test {

using namespace engine;
using namespace game;

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "attacktest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
  }
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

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

inline PhysicsSettings ProjectPhysics() {
  PhysicsSettings s;
  std::string error;
  EXPECT_TRUE(PhysicsSettings::Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", s, &error)) << error;
  return s;
}

struct AttackWorld {
  DataFolder data;
  Runtime rt;
  PhysicsSystem physics{rt, ProjectPhysics()};
  Input input{rt};
  GameManager* gm = nullptr;
  HUD* hud = nullptr;

  explicit AttackWorld(uint64_t seed = 11) {
    rt.fixedStepMode = true;
    rt.random.Seed(seed);
    input.pollEvents = false;
    Content::SetRoot(GAME_CONTENT_DIR);
    Content::Install(rt);
    Platform::SetPersistentDataPath(data.path());
    Advertising::SetCurrent(std::make_unique<LoggingAdvertising>());
    SaveSystem::currentSlot = SlotId::Slot0;
    GameManager::deadEnemies.clear();
    rt.CreateScene("Level01");

    // Before the game manager, whose creation would otherwise build the real HUD.
    GameObject* hudObject = rt.CreateObject("HUD");
    hudObject->SetActive(false);
    hud = hudObject->AddComponent<HUD>();
    for (int i = 0; i < 6; ++i) hud->hearts.emplace_back(rt.CreateObject("Heart" + std::to_string(i), &hudObject->transform()));
    hudObject->SetActive(true);
    rt.DontDestroyOnLoad(hudObject);

    GameObject* manager = rt.CreateObject("GameManager");
    manager->SetActive(false);
    gm = manager->AddComponent<GameManager>();
    gm->getRuntimePlatform = false;
    manager->SetActive(true);
    gm->gameState = GameState::InGame;
    rt.DontDestroyOnLoad(manager);  // scene tests load a map over the first scene
  }
  ~AttackWorld() {
    // Objects go while physics still exists: a switched-off collider keeps a pointer to the
    // physics service, which does not clear it when it goes first.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : rt.AllObjects())
      if (!go->transform().parent()) roots.emplace_back(go);
    for (auto& r : roots)
      if (r) rt.DestroyImmediate(r.Get());
    PlayerController::SetCurrentPortalLookup(nullptr);
    Platform::SetPersistentDataPath("");
  }

  void Seconds(float s) {
    const int frames = static_cast<int>(std::lround(s / rt.time.fixedDeltaTime));
    for (int i = 0; i < frames; ++i) rt.StepFixed();
  }
  // Steps until the game time reaches t (seconds since the runtime began).
  void Until(double t) {
    while (rt.time.time + 1e-6 < t) rt.StepFixed();
  }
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

  GameObject* Floor(Vec2 min, Vec2 max) {
    GameObject* go = rt.CreateObject("Floor");
    go->tag = "Ground";
    go->SetLayer(Layers::NameToLayer("Ground"));
    go->transform().SetPosition((min + max) * 0.5f);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = max - min;
    box->isTrigger = true;
    return go;
  }

  // The real hero, standing still (no controls are pressed).
  PlayerController* Hero(Vec2 at) {
    GameObject* go = rt.Instantiate("Characters/Hero", {at.x, at.y, 0});
    EXPECT_NE(go, nullptr);
    return go ? go->GetComponent<PlayerController>() : nullptr;
  }

  // Live objects with this name (template instances are named after their template).
  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* go : rt.AllObjects())
      if (go->name == name && !go->isPendingDestroy()) out.push_back(go);
    return out;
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
