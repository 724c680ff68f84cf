// The load sequence: order of notifications, waits, and the three ways the hero arrives.
#include <algorithm>

#include "FlowTestParts.h"
#include "game/flow/SceneManager2.h"

using namespace game;
using namespace flow_test;

namespace {

// The members stay null until Setup fills them, and hero stays null when a test asks for none. A
// test that skips Setup has to assign gm and helper itself before it uses Finished().
struct SceneHelperTest : FlowFixture {
  TestHero* hero = nullptr;
  TestLoadingScreen* loading = nullptr;
  SceneHelper* helper = nullptr;
  GameManager* gm = nullptr;

  // Builds everything the load sequence talks to and lets the manager settle. It returns void
  // because ASSERT_TRUE needs that; a failed assertion therefore leaves only this function, not
  // the calling test.
  void Setup(const std::string& firstScene, bool withHero = true) {
    ASSERT_TRUE(LoadNow(firstScene));
    if (withHero) hero = MakeHero();
    loading = MakeLoadingScreen();
    MakeHud();
    MakePersistentListener();
    // The link holds a function and not a pointer, so the counters are looked up afresh on each
    // use. A stored pointer would go stale as soon as the scene that owns them is left.
    ServiceLink<ILevelCounters>::Set([] { return TestLevelCounters::instance(); });
    gm = GameManager::instance();
    helper = SceneHelper::instance();
    Seconds(2.1f);  // past the manager's start sequence
    // Entries recorded during setup are dropped, so the list afterwards holds only what the test
    // itself causes.
    Events().clear();
  }
  // Counts the helper's running routines, so it is also true before anything has been requested;
  // ask only after starting a load.
  bool Finished() { return helper->RunningRoutineCount() == 0; }
  size_t IndexOf(const std::string& what) {
    auto n = Names();
    // A missing name gives the length of the list, which is past every real index, so an EXPECT_LT
    // with that name on the left fails.
    return static_cast<size_t>(std::find(n.begin(), n.end(), what) - n.begin());
  }
};

TEST_F(SceneHelperTest, DoorLoadFromALevelRunsTheWholeSequenceInOrder) {
  Setup("Level03");
  engine::GameObject* chest = rt.CreateObject("Chest");
  // The id becomes the name of the saved file, which is why chest1.dat is looked for once the load
  // is over.
  chest->AddComponent<PersistentGameObject>()->SetId("chest1");
  chest->AddComponent<TestSavable>()->value = 5;

  const double requested = rt.time.time;
  helper->LoadScene(SceneId::Level02, DoorId::DoorA);
  // The door and both scenes are recorded before LoadScene returns, while the old scene is still
  // active and can be taken as the origin.
  EXPECT_EQ(helper->fromDoorId, DoorId::DoorA);
  EXPECT_EQ(helper->fromScene, SceneId::Level03);
  EXPECT_EQ(helper->GetSceneToLoad(), SceneId::Level02);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));

  // Listeners hear a notification in no defined order: each group is collapsed to one entry.
  std::vector<std::string> sequence, starts, loads;
  // Entries starting with "start@" or "loaded@" go to their own group, and only the first of a
  // group leaves a marker in the sequence. Two start entries therefore show up as one "<start>",
  // whichever listener was told first.
  for (const std::string& n : Names()) {
    std::vector<std::string>* group = n.rfind("start@", 0) == 0 ? &starts : n.rfind("loaded@", 0) == 0 ? &loads : nullptr;
    if (group) {
      const char* marker = group == &starts ? "<start>" : "<loaded>";
      if (group->empty()) sequence.push_back(marker);
      group->push_back(n);
    } else if (n.rfind("hud.coins", 0) != 0 && n.rfind("hud.score", 0) != 0) {
      // Entries for the coin and score texts are left out, so the expected list does not depend on
      // how often the HUD refreshes them.
      sequence.push_back(n);
    }
  }
  const std::vector<std::string> expected = {
      "loading.show", "loading.shown", "<start>", "hero.hide", "<loaded>", "hud.updateMainCamera",
      "hero.place(3,6,180)", "hero.placed", "hero.show", "portal.closeDoor ReturnDoor", "portal.doorClosed",
      "loading.hide", "loading.hidden", "level.showName"};
  EXPECT_EQ(sequence, expected);
  // Sorting gives the groups a fixed order, so they can be compared exactly although the listeners
  // are told in no set order.
  std::sort(starts.begin(), starts.end());
  std::sort(loads.begin(), loads.end());
  EXPECT_EQ(starts, (std::vector<std::string>{"start@Level03 in Level03", "start@Persistent in Level03"}))
      << "the old scene is still active when the load starts";
  EXPECT_EQ(loads, (std::vector<std::string>{"loaded@Level02 in Level02", "loaded@Persistent in Level02"}));
  EXPECT_LT(IndexOf("loaded@Level02 in Level02"), IndexOf("hud.updateMainCamera"));

  // These four checks pin the pauses between steps: 0.1 s before the screen shows, 0.2 s before
  // the start notice, 0.4 s from hiding the hero to the load notice and 0.44 s after the door. The
  // tolerance allows for waits that end on a step boundary.
  EXPECT_NEAR(TimeOf("loading.show") - requested, 0.1, 0.02);
  EXPECT_NEAR(TimeOf("start@Persistent in Level03") - TimeOf("loading.shown"), 0.2, 0.02);
  EXPECT_NEAR(TimeOf("loaded@Level02 in Level02") - TimeOf("hero.hide"), 0.4, 0.02);
  EXPECT_NEAR(TimeOf("loading.hide") - TimeOf("portal.doorClosed"), 0.44, 0.02);

  EXPECT_TRUE(std::filesystem::exists(data.path() + "/Slot0/chest1.dat")) << "the left scene's states are saved";
  EXPECT_EQ(gm->gameState, GameState::InGame);
  EXPECT_EQ(hero->transform().position(), engine::Vec3(3, 6, 0));
  ASSERT_TRUE(helper->currentPortal);
  // The helper keeps the portal by its interface, which has no name, so the cast crosses over to
  // the component side of the same object.
  EXPECT_EQ(dynamic_cast<engine::Component*>(helper->currentPortal.Get())->name(), "ReturnDoor")
      << "the first return portal, not the first portal";
  EXPECT_FALSE(helper->putInFirePlace);
  EXPECT_FALSE(loading->covering);
}

TEST_F(SceneHelperTest, GameStateIsLoadingUntilTheHeroIsPlaced) {
  Setup("Level03");
  helper->LoadScene(SceneId::Level02);
  // Stops at three points of one load: hero hidden, hero shown again, and game entered. The first
  // two must still be Loading, so the hero being visible is not yet a sign that play has begun.
  ASSERT_TRUE(StepUntil([&] { return TimeOf("hero.hide") >= 0; }));
  EXPECT_EQ(gm->gameState, GameState::Loading);
  ASSERT_TRUE(StepUntil([&] { return TimeOf("hero.show") >= 0; }));
  EXPECT_EQ(gm->gameState, GameState::Loading) << "still closing the door";
  ASSERT_TRUE(StepUntil([&] { return gm->gameState == GameState::InGame; }));
  // The small margin accepts the game being entered in the very step in which the door finished
  // closing.
  EXPECT_GT(rt.time.time, TimeOf("portal.doorClosed") - 1e-6);
}

TEST_F(SceneHelperTest, NewGameFromTheMainScreenArrivesAtTheLevel01ReturnPortalWithoutTheDoor) {
  Setup("MainScreen");
  helper->LoadScene(SceneId::Level01);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  auto n = Names();
  // The place comes from the return portal in Level01, at (2,5) with rotation 0, and the hero is
  // put there exactly once.
  EXPECT_EQ(std::count(n.begin(), n.end(), "hero.place(2,5,0)"), 1);
  EXPECT_EQ(Names("portal.").size(), 0u) << "no door animation into Level01";
  EXPECT_EQ(Names("hero.restart").size(), 0u);
  EXPECT_LT(IndexOf("hero.show"), IndexOf("loading.hide"));
  EXPECT_FALSE(helper->putInFirePlace);
  EXPECT_EQ(gm->gameState, GameState::InGame);
}

TEST_F(SceneHelperTest, ContinueFromTheMainScreenArrivesAtTheSavedCheckpointFacingRight) {
  Setup("MainScreen");
  // A saved position exists and the target is not Level01, so this load must use the checkpoint
  // and not a portal.
  SaveSystem::SavePlayerPosition({7.5f, 2});
  // The hero is turned to face left beforehand; otherwise the later check that it faces right
  // would pass without anything having turned it.
  hero->transform().SetEulerAngles({0, 180, 0});
  helper->LoadScene(SceneId::Level02);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  const std::vector<std::string> tail = {"hero.restart", "hero.place(7.5,2,0)", "hero.placed", "hero.show",
                                         "loading.hide", "loading.hidden", "level.showName"};
  auto n = Names();
  // The comparison below steps back from the end by the length of the tail, so the list has to be
  // at least that long.
  ASSERT_GE(n.size(), tail.size());
  // Only the closing entries are compared, because the earlier part of the sequence has its own
  // test. The cast keeps the offset signed when it is taken from the end.
  EXPECT_EQ(std::vector<std::string>(n.end() - static_cast<long>(tail.size()), n.end()), tail);
  EXPECT_NEAR(TimeOf("hero.place(7.5,2,0)") - TimeOf("hero.restart"), 0.44, 0.02);
  EXPECT_FALSE(hero->transform().IsMirroredX());
  EXPECT_FALSE(helper->currentPortal) << "the portal search is skipped";
  EXPECT_FALSE(helper->putInFirePlace);
  EXPECT_EQ(gm->gameState, GameState::InGame);
}

TEST_F(SceneHelperTest, GameOverArmsTheCheckpointArrivalForTheNextLoad) {
  Setup("Level03");
  SaveSystem::SavePlayerPosition({4, 4});
  // Leaving Level03 would normally lead to a portal. The game over sets the flag that sends the
  // next load to the saved position (4,4) instead, and no portal entry may appear.
  helper->OnGameOver();
  EXPECT_TRUE(helper->putInFirePlace);
  helper->LoadScene(SceneId::Level02);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_GE(TimeOf("hero.place(4,4,0)"), 0);
  EXPECT_EQ(Names("portal.").size(), 0u);
}

TEST_F(SceneHelperTest, ALevelWithoutReturnPortalLeavesTheHeroWhereItWas) {
  Setup("Level02");
  // An unusual position is set first, so finding exactly (9,1,0) afterwards shows that the
  // sequence did not move the hero, although it still hid and showed it.
  hero->transform().SetPosition({9, 1, 0});
  helper->LoadScene(SceneId::Level03);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_EQ(Names("hero.place").size(), 0u);
  EXPECT_GE(TimeOf("hero.show"), 0);
  EXPECT_EQ(hero->transform().position(), engine::Vec3(9, 1, 0));
  EXPECT_FALSE(helper->currentPortal);
  EXPECT_EQ(gm->gameState, GameState::InGame);
  EXPECT_GE(TimeOf("level.showName"), TimeOf("loading.hidden"));
}

TEST_F(SceneHelperTest, ReloadKeepsTheDoorAndSceneOfTheLastRequest) {
  Setup("Level03");
  helper->LoadScene(SceneId::Level02, DoorId::DoorB);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  engine::RoutineHandle reload = helper->ReloadScene();
  // The reload works as a routine, so the handle must still be running here, and the scene is
  // checked only once it has ended.
  EXPECT_TRUE(reload.IsRunning());
  ASSERT_TRUE(StepUntil([&] { return !reload.IsRunning(); }));
  EXPECT_EQ(rt.activeScene()->name, "Level02");
  EXPECT_EQ(helper->fromDoorId, DoorId::DoorB);
  // Level02 is the active scene during the reload, so Level03 here proves that the reload did not
  // record a new origin.
  EXPECT_EQ(helper->fromScene, SceneId::Level03);
  EXPECT_EQ(helper->sceneToLoad, SceneId::Level02);
}

// With nobody to place (the title reached before any level) the sequence still takes the
// loading page down, or it would stay over the scene for good.
TEST_F(SceneHelperTest, WithoutAHeroTheSequenceEndsAfterTheLoadNotificationAndTakesTheScreenDown) {
  Setup("Level03", /*withHero=*/false);
  helper->LoadScene(SceneId::Level02);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  auto n = Names();
  auto camera = std::find(n.begin(), n.end(), "hud.updateMainCamera");
  ASSERT_NE(camera, n.end());
  // Everything after the camera update has to be just the fade-out, so no hero, portal or
  // level-name step ran.
  EXPECT_EQ(std::vector<std::string>(camera + 1, n.end()), (std::vector<std::string>{"loading.hide", "loading.hidden"}));
  EXPECT_FALSE(loading->covering);
  // The game is entered only after the hero has been placed, so without a hero the state stays at
  // Loading.
  EXPECT_EQ(gm->gameState, GameState::Loading);
}

TEST_F(SceneHelperTest, WithoutLoadingScreenOrHudTheirStepsAreSkipped) {
  // Setup is not used here because it would create the loading screen and the HUD that this test
  // has to do without.
  ASSERT_TRUE(LoadNow("Level03"));
  MakeHero();
  gm = GameManager::instance();
  helper = SceneHelper::instance();
  helper->LoadScene(SceneId::Level02);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_EQ(rt.activeScene()->name, "Level02");
  EXPECT_GE(TimeOf("hero.place(3,6,180)"), 0);
  EXPECT_EQ(gm->gameState, GameState::InGame);
}

TEST_F(SceneHelperTest, AFailedLoadIsLoggedAndTheGameStaysInTheCurrentScene) {
  Setup("Level03");
  helper->LoadScene(SceneId::Level09);  // no such file in the fixture content
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_TRUE(log.Contains("SceneHelper: scene 'Level09' could not be loaded"));
  EXPECT_EQ(rt.activeScene()->name, "Level03");
  // The scene was never replaced, so listeners must not be told of a new one. The checks below
  // show that the start of the sequence is undone: hero visible, screen down and game entered
  // again.
  EXPECT_EQ(Names("loaded@").size(), 0u);
  EXPECT_TRUE(hero->visible);
  EXPECT_FALSE(loading->covering);
  EXPECT_EQ(gm->gameState, GameState::InGame);
}

TEST_F(SceneHelperTest, LoadFirstTimeCoversTheScreenForAWhile) {
  Setup("MainScreen");
  engine::RoutineHandle h = helper->LoadFirstTime();
  ASSERT_TRUE(StepUntil([&] { return !h.IsRunning(); }));
  EXPECT_EQ(Names(), (std::vector<std::string>{"loading.show", "loading.shown", "loading.hide", "loading.hidden"}));
  // The screen stays fully shown for 0.6 s between the two fades.
  EXPECT_NEAR(TimeOf("loading.hide") - TimeOf("loading.shown"), 0.6, 0.02);
}

// Counts the calls instead of setting a flag, so that a repeated call can be noticed.
struct Listener : engine::Component, ISceneManager {
  int calls = 0;
  void OnSceneLoaded() override { ++calls; }
};

TEST_F(SceneHelperTest, SceneManager2LoadsWaitsAndCallsItsListenerOnce) {
  Setup("Level03");
  engine::GameObject* go = rt.CreateObject("Caller");
  // The caller has to outlive the load, because it is called back only after the scene that was
  // active at the request is gone.
  rt.DontDestroyOnLoad(go);
  auto* listener = go->AddComponent<Listener>();
  SceneManager2* loader = SceneManager2::instance();
  loader->InitializeComponent(listener);
  const double start = rt.time.time;
  loader->LoadScene(SceneId::Level01);
  ASSERT_TRUE(StepUntil([&] { return listener->calls > 0; }));
  EXPECT_EQ(rt.activeScene()->name, "Level01");
  // From request to callback takes about 5 s of game time, waits included.
  EXPECT_NEAR(rt.time.time - start, 5.0, 0.1);
  EXPECT_EQ(Names("hud.updateMainCamera").size(), 1u);
  // Four more seconds are run to catch a late second call, which the wait above would have missed
  // by stopping at the first.
  Seconds(4);
  EXPECT_EQ(listener->calls, 1);

  loader->LoadScene(SceneId::Level09);
  // Six seconds is longer than the 5 s a successful load needs, so an unchanged count means that
  // the failed load never calls the listener.
  Seconds(6);
  EXPECT_TRUE(log.Contains("SceneManager2: scene 'Level09' could not be loaded"));
  EXPECT_EQ(listener->calls, 1);
}

}  // namespace
