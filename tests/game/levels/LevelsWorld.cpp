/*
 * Builds and tears down the world that the level tests share. The constructor links the game's
 * content folders into a temporary root, then makes the HUD and last the game manager. A test
 * installs map fixtures as scenes, visits one and moves the hero about by teleport. Everything
 * advances in fixed steps, so a change made between steps is seen by physics and scripts only
 * after the next one.
 */
#include "LevelsWorld.h"
#include "BuildPaths.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/content/Content.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/doors/ScenePortal.h"
#include "game/levels/keys/KeyObject.h"

namespace levels_test {

namespace fs = std::filesystem;

LevelsWorld::LevelsWorld() : GameTestWorld({.seed = 3, .ui = true, .scene = "Level02", .gameManager = false}) {
  // Everything of the game's content but its scenes.
  for (const auto& entry : fs::directory_iterator(GAME_CONTENT_DIR))
    if (entry.is_directory() && entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), fs::path(content.path()) / entry.path().filename());
  // A real folder, not a link, so that installed scenes land in the temporary root and not in the
  // game's own content.
  fs::create_directory(fs::path(content.path()) / "scenes");
  engine::Content::SetRoot(content.path());
  game::KeyObject::ClearCache();

  // Sounds are decoded on the silent driver: never reach for a sound card.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // Statics outlive a test, so values left by an earlier one are cleared.
  game::GameManager::isRestarting = false;
  game::HUD::levelNameStatic.clear();

  // A HUD with just what the level flow writes to: the key icon and the level name.
  engine::GameObject* hudObject = rt.CreateObject("HUD");
  // Kept inactive until its fields are filled, so the HUD wakes with its icon and label in place.
  hudObject->SetActive(false);
  hud = hudObject->AddComponent<game::HUD>();
  engine::GameObject* keyIcon = rt.CreateObject("Key", &hudObject->transform());
  hud->keyIcon = keyIcon->AddComponent<engine::Image>();
  keyIcon->SetActive(false);
  hud->levelText = rt.CreateObject("LevelName", &hudObject->transform())->AddComponent<engine::Text>();
  hudObject->SetActive(true);

  MakeGameManager();
  game::GameManager::instance();  // registers it and keeps it across loads
}

// Members are destroyed before base classes, so waiting for the base destructor would be too late.
LevelsWorld::~LevelsWorld() {
  DestroyObjects();  // while the content folder is still there
  game::KeyObject::ClearCache();
}

void LevelsWorld::InstallScene(const std::string& fixture, const std::string& sceneName) {
  fs::copy_file(fs::path(GAME_TEST_FIXTURES) / "maps" / (fixture + ".tmj"),
                fs::path(content.path()) / "scenes" / (sceneName + ".tmj"), fs::copy_options::overwrite_existing);
}

void LevelsWorld::Visit(const std::string& sceneName) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(sceneName, &error)) << error;
  // The direct load skips the door's loading sequence, so the state is set by hand.
  gm->gameState = game::GameState::InGame;
  rt.StepFixed();
}

void LevelsWorld::Seconds(float s) {
  // The small subtraction stops rounding error from adding a frame: a quotient of 55.00001 gives
  // 55 frames, while 1.5 still gives 2.
  const int frames = static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3));
  for (int i = 0; i < frames; ++i) rt.StepFixed();
}

engine::GameObject* LevelsWorld::Named(const std::string& name) const {
  // The qualified name matters: a plain Named would call this method again without end.
  const std::vector<engine::GameObject*> all = GameTestWorld::Named(name);
  return all.empty() ? nullptr : all.front();
}

int LevelsWorld::CountNamed(const std::string& name) const { return static_cast<int>(GameTestWorld::Named(name).size()); }

void LevelsWorld::PutHeroAt(engine::Vec2 at) {
  game::PlayerController* hero = Hero();
  ASSERT_NE(hero, nullptr);
  hero->transform().SetPosition({at.x, at.y, 0});
  rt.StepFixed();
}

void LevelsWorld::PutHeroAt(const std::string& objectName) {
  engine::GameObject* target = Named(objectName);
  ASSERT_NE(target, nullptr) << objectName;
  PutHeroAt(target->transform().position().xy());
}

}  // namespace levels_test
