#pragma once
// A fixed-step world for the ground states: real Box2D with the project's layers, the game's
// content (templates, maps), a game manager in play and a hero. Small worlds are made in code
// (floor triggers, walls, probes); the arena map adds a wall to walk round.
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
#include "engine/physics/NavMeshAgent2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/LayerChecker.h"
#include "game/player/PlayerController.h"

namespace ground_test {

using namespace engine;
using namespace game;

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "groundtest-XXXXXX").string();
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

inline PhysicsSettings ProjectPhysics() {
  PhysicsSettings s;
  std::string error;
  EXPECT_TRUE(PhysicsSettings::Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", s, &error)) << error;
  return s;
}

inline std::string FixtureMap(const std::string& file) { return std::string(GAME_TEST_FIXTURES) + "/maps/" + file; }

// Counts the behaviour's hooks, which the ground states call at ledges and walls.
class HookCountingController : public EnemyController {
  ENGINE_CLASS(HookCountingController)
 public:
  int falls = 0;
  int blocks = 0;
  void OnIsGoingToFall() override { ++falls; }
  void OnWayIsBlocked() override { ++blocks; }
};

struct GroundFixture : ::testing::Test {
  static constexpr uint64_t kSeed = 20261223;
  DataFolder data;
  Runtime rt;
  PhysicsSystem physics{rt, ProjectPhysics()};
  Input input{rt};
  GameManager* gm = nullptr;
  PlayerController* hero = nullptr;

  GroundFixture() {
    rt.fixedStepMode = true;
    rt.random.Seed(kSeed);
    input.pollEvents = false;
    Content::SetRoot(GAME_CONTENT_DIR);
    Content::Install(rt);
    Platform::SetPersistentDataPath(data.path());
    Advertising::SetCurrent(std::make_unique<LoggingAdvertising>());
    SaveSystem::currentSlot = SlotId::Slot0;
    GameManager::deadEnemies.clear();
    rt.CreateScene("Level01");
  }
  ~GroundFixture() override {
    // Objects go while physics still exists.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : rt.AllObjects())
      if (!go->transform().parent()) roots.emplace_back(go);
    for (auto& r : roots)
      if (r) rt.DestroyImmediate(r.Get());
    Platform::SetPersistentDataPath("");
  }

  // The arena (or any fixture map) first, then the manager and the hero into it.
  void LoadMap(const std::string& file) {
    std::string error;
    ASSERT_TRUE(rt.LoadScene(FixtureMap(file), &error)) << error;
  }

  // A game manager in play and a bystander hero (no controls) with a body on the Player layer.
  void MakeWorld(Vec2 heroAt) {
    GameObject* manager = rt.CreateObject("GameManager");
    manager->SetActive(false);
    gm = manager->AddComponent<GameManager>();
    gm->getRuntimePlatform = false;
    manager->SetActive(true);
    gm->gameState = GameState::InGame;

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
  // A floor as tile floors are built: a trigger on the Ground layer.
  GameObject* Floor(Vec2 min, Vec2 max) {
    GameObject* go = Box("Floor", "Ground", min, max, true);
    go->tag = "Ground";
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

  void Seconds(float s) {
    const int frames = static_cast<int>(std::lround(s / rt.time.fixedDeltaTime));
    for (int i = 0; i < frames; ++i) rt.StepFixed();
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
