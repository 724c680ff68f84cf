// The game's part of the state dump.
#include "FlowTestParts.h"
#include "game/flow/StateDump.h"

using namespace game;
using namespace flow_test;

namespace {

using StateDumpTest = FlowFixture;

TEST_F(StateDumpTest, NamesTheStateAndSceneAndGivesTheTotals) {
  ASSERT_TRUE(LoadNow("Level03"));
  nlohmann::json before;
  AddGameState(before);
  // The whole object is compared, so a score or gameState key written without a manager would fail
  // here too.
  EXPECT_EQ(before, (nlohmann::json{{"sceneId", "Level03"}})) << "no manager is created for the dump";
  EXPECT_EQ(rt.FindObjectOfType<GameManager>(), nullptr);

  // The manager first comes into being here, which is why the dump without one has to be checked
  // before this line.
  GameManager* gm = GameManager::instance();
  gm->GiveCoin();
  gm->GiveScore(12);
  gm->SetInGame();
  Seconds(0.5f);
  nlohmann::json out;
  AddGameState(out);
  EXPECT_EQ(out["gameState"], "InGame");
  EXPECT_EQ(out["sceneId"], "Level03");
  EXPECT_EQ(out["score"], 12);
  EXPECT_EQ(out["coins"], 1);
  EXPECT_EQ(out["kills"], 0);
  EXPECT_EQ(out["deaths"], 0);
  EXPECT_NEAR(out["playTime"].get<double>(), 0.5, 0.02);
}

TEST_F(StateDumpTest, AnUnknownSceneDumpsAsTheMainScreen) {
  // The load succeeds, so the fallback comes from the dump not knowing the name, not from a failed
  // load.
  ASSERT_TRUE(LoadNow("Room"));
  nlohmann::json out;
  AddGameState(out);
  EXPECT_EQ(out["sceneId"], "MainScreen");
}

}  // namespace
