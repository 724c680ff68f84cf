#include "LevelsWorld.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/content/Content.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "game/flow/doors/KeyObject.h"
#include "game/flow/doors/ScenePortal.h"
#include "game/persistence/SaveSystem.h"

namespace levels_test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(_path, ec);
}

LevelsWorld::LevelsWorld() {
  // Everything of the game's content but its scenes.
  for (const auto& entry : fs::directory_iterator(GAME_CONTENT_DIR))
    if (entry.is_directory() && entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), fs::path(content.path()) / entry.path().filename());
  fs::create_directory(fs::path(content.path()) / "scenes");

  // Sounds are decoded on the silent driver: never reach for a sound card.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  rt.fixedStepMode = true;
  rt.random.Seed(3);
  engine::Content::SetRoot(content.path());
  engine::Content::ClearCaches();
  game::KeyObject::ClearCache();
  engine::Content::Install(rt);
  engine::Platform::SetPersistentDataPath(data.path());
  engine::Advertising::SetCurrent(std::make_unique<engine::LoggingAdvertising>());
  game::SaveSystem::currentSlot = game::SlotId::Slot0;
  game::GameManager::deadEnemies.clear();
  game::GameManager::isRestarting = false;
  game::HUD::levelNameStatic.clear();

  engine::PhysicsSettings settings;
  std::string error;
  if (!engine::PhysicsSettings::Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", settings, &error))
    throw std::runtime_error("physics settings: " + error);
  physics = std::make_unique<engine::PhysicsSystem>(rt, settings);
  input = std::make_unique<engine::Input>(rt);
  input->pollEvents = false;
  ui = std::make_unique<engine::UISystem>(rt);
  rt.CreateScene("Level02");

  // A HUD with just what the level flow writes to: the key icon and the level name.
  engine::GameObject* hudObject = rt.CreateObject("HUD");
  hudObject->SetActive(false);
  hud = hudObject->AddComponent<game::HUD>();
  engine::GameObject* keyIcon = rt.CreateObject("Key", &hudObject->transform());
  hud->keyIcon = keyIcon->AddComponent<engine::Image>();
  keyIcon->SetActive(false);
  hud->levelText = rt.CreateObject("LevelName", &hudObject->transform())->AddComponent<engine::Text>();
  hudObject->SetActive(true);

  engine::GameObject* manager = rt.CreateObject("GameManager");
  manager->SetActive(false);
  gm = manager->AddComponent<game::GameManager>();
  gm->getRuntimePlatform = false;
  manager->SetActive(true);
  game::GameManager::instance();  // registers it and keeps it across loads
  gm->gameState = game::GameState::InGame;
}

LevelsWorld::~LevelsWorld() {
  // Objects go while the services still exist: a switched-off collider keeps a pointer to
  // the physics service.
  std::vector<engine::Ref<engine::GameObject>> roots;
  for (engine::GameObject* go : rt.AllObjects())
    if (!go->transform().parent()) roots.emplace_back(go);
  for (auto& r : roots)
    if (r) rt.DestroyImmediate(r.Get());
  engine::Platform::SetPersistentDataPath("");
  engine::Advertising::SetCurrent(nullptr);
  engine::Content::SetRoot(GAME_CONTENT_DIR);
  engine::Content::ClearCaches();
  game::KeyObject::ClearCache();
}

void LevelsWorld::InstallScene(const std::string& fixture, const std::string& sceneName) {
  fs::copy_file(fs::path(GAME_TEST_FIXTURES) / "maps" / (fixture + ".tmj"),
                fs::path(content.path()) / "scenes" / (sceneName + ".tmj"), fs::copy_options::overwrite_existing);
}

void LevelsWorld::Visit(const std::string& sceneName) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(sceneName, &error)) << error;
  gm->gameState = game::GameState::InGame;
  rt.StepFixed();
}

void LevelsWorld::Seconds(float s) {
  const int frames = static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3));
  for (int i = 0; i < frames; ++i) rt.StepFixed();
}

engine::GameObject* LevelsWorld::Named(const std::string& name) const {
  for (engine::GameObject* go : rt.AllObjects())
    if (go->name == name && !go->isPendingDestroy()) return go;
  return nullptr;
}

int LevelsWorld::CountNamed(const std::string& name) const {
  int n = 0;
  for (engine::GameObject* go : rt.AllObjects())
    if (go->name == name && !go->isPendingDestroy()) ++n;
  return n;
}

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
