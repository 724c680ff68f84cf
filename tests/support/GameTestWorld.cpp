/*
 * Builds a small running game for a test and steps it by hand. The constructor makes the chosen
 * services first, then sets the process-wide state (content root, data path, advertising, save
 * slot, dead enemies), and last creates the scene, HUD and game manager that rely on them. Time
 * moves only through StepFixed, which the stepping helpers call. The destructor removes the
 * objects before it puts global state back and the members go.
 */
#include "support/GameTestWorld.h"
#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SaveSystem.h"
#include "support/ProjectPhysics.h"

namespace test_support {

using namespace engine;

GameTestWorld::GameTestWorld(const WorldOptions& options) {
  if (options.physics) physics = std::make_unique<PhysicsSystem>(rt, ProjectPhysics());
  if (options.input) {
    input = std::make_unique<Input>(rt);
    input->pollEvents = false;
  }
  if (options.ui) ui = std::make_unique<UISystem>(rt);

  rt.fixedStepMode = true;
  // Seeded before the scene or any object exists, so that nothing created below draws from an
  // unseeded generator.
  if (options.seed) rt.random.Seed(*options.seed);
  if (!options.contentRoot.empty()) {
    Content::SetRoot(options.contentRoot);
    Content::Install(rt);
    _ownContent = true;
  }
  Platform::SetPersistentDataPath(data.path());
  Advertising::SetCurrent(std::make_unique<LoggingAdvertising>());
  game::SaveSystem::currentSlot = game::SlotId::Slot0;
  // This list is static and outlives a world, so one test's kills would otherwise carry over into
  // the next.
  game::GameManager::deadEnemies.clear();
  if (!options.scene.empty()) rt.CreateScene(options.scene);

  if (options.standInHud) MakeStandInHud();
  if (options.gameManager) MakeGameManager();
}

GameTestWorld::~GameTestWorld() {
  DestroyObjects();
  Platform::SetPersistentDataPath("");
  Advertising::SetCurrent(nullptr);
  if (_ownContent) Content::SetRoot(GAME_CONTENT_DIR);
}

game::HUD* GameTestWorld::MakeStandInHud() {
  GameObject* hudObject = rt.CreateObject("HUD");
  // Inactive while it is put together, so the HUD is switched on with its hearts already in the
  // list.
  hudObject->SetActive(false);
  hud = hudObject->AddComponent<game::HUD>();
  for (int i = 0; i < kStandInHearts; ++i)
    hud->hearts.emplace_back(rt.CreateObject("Heart" + std::to_string(i), &hudObject->transform()));
  hudObject->SetActive(true);
  return hud;
}

game::GameManager* GameTestWorld::MakeGameManager() {
  GameObject* manager = rt.CreateObject("GameManager");
  manager->SetActive(false);
  gm = manager->AddComponent<game::GameManager>();
  // Set while the object is still inactive, so the flag already holds when the manager is
  // activated.
  gm->getRuntimePlatform = false;
  manager->SetActive(true);
  // Set after activation, so that the manager ends up in play whatever its start-up did to the
  // state.
  gm->gameState = game::GameState::InGame;
  return gm;
}

void GameTestWorld::DestroyObjects() {
  // Roots are gathered first because destroying objects changes the list being walked. Each is
  // held by Ref and tested again, since destroying one root may take another with it.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : rt.AllObjects())
    if (!go->transform().parent()) roots.emplace_back(go);
  for (auto& r : roots)
    if (r) rt.DestroyImmediate(r.Get());
}

void GameTestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) rt.StepFixed();
}

// Rounding rather than truncating keeps float error from losing a step: with a step of 0.02, 0.5 s
// gives 25 frames even if the division comes to 24.99999.
void GameTestWorld::Seconds(float s) { Frames(static_cast<int>(std::lround(s / rt.time.fixedDeltaTime))); }

// The small margin stops an accumulated time just short of t from costing one step too many. A t
// already reached steps nothing.
void GameTestWorld::Until(double t) {
  while (rt.time.time + 1e-6 < t) rt.StepFixed();
}

// Needs a world made with input, as the pointer is null otherwise. The release is set after the
// step, so game code first sees it in the next one.
void GameTestWorld::Press(const std::string& button) {
  input->SetButton(button, true);
  rt.StepFixed();
  input->SetButton(button, false);
}

GameObject* GameTestWorld::Floor(Vec2 min, Vec2 max) {
  GameObject* go = rt.CreateObject("Floor");
  go->tag = "Ground";
  go->SetLayer(Layers::NameToLayer("Ground"));
  // Position is the centre and size the full extent: corners (0,0) and (4,2) give a box at (2,1)
  // sized 4 by 2.
  go->transform().SetPosition((min + max) * 0.5f);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = max - min;
  box->isTrigger = true;
  return go;
}

// Needs content installed for the template. A missing one is recorded as a failure and returns
// null, so callers must check before using the hero.
game::PlayerController* GameTestWorld::SpawnHero(Vec2 at) {
  GameObject* go = rt.Instantiate("Characters/Hero", {at.x, at.y, 0});
  EXPECT_NE(go, nullptr) << "the hero's template";
  return go ? go->GetComponent<game::PlayerController>() : nullptr;
}

std::vector<GameObject*> GameTestWorld::Named(const std::string& name) const {
  std::vector<GameObject*> out;
  for (GameObject* go : rt.AllObjects())
    if (go->name == name && !go->isPendingDestroy()) out.push_back(go);
  return out;
}

}  // namespace test_support
