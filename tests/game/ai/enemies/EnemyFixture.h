#pragma once
// The shared game test world with a seed, a game manager in game, input, and no content or
// physics: a hero (plain object with the hero component) and small enemies built in code from
// recording states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/EnemyHurtState.h"
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace enemies_test {

using namespace engine;
using namespace game;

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

struct EnemyFixture : ::testing::Test, test_support::GameTestWorld {
  PlayerController* hero = nullptr;
  std::vector<std::string> journal;

  EnemyFixture() : GameTestWorld({.seed = 20261223, .contentRoot = "", .physics = false}) {
    GameObject* h = rt.CreateObject("Hero");
    h->tag = "Player";
    h->transform().SetPosition({5, 0, 0});
    h->SetActive(false);
    hero = h->AddComponent<PlayerController>();
    h->SetActive(true);
    hero->positionated = false;  // a bystander: no controls, no movement
  }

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

  // Rounds up, unlike the world's Seconds: steps until `s` more seconds have passed.
  void Seconds(float s) { Until(rt.time.time + s); }
};

}  // namespace enemies_test
