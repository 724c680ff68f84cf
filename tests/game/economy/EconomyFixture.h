#pragma once
// The economy's test world: a fixed-step runtime on the game's own content and physics (with
// its gravity, which the falling pieces use), a game manager in play, a HUD stand-in with six
// hearts, a seeded generator and a fresh data folder for the save files.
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
#include "game/flow/GameManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUD.h"

namespace economy_test {

using namespace engine;
using namespace game;

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "economytest-XXXXXX").string();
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

// Everything a test needs, constructible more than once in one test (for replays of a seed).
struct EconomyWorld {
  DataFolder data;
  Runtime rt;
  PhysicsSystem physics{rt, ProjectPhysics()};
  Input input{rt};
  GameManager* gm = nullptr;
  HUD* hud = nullptr;

  explicit EconomyWorld(uint64_t seed = 7) {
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

    GameObject* manager = rt.CreateObject("GameManager");
    manager->SetActive(false);
    gm = manager->AddComponent<GameManager>();
    gm->getRuntimePlatform = false;
    manager->SetActive(true);
    gm->gameState = GameState::InGame;
  }
  ~EconomyWorld() {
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
  void Until(double t) {
    while (rt.time.time + 1e-6 < t) rt.StepFixed();
  }

  // A floor trigger on the Ground layer (as tile floors are built) covering [min, max].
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

  // The hero from its template, standing still (no controls read until he is placed).
  PlayerController* Hero(Vec2 at = {}) {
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

  void Press(const std::string& button) {
    input.SetButton(button, true);
    rt.StepFixed();
    input.SetButton(button, false);
  }
};

struct EconomyTest : ::testing::Test {
  EconomyWorld world;
  Runtime& rt = world.rt;
};

}  // namespace economy_test
