#pragma once
// The level flow's test world: the shared game test world with the game's physics, input and
// UI services, on a content root in a temporary folder that holds the game's own templates and
// art but only the scenes a test installs (so "the next level exists" is the test's choice),
// a fresh data folder for the save files, a game manager in play and a HUD that keeps the
// key icon and the level name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUD.h"
#include "support/GameTestWorld.h"

namespace levels_test {

struct LevelsWorld : ::testing::Test, test_support::GameTestWorld {
  test_support::TempFolder content{"levelscontent"};

  LevelsWorld();
  ~LevelsWorld() override;

  // Copies tests/fixtures/maps/<fixture>.tmj into the content root as scene <sceneName>.
  void InstallScene(const std::string& fixture, const std::string& sceneName);
  // Loads a scene at once, as a new visit of it.
  void Visit(const std::string& sceneName);

  // Rounds up, unlike the world's Seconds.
  void Seconds(float s);
  template <class F>
  bool StepUntil(F done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / rt.time.fixedDeltaTime); ++i) {
      if (done()) return true;
      rt.StepFixed();
    }
    return done();
  }

  game::PlayerController* Hero() { return game::PlayerController::instance(); }
  // Teleports the hero onto a named object of the scene (its pivot) and lets a frame pass.
  void PutHeroAt(const std::string& objectName);
  void PutHeroAt(engine::Vec2 at);
  // The first live object with this name.
  engine::GameObject* Named(const std::string& name) const;
  int CountNamed(const std::string& name) const;
};

}  // namespace levels_test
