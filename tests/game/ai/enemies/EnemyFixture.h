#pragma once
// A fixed-step runtime with a game manager in game, a hero (plain object with the hero
// component) and small enemies built in code from recording states.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/EnemyHurtState.h"
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"

namespace enemies_test {

using namespace engine;
using namespace game;

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "enemytest-XXXXXX").string();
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

// Writes "<label>:enter" / "<label>:exit" to a shared journal; its precondition is a switch.
class RecordingState : public EnemyState {
  ENGINE_CLASS(RecordingState)
 public:
  std::string label;
  std::vector<std::string>* journal = nullptr;
  bool allowed = true;
  bool trigger = false;
  int updates = 0;
  void OnEnterState() override { _Write("enter"); }
  void OnExitState() override { _Write("exit"); }
  void OnUpdateState() override { ++updates; }
  bool StateCanBeExecuted() override { return allowed && EnemyState::StateCanBeExecuted(); }
  bool ExecuteStateByTrigger() override { return trigger; }

 private:
  void _Write(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
};

class RecordingHurt : public AI::States::EnemyHurtState {
  ENGINE_CLASS(RecordingHurt)
 public:
  std::vector<std::string>* journal = nullptr;
  void OnEnterState() override {
    if (journal) journal->push_back("hurt:enter");
  }
  void OnExitState() override {
    if (journal) journal->push_back("hurt:exit");
  }
};

class CountingController : public EnemyController {
  ENGINE_CLASS(CountingController)
 public:
  int* deaths = nullptr;  // outlives the enemy, which is gone right after its death
  void OnDie() override {
    if (deaths) ++*deaths;
    EnemyController::OnDie();
  }
};

class KillListener : public Component, public IEnemyStateReporter {
  ENGINE_CLASS(KillListener)
 public:
  int kills = 0;
  void EnemyWasKilled() override { ++kills; }
};

struct EnemyFixture : ::testing::Test {
  DataFolder data;
  Runtime rt;
  Input input{rt};
  GameManager* gm = nullptr;
  PlayerController* hero = nullptr;
  std::vector<std::string> journal;

  EnemyFixture() {
    rt.fixedStepMode = true;
    rt.random.Seed(20261223);
    input.pollEvents = false;
    Platform::SetPersistentDataPath(data.path());
    Advertising::SetCurrent(std::make_unique<LoggingAdvertising>());
    SaveSystem::currentSlot = SlotId::Slot0;
    GameManager::deadEnemies.clear();
    rt.CreateScene("Level01");

    GameObject* manager = rt.CreateObject("GameManager");
    manager->SetActive(false);
    gm = manager->AddComponent<GameManager>();
    manager->SetActive(true);
    gm->gameState = GameState::InGame;

    GameObject* h = rt.CreateObject("Hero");
    h->tag = "Player";
    h->transform().SetPosition({5, 0, 0});
    h->SetActive(false);
    hero = h->AddComponent<PlayerController>();
    h->SetActive(true);
    hero->positionated = false;  // a bystander: no controls, no movement
  }
  ~EnemyFixture() override { Platform::SetPersistentDataPath(""); }

  // An inactive object for an enemy: add states, then Enemy<T>() configures and activates.
  GameObject* Body(const std::string& name = "Enemy") {
    GameObject* go = rt.CreateObject(name);
    go->SetActive(false);
    return go;
  }
  RecordingState* State(GameObject* go, const std::string& label) {
    auto* s = go->AddComponent<RecordingState>();
    s->label = label;
    s->journal = &journal;
    return s;
  }
  template <class T = EnemyController, class F>
  T* Enemy(GameObject* go, F configure) {
    T* e = go->AddComponent<T>();
    configure(*e);
    go->SetActive(true);
    return e;
  }
  template <class T = EnemyController>
  T* Enemy(GameObject* go) {
    return Enemy<T>(go, [](T&) {});
  }

  void Seconds(float s) {
    const double end = rt.time.time + s;
    while (rt.time.time + 1e-6 < end) rt.StepFixed();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }
};

}  // namespace enemies_test
