// The singleton accessor's variations as the flow's managers use them.
#include "FlowTestParts.h"
#include "BuildPaths.h"
#include "game/flow/SceneManager2.h"
#include "game/persistence/GamePersistenceSystem.h"

using namespace game;
using namespace flow_test;

namespace {

using AccessorTest = FlowFixture;

// A null component counts as not surviving. Otherwise the object that owns it has to sit in the
// runtime's don't-destroy scene, which scene loads leave alone.
bool Survives(engine::Runtime& rt, engine::Component* c) {
  return c && c->gameObject()->scene() == rt.dontDestroyOnLoadScene();
}

TEST_F(AccessorTest, ManagersAreCreatedFromTheirTemplatesAndSurviveLoads) {
  ASSERT_TRUE(LoadNow("Room"));
  GameManager* gm = GameManager::instance();
  SceneHelper* helper = SceneHelper::instance();
  SaveSystem* save = SaveSystem::instance();
  auto* persistence = Persistence::GamePersistenceSystem::instance();
  SceneManager2* loader = SceneManager2::instance();
  ASSERT_TRUE(gm && helper && save && persistence && loader);
  EXPECT_EQ(gm->name(), "GameManager");
  EXPECT_EQ(helper->name(), "SceneHelper");
  EXPECT_EQ(save->name(), "SaveSystem");
  EXPECT_EQ(persistence->name(), "GamePersistenceSystem");
  EXPECT_EQ(loader->name(), "SceneManager") << "an empty object made for it";
  // The element type is spelled out because the five pointers have different classes, so a bare
  // braced list could not deduce a common one.
  for (engine::Component* c : std::initializer_list<engine::Component*>{gm, helper, save, persistence, loader})
    EXPECT_TRUE(Survives(rt, c)) << c->ClassName();
  EXPECT_TRUE(gm->godMode) << "switches come from the template";

  // After a second load the same addresses must come back, and the count of one shows that no
  // accessor call quietly built a second manager beside the first.
  ASSERT_TRUE(LoadNow("Level03"));
  EXPECT_EQ(GameManager::instance(), gm);
  EXPECT_EQ(SceneHelper::instance(), helper);
  EXPECT_EQ(SaveSystem::instance(), save);
  EXPECT_EQ(SceneManager2::instance(), loader);
  EXPECT_EQ(rt.FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(AccessorTest, SearchOnEveryAccessFollowsTheScene) {
  ASSERT_TRUE(LoadNow("Room"));
  TestLevelCounters* first = TestLevelCounters::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->scene(), rt.activeScene()) << "not marked to survive";
  // The 3 marks this particular object, so the 0 read after the next load proves a fresh one even
  // if it happened to land at the same address.
  first->coins = 3;
  EXPECT_EQ(TestLevelCounters::instance(), first);

  ASSERT_TRUE(LoadNow("Level03"));
  // The search has to come before the accessor is asked again, because instance() would create a
  // replacement and hide that the old one was gone.
  EXPECT_EQ(rt.FindObjectOfType<TestLevelCounters>(), nullptr) << "died with its scene";
  TestLevelCounters* second = TestLevelCounters::instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->coins, 0);
  EXPECT_EQ(rt.FindObjectsOfType<TestLevelCounters>().size(), 1u);
}

TEST_F(AccessorTest, PowerUpAudioAccessorHandsOutTheOneAudioManager) {
  // Each of the two accessors keeps its own cache. This one runs first and creates the object, so
  // the second must find the existing one instead of instantiating the shared template again.
  TestAudioManager* viaPowerUps = TestPowerUpAudioManager::instance();
  TestAudioManager* audio = TestAudioManager::instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(viaPowerUps, audio);
  EXPECT_EQ(rt.FindObjectsOfType<TestAudioManager>().size(), 1u);
}

TEST_F(AccessorTest, WhileEmptyKeepsTheFirstOneEvenWhenAnotherAppears) {
  SceneHelper* helper = SceneHelper::instance();
  engine::GameObject* other = rt.CreateObject("AnotherHelper");
  other->AddComponent<SceneHelper>();
  EXPECT_EQ(SceneHelper::instance(), helper);
  rt.Destroy(helper->gameObject());
  rt.StepFixed();
  // With the cached helper destroyed, the accessor searches again and settles on the helper added
  // by hand, not on a new one from the template.
  EXPECT_EQ(SceneHelper::instance(), other->GetComponent<SceneHelper>()) << "a destroyed cache counts as empty";
}

TEST_F(AccessorTest, CreationIsReEntrant) {
  TestSelfReader* reader = TestSelfReader::instance();
  ASSERT_NE(reader, nullptr);
  auto all = rt.FindObjectsOfType<TestSelfReader>();
  // A single instantiation yields two readers, and both call the accessor from Awake while
  // creation is still under way. A nested call that instantiated again would push the count above
  // two.
  ASSERT_EQ(all.size(), 2u) << "one template instantiated, not one per Awake";
  for (TestSelfReader* r : all) EXPECT_EQ(r->seenInAwake, reader);
}

TEST_F(AccessorTest, GamePersistenceSystemBroughtByCodeRegistersItself) {
  engine::GameObject* go = rt.CreateObject("Persistence");
  auto* own = go->AddComponent<Persistence::GamePersistenceSystem>();
  EXPECT_TRUE(Survives(rt, own));
  // The accessor hands back the component added by hand, so no template copy is made and the count
  // stays at one.
  EXPECT_EQ(Persistence::GamePersistenceSystem::instance(), own);
  EXPECT_EQ(rt.FindObjectsOfType<Persistence::GamePersistenceSystem>().size(), 1u);
}

TEST_F(AccessorTest, TheGamesOwnTemplatesBuild) {
  // This swaps the fixture content for the game's own content folder, so the paths below load the
  // real templates.
  engine::Content::SetRoot(GAME_CONTENT_DIR);
  for (const char* path : {"Game/GameManager", "Scenes/SceneHelper", "SaveSystem/SaveSystem", "Game/GamePersistenceSystem"}) {
    engine::GameObject* go = rt.Instantiate(path);
    ASSERT_NE(go, nullptr) << path;
    EXPECT_EQ(go->components().size(), 1u) << path;
  }
  EXPECT_EQ(rt.FindObjectOfType<GameManager>()->platformId, PlatformId::PC);
  EXPECT_FALSE(log.Contains("error"));
}

}  // namespace
