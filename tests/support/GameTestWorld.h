#pragma once
// The world most game tests run in, made in one place so that every fixture sets the game's
// global state up (and back) the same way: a fixed-step runtime, a fresh data folder for the
// save files, the logging advertising stand-in, save slot 0, no enemies remembered dead, the
// game's content, physics with the project's settings, input driven by name, a first scene and
// a game manager in play. WorldOptions says what a fixture leaves out or adds; the fixture
// keeps what is its own (recording states, listeners, scenario helpers).
//
//   struct EnemyFixture : ::testing::Test, test_support::GameTestWorld {
//     EnemyFixture() : GameTestWorld({.seed = 7, .contentRoot = "", .physics = false}) {}
//   };
#include <cstdint>
#include "support/Paths.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUD.h"
#include "support/TempFolder.h"

namespace test_support {

struct WorldOptions {
  std::optional<std::uint64_t> seed = {};     // none: the runtime's own first seed
  std::string contentRoot = ContentDir();  // empty: no content, so no templates (and no real HUD)
  bool physics = true;                         // with the project's settings
  bool input = true;                           // no events polled: tests press buttons by name
  bool ui = false;
  std::string scene = "Level01";  // the first scene, created empty; none when empty
  // A HUD with six hearts and nothing else, made before the game manager, whose creation would
  // otherwise build the real HUD from its template.
  bool standInHud = false;
  bool gameManager = true;  // made after the scene, in play
};

class GameTestWorld {
 public:
  static constexpr int kStandInHearts = 6;

  TempFolder data;
  engine::Runtime rt;
  engine::LogCapture log;  // from before the set-up, so that its lines count too
  std::unique_ptr<engine::PhysicsSystem> physics;
  std::unique_ptr<engine::Input> input;
  std::unique_ptr<engine::UISystem> ui;
  game::GameManager* gm = nullptr;
  game::HUD* hud = nullptr;

  explicit GameTestWorld(const WorldOptions& options = {});
  ~GameTestWorld();
  GameTestWorld(const GameTestWorld&) = delete;
  GameTestWorld& operator=(const GameTestWorld&) = delete;

  // The HUD stand-in (see WorldOptions::standInHud), for worlds that make it later.
  game::HUD* MakeStandInHud();
  // A game manager in play that leaves the platform alone; sets `gm`.
  game::GameManager* MakeGameManager();
  // Destroys every object at once. Objects must go while the services still exist: a
  // switched-off collider keeps a pointer to the physics service, which does not clear it
  // when it goes first. The destructor calls it; a fixture with services of its own calls it
  // before they go.
  void DestroyObjects();

  void Frames(int n);
  // The nearest whole number of fixed steps.
  void Seconds(float s);
  // Steps until the game time reaches t (seconds since the runtime began).
  void Until(double t);
  // One frame with the button held, then released.
  void Press(const std::string& button);

  // A floor trigger on the Ground layer, as tile floors are built, covering [min, max].
  engine::GameObject* Floor(engine::Vec2 min, engine::Vec2 max);
  // The real hero from its template, standing still (no controls are pressed).
  game::PlayerController* SpawnHero(engine::Vec2 at = {});
  // Live objects with this name (template instances are named after their template).
  std::vector<engine::GameObject*> Named(const std::string& name) const;

 private:
  bool _ownContent = false;
};

}  // namespace test_support
