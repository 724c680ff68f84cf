// The options page: a key or pad button pressed on the controls panel becomes the action's
// binding (taken from the action that had it), Esc or a silent wait leaves it alone, every
// change reaches the settings file without this run's overrides, the page over the paused game
// leaves on one Cancel, and the hints name what is bound in the language chosen.
#include <fstream>

#include "UiTestParts.h"
#include "engine/platform/Settings.h"
#include "game/flow/GameManager.h"
#include "game/ui/BindingHint.h"
#include "game/ui/GameOptions.h"
#include "game/ui/OptionsScreen.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/Texts.h"
#include "support/Paths.h"

using namespace game;
using ui_test::UiFixture;

namespace {

// Sends synthetic SDL key and pad events and direct calls to the options page, then checks the
// bindings, the settings file and the hint text that result. The fixture loads the game's text
// table and installs its translator, because labels and hints are compared as finished strings. A
// rebind takes two stages: StartCapture makes the page wait, and the next key or button stepped
// through the input system ends the wait. The texts and the current settings are reached through
// statics, so the destructor clears both for the next test.
struct OptionsPageTest : UiFixture {
  OptionsPageTest() {
    std::string error;
    EXPECT_TRUE(Texts::Load(test_support::ContentDir() + "/texts/texts.json", &error)) << error;
    engine::Text::SetTranslator(&Texts::Translate);
  }
  ~OptionsPageTest() override {
    engine::Settings::SetCurrent(nullptr);
    Texts::Reset();
  }

  OptionsScreen* OpenControls() {
    OptionsScreen* page = OptionsScreen::Open();
    Seconds(0.5f);
    page->ShowControls();
    rt.StepFixed();
    return page;
  }
  // Steps once after the press and once after the release, so the press gets a frame of its own
  // and the key is up again before the next call. The name must be one SDL_GetKeyFromName knows,
  // or the event carries SDLK_UNKNOWN.
  void Key(const char* name) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDL_GetKeyFromName(name);
    input->HandleEvent(e);
    rt.StepFixed();
    e.type = SDL_KEYUP;
    input->HandleEvent(e);
    rt.StepFixed();
  }
  void PadButton(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    input->HandleEvent(e);
    rt.StepFixed();
    e.type = SDL_CONTROLLERBUTTONUP;
    input->HandleEvent(e);
    rt.StepFixed();
  }
  std::vector<std::string> Keys(const std::string& action) { return GameOptions::Bindings().keys[action]; }
};

TEST_F(OptionsPageTest, APressedKeyOrPadButtonBecomesTheBindingAndLeavesTheActionThatHadIt) {
  OptionsScreen* page = OpenControls();
  ASSERT_NE(page->KeyButton("Fire2"), nullptr) << "one row per action";

  page->StartCapture("Fire2", BindingDevice::Keyboard);
  EXPECT_EQ(page->KeyButton("Fire2")->GetComponent<engine::Text>()->text, "...");
  Key("J");
  EXPECT_FALSE(page->capturing());
  // Only the first key is replaced and the second stays: K / Left Shift becomes J / Left Shift.
  EXPECT_EQ(Keys("Fire2"), (std::vector<std::string>{"J", "Left Shift"})) << "J takes K's place";
  EXPECT_EQ(Keys("Fire1"), (std::vector<std::string>{"Space", "Left Ctrl"})) << "attack lost J";
  // Space is both here and in Fire1's list: a menu action may share a key with a play action.
  EXPECT_EQ(Keys("Submit"), (std::vector<std::string>{"Return", "Keypad Enter", "Space"})) << "menus keep theirs";
  EXPECT_EQ(page->KeyButton("Fire2")->GetComponent<engine::Text>()->text, "J / Left Shift");
  EXPECT_EQ(ui->selected(), page->KeyButton("Fire2")) << "the focus is back on the box";

  page->StartCapture("Fire1", BindingDevice::Pad);
  PadButton(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(GameOptions::Bindings().pad["Fire1"].front(), "y");
  // The test hands the changed table to the input system itself, so the raw Y press below is
  // looked up in the new bindings.
  input->SetBindings(GameOptions::Bindings());
  SDL_Event down{};
  down.type = SDL_CONTROLLERBUTTONDOWN;
  down.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  input->HandleEvent(down);
  rt.StepFixed();
  EXPECT_TRUE(input->GetButtonDown("Fire1")) << "the pad's Y attacks now";
}

TEST_F(OptionsPageTest, EscOrFiveSilentSecondsLeaveTheBindingAsItWas) {
  OptionsScreen* page = OpenControls();
  // Keys returns by value, so this is a snapshot that a later rebind cannot alter.
  const auto before = Keys("Fire1");
  page->StartCapture("Fire1", BindingDevice::Keyboard);
  Key("Escape");
  EXPECT_FALSE(page->capturing());
  EXPECT_TRUE(page->controlsShown()) << "the Esc that cancels does not also close the panel";
  EXPECT_EQ(Keys("Fire1"), before);

  page->StartCapture("Fire1", BindingDevice::Pad);
  // The two waits straddle the limit: half a second short of it the page still listens, and one
  // second more ends half a second past it.
  Seconds(OptionsScreen::kCaptureSeconds - 0.5f);
  EXPECT_TRUE(page->capturing());
  Seconds(1);
  EXPECT_FALSE(page->capturing());
  EXPECT_EQ(GameOptions::Bindings().pad["Fire1"], (std::vector<std::string>{"a"}));
}

TEST_F(OptionsPageTest, ChangesReachTheSettingsFileButThisRunsOverridesDoNot) {
  const std::string file = data / "settings.json";
  engine::Settings settings;
  settings.Load(file);
  ASSERT_TRUE(settings.ApplyOverride("debug.godMode=true"));
  engine::Settings::SetCurrent(&settings);
  GameOptions::Reset();

  OptionsScreen* page = OptionsScreen::Open();
  Seconds(0.5f);
  page->MusicDown();
  page->NextLanguage();
  page->ToggleFps();
  page->StartCapture("Pause", BindingDevice::Keyboard);
  Key("Tab");
  EXPECT_EQ(Texts::language(), "es");
  EXPECT_EQ(page->languageText->shown(), "Idioma: Español");

  engine::Settings reread;
  ASSERT_TRUE(reread.Load(file));
  // One step down from full volume is 0.1, hence 0.9. The fallback 0 differs from the expected
  // value, so a key that never reached the file fails the check.
  EXPECT_FLOAT_EQ(reread.GetFloat("audio.music", 0), 0.9f);
  EXPECT_EQ(reread.GetString("language", ""), "es");
  EXPECT_TRUE(reread.GetBool("window.showFps", false));
  EXPECT_EQ(reread.bindings().keys["Pause"].front(), "Tab");
  // Here the fallback equals the expected value, so an absent key passes too. The next line shows
  // the override still alive in this run's own object.
  EXPECT_FALSE(reread.GetBool("debug.godMode", false)) << "a --set stays this run's";
  EXPECT_TRUE(settings.GetBool("debug.godMode", false));
}

TEST_F(OptionsPageTest, OverThePausedGameOneCancelLeavesOnlyTheOptions) {
  GameManager::instance()->gameState = GameState::InGame;
  PauseScreen* pause = PauseScreen::Open();
  Seconds(0.5f);
  pause->OpenOptions();
  Seconds(0.5f);
  // The Ref turns false once the page is destroyed, so the wait below can poll it where a raw
  // pointer would dangle.
  engine::Ref<OptionsScreen> options(OptionsScreen::Open());
  // Traced from full volume: up stays at 100%, then the two steps down give 90% and 80%.
  options->MusicUp();
  options->MusicDown();
  options->MusicDown();
  Press("Cancel");
  ASSERT_TRUE(StepUntil([&] { return !options; }, 2));
  Seconds(0.5f);
  EXPECT_TRUE(PauseScreen::IsOpen()) << "the pause page under it stays";
  EXPECT_EQ(rt.time.timeScale, 0);
  EXPECT_EQ(pause->musicVolumeText->text, "80%") << "it shows the volume chosen over it (up from full stays full)";
  EXPECT_EQ(ui->selected(), pause->resumeButton.Get());
}

TEST_F(OptionsPageTest, HintsNameTheBoundKeysInTheChosenLanguage) {
  const std::string format = "{Submit}: choose    {Move}: move    {Cancel}: back";
  EXPECT_EQ(BindingHint::Fill(format), "Enter / A: choose    Arrows / stick: move    Esc / B: back");
  GameOptions::Rebind("Submit", BindingDevice::Keyboard, "Tab");
  GameOptions::Rebind("Vertical+", BindingDevice::Keyboard, "I");
  GameOptions::Rebind("Cancel", BindingDevice::Pad, "back");
  EXPECT_EQ(BindingHint::Fill(format), "Tab / A: choose    I/Left/Down/Right / stick: move    Esc / Select: back");
  Texts::SetLanguage("es");
  EXPECT_EQ(BindingHint::Fill(format), "Tab / A: elegir    I/Left/Down/Right / palanca: mover    Esc / Select: volver");

  // The title page's hint line follows a change while it shows.
  auto* title = Make<BindingHint>("UI/Screens/MainScreen");
  ASSERT_NE(title, nullptr);
  rt.StepFixed();
  GameOptions::Rebind("Submit", BindingDevice::Keyboard, "Return");
  rt.StepFixed();
  // The language is still Spanish, where the Return key reads "Intro". rfind with position 0 tests
  // the start of the line only, so the rest of the hint is free to differ.
  EXPECT_EQ(title->text->text.rfind("Intro / A: elegir", 0), 0u) << title->text->text;
}

}  // namespace
