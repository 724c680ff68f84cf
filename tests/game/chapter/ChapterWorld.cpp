#include "ChapterWorld.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/persistence/SaveSystem.h"

namespace chapter_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "chaptertest-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

ChapterWorld::ChapterWorld() {
  _sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  rt.fixedStepMode = true;
  rt.random.Seed(1);
  engine::Content::SetRoot(GAME_CONTENT_DIR);
  engine::Content::Install(rt);
  engine::Platform::SetPersistentDataPath(data.path());
  engine::Advertising::SetCurrent(std::make_unique<engine::LoggingAdvertising>());
  game::SaveSystem::currentSlot = game::SlotId::Slot0;

  // Silent, as the game runs headless: never reach for a sound card.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  std::string error;
  window = engine::Window::Create({.headless = true}, &error);
  if (!window) throw std::runtime_error("no headless window: " + error);
  input = std::make_unique<engine::Input>(rt);
  input->pollEvents = false;
  ui = std::make_unique<engine::UISystem>(rt);
  engine::PhysicsSettings settings;
  if (!engine::PhysicsSettings::Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", settings, &error))
    throw std::runtime_error("physics settings: " + error);
  physics = std::make_unique<engine::PhysicsSystem>(rt, settings);
  render = std::make_unique<engine::RenderSystem>(rt, window.get());
  audio = std::make_unique<engine::AudioSystem>(rt, engine::AudioOutput::Headless);
}

ChapterWorld::~ChapterWorld() {
  // Objects go while the services still exist: a switched-off collider keeps a pointer to
  // the physics service.
  std::vector<engine::Ref<engine::GameObject>> roots;
  for (engine::GameObject* go : rt.AllObjects())
    if (!go->transform().parent()) roots.emplace_back(go);
  for (auto& r : roots)
    if (r) rt.DestroyImmediate(r.Get());
  engine::Platform::SetPersistentDataPath("");
  engine::Advertising::SetCurrent(nullptr);
  engine::Log::RemoveSink(_sink);
}

void ChapterWorld::Seconds(float s) {
  const int frames = static_cast<int>(std::ceil(s / rt.time.fixedDeltaTime - 1e-3));
  for (int i = 0; i < frames; ++i) rt.StepFixed();
}

}  // namespace chapter_test
