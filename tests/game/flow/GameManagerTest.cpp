// The game manager: creation, the game-state table, totals, restart, defeat and victory.
#include "FlowTestParts.h"

using namespace game;
using namespace flow_test;

namespace {

using GameManagerTest = FlowFixture;

TEST_F(GameManagerTest, CreationClearsNoShowAdsDetectsThePlatformAndReadsTheSavedTotals) {
  // The totals are saved before the manager exists, because it reads them while it is being
  // created.
  SaveSystem::SaveScore(120);
  SaveSystem::SaveCoins(7);
  SaveSystem::SaveKilledEnemies(5);
  ASSERT_TRUE(LoadNow("Level03"));
  // The HUD also has to exist first: the manager writes the saved totals to it during creation,
  // and the checks below expect them without any further call.
  auto* hud = rt.CreateObject("HUD")->AddComponent<TestHud>();

  GameManager* gm = GameManager::instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->noShowAds) << "the template sets it; creation clears it";
  EXPECT_EQ(ads().initializeCount, 1);
  EXPECT_EQ(ads().bannerCount, 1);
  EXPECT_EQ(gm->platformId, PlatformId::PC) << "detected, overriding the template's Android";
  EXPECT_EQ(gm->runtimePlatform, static_cast<int>(engine::PlatformKind::PC));
  EXPECT_EQ(gm->gameState, GameState::Loading);
  EXPECT_EQ(gm->totalScore, 120);
  EXPECT_EQ(gm->totalCoins, 7);
  EXPECT_EQ(gm->totalKilledEnemies, 5);
  EXPECT_EQ(hud->score, 120) << "the HUD shows the saved score at once";
  EXPECT_EQ(hud->coins, 7);

  // The saved 120 plus 3 gives 123, which shows that the loaded total is the base for counting and
  // not just a number put on display.
  gm->GiveScore(3);
  EXPECT_EQ(hud->score, 123) << "and counts on from it";
}

TEST_F(GameManagerTest, MutesThroughTheAudioManagerWhenAsked) {
  TestAudioManager* audio = TestAudioManager::instance();
  // The game's audio manager installs its own link; point it at the stand-in for this test.
  ServiceLink<IAudioMute>::Set([audio]() -> IAudioMute* { return audio; });
  engine::GameObject* go = rt.CreateObject("Template-less");
  // The object stays inactive while the component is added and muteSfx is set, so the switch is
  // already on when SetActive(true) starts the manager. Added to an active object, the manager
  // would start before the switch could be set.
  go->SetActive(false);
  auto* gm = go->AddComponent<GameManager>();
  gm->muteSfx = true;
  go->SetActive(true);
  EXPECT_TRUE(audio->sfxMuted);
  // Only muteSfx was set, so the music must be left alone; this catches the two switches being
  // tied together.
  EXPECT_FALSE(audio->musicMuted);
  ServiceLink<IAudioMute>::Set(nullptr);  // back to finding it in the scene
}

TEST_F(GameManagerTest, EntersGameTwoSecondsAfterItsFirstFrameEvenInAMenuScene) {
  ASSERT_TRUE(LoadNow("MainScreen"));
  GameManager* gm = GameManager::instance();
  // The two seconds count from the manager's first frame, so that frame is stepped on its own
  // before the timing starts.
  rt.StepFixed();
  Seconds(1.9f);
  EXPECT_EQ(gm->gameState, GameState::Loading);
  // The total is now 1.9 + 0.15 = 2.05 s, just past the two-second mark, while the check above at
  // 1.9 s was just short of it.
  Seconds(0.15f);
  EXPECT_EQ(gm->gameState, GameState::InGame);
}

TEST_F(GameManagerTest, StateTable) {
  ASSERT_TRUE(LoadNow("Level03"));
  GameManager* gm = GameManager::instance();
  // Each row names a method to call, the state expected after it and a label for the failure
  // message.
  struct Step {
    void (GameManager::*op)();
    GameState expected;
    const char* label;
  };
  // The rows run in order on one manager, so each starts from the state the row before it left;
  // moving a row changes what it tests. InitGame, for instance, is called from Loading, which
  // OpeningDoor has just set.
  const Step steps[] = {
      {&GameManager::SceneLoaded, GameState::InGame, "SceneLoaded"},
      {&GameManager::SetInStore, GameState::InStore, "SetInStore"},
      {&GameManager::SetInGame, GameState::InGame, "SetInGame"},
      {&GameManager::OpeningDoor, GameState::Loading, "OpeningDoor"},
      {&GameManager::InitGame, GameState::InGame, "InitGame in a level"},
      {&GameManager::GameOver, GameState::GameOver, "GameOver"},
      {&GameManager::OnLoadSceneStart, GameState::Loading, "OnLoadSceneStart (restart)"},
      {&GameManager::SceneLoaded, GameState::InGame, "SceneLoaded"},
      {&GameManager::WinGame, GameState::WinGame, "WinGame"},
  };
  // No time is stepped inside this loop, so the manager's own timed start sequence cannot change
  // the state between rows.
  for (const Step& s : steps) {
    (gm->*s.op)();
    EXPECT_EQ(gm->gameState, s.expected) << s.label;
  }
  EXPECT_TRUE(gm->InGameState() == false && gm->GetGameState() == GameState::WinGame);
}

TEST_F(GameManagerTest, MenuSceneIgnoresInitGameAndHudUpdates) {
  ASSERT_TRUE(LoadNow("MainScreen"));
  auto* hud = rt.CreateObject("HUD")->AddComponent<TestHud>();
  GameManager* gm = GameManager::instance();
  gm->InitGame();
  EXPECT_EQ(gm->gameState, GameState::Loading);
  gm->UpdateHud();
  // TestHud starts with coins at -1, so finding it still there means that neither the manager's
  // creation nor UpdateHud wrote to the HUD in a menu scene.
  EXPECT_EQ(hud->coins, -1);
}

TEST_F(GameManagerTest, TotalsReachTheLevelAndTheHud) {
  ASSERT_TRUE(LoadNow("Level03"));
  // The level counters and the HUD are made before the first coin is given, so both are there when
  // the totals are passed on.
  auto* level = TestLevelCounters::instance();
  auto* hud = rt.CreateObject("HUD")->AddComponent<TestHud>();
  GameManager* gm = GameManager::instance();
  gm->GiveCoin();
  gm->GiveCoin();
  gm->GiveScore(5);
  gm->EnemyKilled();
  EXPECT_EQ(gm->totalCoins, 2);
  EXPECT_EQ(level->coins, 2);
  EXPECT_EQ(hud->coins, 2);
  EXPECT_EQ(gm->totalScore, 5);
  EXPECT_EQ(level->score, 5);
  EXPECT_EQ(hud->score, 5);
  EXPECT_EQ(gm->totalKilledEnemies, 1);
  EXPECT_EQ(level->killedEnemies, 1);
  // The total is written out here and read back through the static loader, so the check covers the
  // saved record and not the manager's own field.
  gm->SaveScore();
  EXPECT_EQ(SaveSystem::LoadScore(), 5);
}

TEST_F(GameManagerTest, WithoutHudOrLevelTheTotalsStillCount) {
  // No scene is loaded and neither a HUD nor level counters are made, so passing the totals on
  // finds no receiver, and that must not stop the counting.
  GameManager* gm = GameManager::instance();
  gm->GiveCoin();
  gm->GiveScore(4);
  EXPECT_EQ(gm->totalCoins, 1);
  EXPECT_EQ(gm->totalScore, 4);
}

TEST_F(GameManagerTest, DeadEnemiesAreListedOnce) {
  GameManager* gm = GameManager::instance();
  gm->ReportEnemyDead("Level03/Slime");
  // The repeated report must leave the list unchanged. The comparison below also fixes the order,
  // which is that of the first reports.
  gm->ReportEnemyDead("Level03/Slime");
  gm->ReportEnemyDead("Level03/Bat");
  EXPECT_EQ(GameManager::deadEnemies, (std::vector<std::string>{"Level03/Slime", "Level03/Bat"}));
  EXPECT_TRUE(gm->EnemyIsDead("Level03/Bat"));
  EXPECT_FALSE(gm->EnemyIsDead("Level03/Orc"));
}

TEST_F(GameManagerTest, ASecondManagerFromASceneDestroysItselfAndTheFirstKeepsItsTotals) {
  ASSERT_TRUE(LoadNow("Level03"));
  GameManager* gm = GameManager::instance();
  gm->GiveCoin();
  gm->GiveScore(10);
  ASSERT_TRUE(LoadNow("Level04"));  // holds its own GameManager
  // One step is run so that the manager that came with Level04 has removed itself before the
  // managers are counted.
  rt.StepFixed();
  auto all = rt.FindObjectsOfType<GameManager>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], gm);
  EXPECT_EQ(GameManager::instance(), gm);
  // One coin and ten points were given before the load, so these values show that the survivor is
  // the manager that was already playing, with its totals intact.
  EXPECT_EQ(gm->totalCoins, 1);
  EXPECT_EQ(gm->totalScore, 10);
}

TEST_F(GameManagerTest, PlayTimeGrowsOnlyInGame) {
  GameManager* gm = GameManager::instance();
  ASSERT_TRUE(gm->gameData.has_value());
  // After this second the manager is still in its start sequence, so nothing is added to the play
  // time.
  Seconds(1);
  EXPECT_FLOAT_EQ(gm->gameData->timePlaying, 0) << "still Loading";
  Seconds(1.5f);  // the start sequence enters the game at 2 s
  // 1 s and 1.5 s make 2.5 s in all, and the game was entered at 2 s, which leaves 0.5 s of play.
  // The tolerance allows for the entry falling on a step boundary.
  EXPECT_NEAR(gm->gameData->timePlaying, 0.5, 0.02);
  // Time spent in the store and after the game over must not count, so both later checks expect
  // the same 0.5 s.
  gm->SetInStore();
  Seconds(1);
  EXPECT_NEAR(gm->gameData->timePlaying, 0.5, 0.02);
  gm->GameOver();
  Seconds(1);
  EXPECT_NEAR(gm->gameData->timePlaying, 0.5, 0.02);
}

TEST_F(GameManagerTest, WinGameSavesTheRunsTotals) {
  ASSERT_TRUE(LoadNow("Level03"));
  GameManager* gm = GameManager::instance();
  gm->GiveCoin();
  gm->GiveScore(42);
  gm->totalKilledEnemies = 9;
  // Entering the game directly skips the two-second start sequence, so the whole 0.5 s that
  // follows counts as play time.
  gm->SetInGame();
  Seconds(0.5f);
  gm->WinGame();
  EXPECT_EQ(gm->gameState, GameState::WinGame);
  // The summary is read back from storage, so the checks below show what WinGame wrote and not
  // what the manager holds in memory.
  GameData saved = SaveSystem::LoadGameData();
  EXPECT_EQ(saved.score, 42);
  EXPECT_EQ(saved.coins, 1);
  EXPECT_EQ(saved.killedEnemies, 9);
  EXPECT_NEAR(saved.timePlaying, 0.5f, 0.02);
  // Level03 is active, yet the saved scene stays the one that came with the loaded summary:
  // WinGame updates the totals and the time but not this field.
  EXPECT_EQ(saved.currentSceneId, static_cast<int32_t>(SceneId::Level01)) << "the loaded summary's scene";
}

TEST_F(GameManagerTest, AnUnreadableSaveRecordCostsOnlyItsOwnTotal) {
  // The coins get a proper record, and another file in the same slot is then filled with text that
  // is no record. Creating the manager has to log that file, carry on and still read the coins.
  SaveSystem::SaveCoins(SlotId::Slot0, 7);
  { std::ofstream(data.path() + "/Slot0/000002.dat") << "not a record"; }
  GameManager* gm = GameManager::instance();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->gameData.has_value());
  EXPECT_TRUE(log.Contains("ERROR EX dropped " + data.path() + "/Slot0/000002.dat: "));
  EXPECT_EQ(gm->totalScore, 0);
  EXPECT_EQ(gm->totalCoins, 7) << "the readable totals are kept";
  // Play time is kept in gameData, so seeing it grow shows that the summary is usable after the
  // failed read.
  gm->SetInGame();
  Seconds(0.2f);
  EXPECT_GT(gm->gameData->timePlaying, 0.0f);
}

TEST_F(GameManagerTest, RestartEmptiesTheDeadListReloadsAndResetsTheHero) {
  ASSERT_TRUE(LoadNow("Level02"));
  TestHero* hero = MakeHero();
  GameManager* gm = GameManager::instance();
  Seconds(2.1f);  // past the start sequence, so only the reload can enter the game
  gm->GiveScore(8);
  gm->GiveCoin();
  gm->ReportEnemyDead("a");
  gm->GameOver();
  EXPECT_EQ(gm->gameState, GameState::GameOver);
  gm->RestartGame();
  // RestartGame empties the list and raises the flag before it returns, while the reload itself is
  // still to come. The remaining checks wait until the game has been entered again.
  EXPECT_TRUE(GameManager::deadEnemies.empty());
  EXPECT_TRUE(GameManager::isRestarting);
  ASSERT_TRUE(StepUntil([&] { return gm->gameState == GameState::InGame; }));
  EXPECT_FALSE(GameManager::isRestarting);
  // One restart shows that the reload reached the hero, and reached it only once.
  EXPECT_EQ(hero->restarts, 1);
  EXPECT_EQ(rt.activeScene()->name, "Level02");
  EXPECT_EQ(gm->totalScore, 8) << "totals are not reset";
  EXPECT_EQ(gm->totalCoins, 1);
}

TEST(Advertising, RewardedVideoFinishesExactlyOnce) {
  struct Flaky : engine::Advertising {
    void Initialize() override {}
    void ShowSmartBannerBottom() override {}
    void ShowInterstitial() override {}
    // Reports success and then failure for the same video; only the first report may reach the
    // caller.
    void _ShowRewardedVideo(Finish finish) override {
      finish(true);
      finish(false);
    }
  };
  struct Broken : Flaky {
    // Throws without ever calling finish, so the caller can hear of the outcome only if the public
    // method turns the exception into a failed result.
    void _ShowRewardedVideo(Finish) override { throw std::runtime_error("no fill"); }
  };
  engine::LogCapture log;
  std::vector<bool> calls;
  Flaky flaky;
  flaky.ShowRewardedVideo([&](bool r) { calls.push_back(r); });
  Broken broken;
  broken.ShowRewardedVideo([&](bool r) { calls.push_back(r); });
  engine::LoggingAdvertising stub;
  stub.ShowRewardedVideo([&](bool r) { calls.push_back(r); });
  EXPECT_EQ(calls, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.Contains("Rewarded video failed: no fill"));
}

}  // namespace
