#pragma once
// The bosses' test world: the game's content (so that rewards, apples, the win page and the
// effect templates are real), physics, a game manager in play, a HUD stand-in and the real
// hero standing still. Bosses are assembled in code from recording states; the presentation
// manager is built here with one card, so each test knows the card's timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/ai/enemies/EnemyHurtState.h"
#include "game/ai/final_bosses/BossPresentation.h"
#include "game/ai/final_bosses/FinalBossController.h"
#include "game/effects/ImageFadeEffect.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace bosses_test {

using namespace engine;
using namespace game;

// Writes "<label>:enter" / "<label>:exit" to a shared journal and finishes when told.
class RecordingState : public EnemyState {
  ENGINE_CLASS(RecordingState)
 public:
  std::string label;
  std::vector<std::string>* journal = nullptr;
  int updates = 0;
  void OnEnterState() override { _Write("enter"); }
  void OnExitState() override { _Write("exit"); }
  void OnUpdateState() override { ++updates; }

 private:
  void _Write(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
};

// Counts the fight's notices, as every door of a level hears them.
class DoorListener : public Component, public IFinalBossStateReporter {
  ENGINE_CLASS(DoorListener)
 public:
  int locks = 0, unlocks = 0;
  bool locked = false;
  std::vector<double> lockTimes, unlockTimes;
  void StartBossFight() override {
    ++locks;
    locked = true;
    lockTimes.push_back(gameObject()->runtime().time.time);
  }
  void FinalBossWasKilled() override {
    ++unlocks;
    locked = false;
    unlockTimes.push_back(gameObject()->runtime().time.time);
  }
};

struct BossWorld : test_support::GameTestWorld {
  static constexpr float kCardFade = 0.5f;  // seconds per fade of the test card
  // Card: fade in, hold, fade out, then the pause before the fight.
  static constexpr float kCardPresentation = kCardFade + BossPresentation::kCardHold + kCardFade +
                                             BossPresentation::kAfterCard;

  PlayerController* hero = nullptr;
  BossPresentation* presenter = nullptr;
  GameObject* card = nullptr;
  DoorListener* doors = nullptr;
  std::vector<std::string> journal;

  explicit BossWorld(uint64_t seed = 15) : GameTestWorld({.seed = seed, .standInHud = true}) {
    Floor({-40, -40}, {40, 40});
    hero = SpawnHero({-6, 0});
    GameObject* ui = rt.CreateObject("BossPresentationManager");
    presenter = ui->AddComponent<BossPresentation>();
    card = rt.CreateObject("Card", &ui->transform());
    card->AddComponent<Image>();
    card->AddComponent<ImageFadeEffect>()->fadeSpeed = 1 / kCardFade;
    card->SetActive(false);
    presenter->presentations.push_back({FinalBossId::MecaSpiderBoss, card});
    doors = rt.CreateObject("Doors")->AddComponent<DoorListener>();
  }

  // An inactive boss body; add states, then Boss<T>() configures and activates it.
  GameObject* Body(const std::string& name = "Boss") {
    GameObject* go = rt.CreateObject(name);
    go->SetActive(false);
    go->transform().SetPosition({4, 0, 0});
    return go;
  }
  RecordingState* State(GameObject* go, const std::string& label, bool initial = false) {
    auto* s = go->AddComponent<RecordingState>();
    s->label = label;
    s->journal = &journal;
    s->initialState = initial;
    return s;
  }
  template <class T = FinalBossController, class F>
  T* Boss(GameObject* go, F configure) {
    T* b = go->AddComponent<T>();
    b->finalBossId = FinalBossId::MecaSpiderBoss;
    configure(*b);
    go->SetActive(true);
    return b;
  }
  template <class T = FinalBossController>
  T* Boss(GameObject* go) {
    return Boss<T>(go, [](T&) {});
  }

  // Steps until `done` holds, for at most `limit` seconds; false when it never did.
  template <class F>
  bool StepUntil(F done, float limit = 10) {
    const double end = rt.time.time + limit;
    while (!done()) {
      if (rt.time.time > end) return false;
      rt.StepFixed();
    }
    return true;
  }
  void After(float s) { Until(rt.time.time + s); }
};

struct BossTest : ::testing::Test, BossWorld {};

}  // namespace bosses_test
