// The HUD's texts, hearts and key, the level-name rule and banner, play time and the save
// hand-over, and the one-HUD rule, on the game's own HUD template.
#include "UiTestParts.h"
#include "engine/core/StateDump.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelName.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/UIFadeAnimation.h"

using namespace game;
using ui_test::UiFixture;

namespace {

// Fetches the HUD before each test. A fatal failure in SetUp makes gtest skip the test body, so
// the tests can use the pointer without checking it.
struct HudTest : UiFixture {
  HUD* hud = nullptr;
  void SetUp() override {
    hud = HUD::instance();
    ASSERT_NE(hud, nullptr);
  }
  int VisibleHearts() const {
    int n = 0;
    // An empty handle counts as a hidden heart; each visible one adds 1.
    for (auto& h : hud->hearts) n += h && h->activeSelf();
    return n;
  }
};

TEST_F(HudTest, CountersAreZeroFilledAndWiderValuesShowInFull) {
  // Pairs an update method with the text it should change, so that one loop covers every counter.
  struct Case {
    void (HUD::*update)(int);
    engine::Ref<engine::Text> HUD::*text;
    int value;
    const char* shown;
  };
  const Case cases[] = {
      {&HUD::UpdateCoinsText, &HUD::coinsText, 42, "x0042"},   {&HUD::UpdateCoinsText, &HUD::coinsText, 0, "x0000"},
      {&HUD::UpdateCoinsText, &HUD::coinsText, 12345, "x12345"}, {&HUD::UpdateScoreText, &HUD::scoreText, 120, "SCORE:00120"},
      {&HUD::UpdateScoreText, &HUD::scoreText, 1234567, "SCORE:1234567"}, {&HUD::UpdateSwordsText, &HUD::swordText, 7, "x07"},
      {&HUD::UpdateSwordsText, &HUD::swordText, 150, "x150"},    {&HUD::UpdateHeroLevel, &HUD::heroLevelText, 3, "lvl. 3"},
  };
  // The zeros are a minimum width, not a limit: coins pad to four digits, score to five and swords
  // to two, so 42 gives x0042 while 12345 keeps all its digits. The hero's level is not padded.
  for (const Case& c : cases) {
    (hud->*c.update)(c.value);
    ASSERT_TRUE(hud->*c.text);
    EXPECT_EQ((hud->*c.text)->text, c.shown) << c.value;
  }
}

TEST_F(HudTest, HeartsFollowHealthAndClampToTheHeartsThereAre) {
  ASSERT_EQ(hud->hearts.size(), 5u);
  // The values go up as well as down, so hearts must come back on after being hidden; 99 shows all
  // five and -2 shows none.
  for (int health : {3, 0, 5, 99, -2, 1}) {
    hud->UpdateHearts(health);
    EXPECT_EQ(VisibleHearts(), std::clamp(health, 0, 5)) << health;
  }
  hud->UpdateHearts(2);
  EXPECT_TRUE(hud->hearts[1]->activeSelf());
  EXPECT_FALSE(hud->hearts[2]->activeSelf()) << "hearts fill from the first";
}

TEST_F(HudTest, KeyIconShowsTheCarriedKeyAndHidesForNone) {
  // UpdateKeyImage is a template, so a local type with these two members is enough to stand for a
  // carried key.
  struct Key {
    KeyId keyId;
    engine::SpriteHandle sprite;
  };
  ASSERT_TRUE(hud->keyIcon);
  EXPECT_FALSE(hud->keyIcon->gameObject()->activeSelf());
  const Key key{KeyId::Key02, engine::Sprite::Load("sprites/coin.json#Pile")};
  hud->UpdateKeyImage(&key);
  EXPECT_TRUE(hud->keyIcon->gameObject()->activeSelf());
  EXPECT_EQ(hud->keyIcon->sprite, key.sprite);
  hud->UpdateKeyImage(KeyId::Key03, nullptr);
  ASSERT_TRUE(hud->keyIcon->sprite) << "a key without art of its own shows the default key";
  // Has a sprite but no key, which shows that the id and not the picture decides whether the icon
  // is hidden.
  const Key none{KeyId::None, key.sprite};
  hud->UpdateKeyImage(&none);
  EXPECT_FALSE(hud->keyIcon->gameObject()->activeSelf());
  // Shown again first, so that the null call has something to hide. The type is spelled out there
  // because it cannot be deduced from nullptr.
  hud->UpdateKeyImage(&key);
  hud->UpdateKeyImage<Key>(nullptr);
  EXPECT_FALSE(hud->keyIcon->gameObject()->activeSelf());
}

TEST(LevelDisplayName, SpacesInnerCapitalsAndReadsLevelAsNivel) {
  // A capital gets a space before it when a letter or an underscore precedes it, but not at the
  // start or after a hyphen: Level_Two becomes \"Nivel_ Two\", while x-Level becomes \"x-Nivel\".
  const std::pair<const char*, const char*> cases[] = {
      {"Level05", "Nivel05"}, {"Level63", "Nivel63"}, {"MainScreen", "Main Screen"},
      {"BossArenaLevel", "Boss Arena Nivel"}, {"", ""}, {"ABC", "A B C"}, {"Level_Two", "Nivel_ Two"}, {"x-Level", "x-Nivel"}};
  for (auto& [in, out] : cases) EXPECT_EQ(LevelDisplayName(in), out) << in;
}

TEST_F(HudTest, LevelNameFadesInForThreeSecondsAndIsShownOnlyWhenItDiffers) {
  auto* anim = hud->levelText->GetComponent<UIFadeAnimation>();
  ASSERT_NE(anim, nullptr);
  hud->ShowLevelText("Nivel05");
  EXPECT_EQ(hud->levelText->text, "Nivel05");
  EXPECT_EQ(anim->currentState(), "FadeIn");
  Seconds(1);
  EXPECT_FLOAT_EQ(hud->levelText->color.a, 1) << "faded in";
  // Brings the total to 2.9 s, just short of the change; the next 0.2 s carries it past 3 s.
  Seconds(1.9f);
  EXPECT_EQ(anim->currentState(), "FadeIn");
  Seconds(0.2f);
  EXPECT_EQ(anim->currentState(), "FadeOut") << "3 s after it appeared";
  Seconds(1);
  EXPECT_FLOAT_EQ(hud->levelText->color.a, 0);

  // Reloading the same level: no banner at all.
  hud->levelText->text = "untouched";
  hud->ShowLevelText("Nivel05");
  EXPECT_EQ(hud->levelText->text, "untouched");
  EXPECT_EQ(anim->currentState(), "FadeOut");
  hud->ShowLevelText("Nivel06");
  EXPECT_EQ(hud->levelText->text, "Nivel06");
  EXPECT_EQ(HUD::levelNameStatic, "Nivel06");
}

TEST_F(HudTest, PlayTimeAdvancesOnlyInGame) {
  GameManager* gm = GameManager::instance();
  ASSERT_NE(gm, nullptr);
  // Past the manager's own start sequence, which sets InGame after 2 s.
  rt.StepFixed();
  // Makes sure the start sequence is really running; otherwise the wait below could end at once
  // and the sequence could set InGame in the middle of the table.
  ASSERT_GT(gm->RunningRoutineCount(), 0u);
  ASSERT_TRUE(StepUntil([&] { return gm->RunningRoutineCount() == 0; }, 5));
  const std::pair<GameState, bool> states[] = {{GameState::InGame, true},
                                               {GameState::InStore, false},
                                               {GameState::GameOver, false},
                                               {GameState::Loading, false},
                                               {GameState::WinGame, false}};
  for (auto [state, counts] : states) {
    gm->gameState = state;
    // The count carries on from row to row, so each row measures its own gain; the tolerance
    // allows for a second not being a whole number of frames.
    const float before = hud->timePlaying;
    Seconds(1);
    EXPECT_NEAR(hud->timePlaying - before, counts ? 1.f : 0.f, 0.02f) << engine::EnumName(state);
  }
}

TEST_F(HudTest, PlayTimeIsSavedWhenASceneIsLeftAndReadBackOnlyWhileTheCountIsZero) {
  hud->timePlaying = 75.5f;
  // The scene hooks are called directly, so the saving and reading back are tested without loading
  // a scene.
  hud->OnLoadSceneStart();
  EXPECT_FLOAT_EQ(SaveSystem::LoadTimePlaying(), 75.5f);

  // Differs from the saved 75.5, so a wrong read would show. Only a count of exactly zero is
  // replaced by the saved time.
  hud->timePlaying = 3;
  hud->OnNewSceneLoaded();
  EXPECT_FLOAT_EQ(hud->timePlaying, 3) << "its own count wins once it runs";
  hud->timePlaying = 0;
  hud->OnNewSceneLoaded();
  EXPECT_FLOAT_EQ(hud->timePlaying, 75.5f);
  EXPECT_EQ(hud->sceneText->text, "Level01");
}

TEST_F(HudTest, ASecondHudDestroysItselfAndTheFirstKeepsItsCount) {
  hud->timePlaying = 12;
  engine::GameObject* copy = rt.Instantiate("UI/Screens/HUD");
  ASSERT_NE(copy, nullptr);
  // The copy needs a frame to notice the first HUD and be removed.
  rt.StepFixed();
  EXPECT_EQ(rt.FindObjectsOfType<HUD>().size(), 1u);
  EXPECT_EQ(HUD::instance(), hud);
  EXPECT_FLOAT_EQ(hud->timePlaying, 12);
}

TEST_F(HudTest, PauseButtonOpensThePageOnlyInPlayAndTheStateDumpShowsIt) {
  GameManager* gm = GameManager::instance();
  // Tried outside play first, where the button must do nothing; the second press then opens the
  // page.
  gm->gameState = GameState::GameOver;
  Press("Pause");
  EXPECT_FALSE(PauseScreen::IsOpen());
  gm->gameState = GameState::InGame;
  hud->UpdateCoinsText(42);
  hud->ShowLevelText("Nivel01");
  Press("Pause");
  ASSERT_TRUE(PauseScreen::IsOpen());
  const auto dump = engine::StateDump::Capture(rt);
  ASSERT_TRUE(dump.contains("ui"));
  EXPECT_EQ(dump["ui"]["screens"], nlohmann::ordered_json::array({"PauseScreen"}));
  EXPECT_EQ(dump["ui"]["hud"]["coins"], "x0042");
  EXPECT_EQ(dump["ui"]["hud"]["levelName"], "Nivel01");
}

TEST_F(HudTest, ALostFocusPausesPlayAndOneLostWithNoPlayToStopIsForgotten) {
  GameManager* gm = GameManager::instance();
  // A focus loss as SDL reports it, sent anew in every row.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  struct Case {
    GameState whileLost;
    bool pausedInPlay;
    const char* what;
  };
  // A loss in play pauses at once, and one during loading is kept until play begins. On the
  // game-over page or in a store it is dropped, so returning to play does not open the pause page.
  for (const Case& c : {Case{GameState::InGame, true, "in play"}, Case{GameState::Loading, true, "while loading"},
                        Case{GameState::GameOver, false, "on the game-over page"},
                        Case{GameState::InStore, false, "in a store"}}) {
    gm->gameState = c.whileLost;
    input->HandleEvent(lost);
    // The loss is handled while still in the row's state; only then does play start, and two more
    // frames would let a remembered loss open the page.
    Frames(3);
    gm->gameState = GameState::InGame;
    Frames(2);
    EXPECT_EQ(PauseScreen::IsOpen(), c.pausedInPlay) << c.what;
    // Open() gives back the page already up, so this removes that one. The frame after it
    // completes the removal before the next row.
    if (PauseScreen::IsOpen()) rt.Destroy(PauseScreen::Open()->gameObject());
    Frames(1);
    ASSERT_FALSE(PauseScreen::IsOpen());
  }
}

}  // namespace
