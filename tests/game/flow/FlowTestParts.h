#pragma once
// Stand-ins for the managers the game flow talks to (hero, portals, loading screen, HUD,
// level manager, audio), each writing what happened to one shared event list, and the
// fixture every flow test runs in: a fixed-step runtime on the flow fixture content, with a
// fresh temporary data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "game/flow/GameManager.h"
#include "game/flow/Reporters.h"
#include "game/flow/SceneHelper.h"
#include "game/flow/ServiceLinks.h"
#include "game/persistence/ISavableGameObject.h"
#include "game/persistence/PersistentGameObject.h"
#include "game/persistence/SaveSystem.h"
#include "support/GameTestWorld.h"

namespace flow_test {

struct Event {
  std::string what;
  double time;
};
std::vector<Event>& Events();
void Record(const std::string& what);
// The event names in order, optionally only those starting with `prefix`.
std::vector<std::string> Names(const std::string& prefix = "");
// Time of the first event with this name; -1 when it did not happen.
double TimeOf(const std::string& what);

class TestHero : public engine::Component, public game::IHeroArrival {
  ENGINE_CLASS(TestHero)
 public:
  bool visible = true;
  int restarts = 0;
  void Hide() override;
  void Show() override;
  void RestartGameObject() override;
  engine::RoutineHandle StartUpdatePosition(float x, float y, float rotationY) override;

 private:
  engine::Routine _UpdatePosition(float x, float y, float rotationY);
};

class TestPortal : public engine::Component, public game::IArrivalPortal {
  ENGINE_CLASS(TestPortal)
 public:
  bool isReturnPortal = false;
  float spawnRotationY = 0;
  bool IsReturnPortal() const override { return isReturnPortal; }
  engine::Vec2 SpawnPosition() const override;
  float SpawnRotationY() const override { return spawnRotationY; }
  engine::RoutineHandle StartCloseDoor() override;

 private:
  engine::Routine _CloseDoor();
};

class TestLoadingScreen : public engine::Component, public game::ILoadingScreen {
  ENGINE_CLASS(TestLoadingScreen)
 public:
  bool covering = false;
  engine::RoutineHandle StartShowScreen() override;
  engine::RoutineHandle StartHideScreen() override;

 private:
  engine::Routine _Fade(bool in);
};

class TestSceneListener : public engine::Component, public game::ISceneStateReporter {
  ENGINE_CLASS(TestSceneListener)
 public:
  std::string label;  // defaults to the scene the listener lives in
  // Events read "start@<label> in <active scene>".
  void OnLoadSceneStart() override;
  void OnNewSceneLoaded() override;

 private:
  std::string _Label() const;
};

class TestHud : public engine::Component, public game::IHudTexts {
  ENGINE_CLASS(TestHud)
 public:
  int coins = -1, score = -1;
  void UpdateCoinsText(int c) override;
  void UpdateScoreText(int s) override;
  void UpdateMainCamera() override { Record("hud.updateMainCamera"); }
};

// A level manager: searched on every access, created from its template, dies with its scene.
class TestLevelCounters : public engine::Component, public game::ILevelCounters {
  ENGINE_CLASS(TestLevelCounters)
 public:
  static TestLevelCounters* instance();
  int coins = 0, score = 0, killedEnemies = 0;
  void AddCoins(int c) override { coins += c; }
  void AddScore(int s) override { score += s; }
  void AddKilledEnemies(int k) override { killedEnemies += k; }
  void ShowLevelName() override { Record("level.showName"); }
};

class TestAudioManager : public engine::Component, public game::IAudioMute {
  ENGINE_CLASS(TestAudioManager)
 public:
  static TestAudioManager* instance();
  bool musicMuted = false, sfxMuted = false;
  void MuteMusic() override { musicMuted = true; }
  void MuteSfx() override { sfxMuted = true; }
};

// Its accessor hands out the one audio manager, creating it from the same template.
struct TestPowerUpAudioManager {
  static TestAudioManager* instance();
};

// Keeps one number as its saved state.
class TestSavable : public engine::Component, public game::ISavableGameObject {
  ENGINE_CLASS(TestSavable)
 public:
  int value = 0;
  persistence::SaveValue SaveState() override { return value; }
  void LoadState(const persistence::SaveValue& v) override { value = v.As<int32_t>(); }
  void OnLoadGame(const persistence::SaveValue& v) override { value = 1000 + v.As<int32_t>(); }
  persistence::SaveValue OnSaveGame() override { return value + 1000; }
};

// Reads its own accessor while being created.
class TestSelfReader : public engine::Component {
  ENGINE_CLASS(TestSelfReader)
 public:
  static TestSelfReader* instance();
  TestSelfReader* seenInAwake = nullptr;
  void Awake() override { seenInAwake = instance(); }
};

// The shared game test world on the flow fixture content, without physics, input, a first
// scene or a game manager: each test makes the ones it is about.
struct FlowFixture : ::testing::Test, test_support::GameTestWorld {
  FlowFixture();
  ~FlowFixture() override;

  void Seconds(float s) {
    const int frames = static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3));
    for (int i = 0; i < frames; ++i) rt.StepFixed();
  }
  // Steps until `done` (at most `limit` seconds of game time); false when it never happened.
  template <class F>
  bool StepUntil(F done, float limit = 20) {
    for (int i = 0; i < static_cast<int>(limit / rt.time.fixedDeltaTime); ++i) {
      if (done()) return true;
      rt.StepFixed();
    }
    return done();
  }
  bool LoadNow(const std::string& scene) { return rt.LoadScene(scene); }
  TestHero* MakeHero();
  TestLoadingScreen* MakeLoadingScreen();
  TestHud* MakeHud();
  TestSceneListener* MakePersistentListener();
  engine::LoggingAdvertising& ads() { return static_cast<engine::LoggingAdvertising&>(engine::Advertising::Current()); }
};

}  // namespace flow_test
