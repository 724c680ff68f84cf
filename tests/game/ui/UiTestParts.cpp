#include "UiTestParts.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/platform/Platform.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseScreen.h"

namespace ui_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "uitest-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

UiFixture::UiFixture() {
  rt.fixedStepMode = true;
  rt.random.Seed(7);
  engine::Content::SetRoot(GAME_CONTENT_DIR);
  engine::Content::Install(rt);
  engine::Platform::SetPersistentDataPath(data.path());
  engine::Advertising::SetCurrent(std::make_unique<engine::LoggingAdvertising>());
  game::SaveSystem::currentSlot = game::SlotId::Slot0;
  game::HUD::levelNameStatic.clear();
  game::GameOverScreen::deathCounter = 0;
  game::PauseScreen::musicVolume = game::PauseScreen::effectsVolume = 1;
  input = std::make_unique<engine::Input>(rt);
  input->pollEvents = false;
  ui = std::make_unique<engine::UISystem>(rt);
  rt.CreateScene("Level01");
}

UiFixture::~UiFixture() {
  engine::Platform::SetPersistentDataPath("");
  engine::Advertising::SetCurrent(nullptr);
}

}  // namespace ui_test
