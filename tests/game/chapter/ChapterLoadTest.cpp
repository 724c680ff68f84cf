// Every scene of the chapter loads the way the game loads it, and runs its first seconds
// without an error: the hero stands on ground (he neither falls nor gets hurt while nothing
// touches the controls), and the title scene still opens.
#include "ChapterMaps.h"
#include "ChapterWorld.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"

namespace chapter_test {
namespace {

struct SceneLoads : ChapterWorld, ::testing::WithParamInterface<std::string> {};

TEST_P(SceneLoads, BuildsAndRunsWithoutAnError) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(GetParam(), &error)) << error;
  game::GameManager::instance();
  Seconds(3);
  for (const std::string& line : errors) ADD_FAILURE() << line;
  ASSERT_NE(rt.activeScene(), nullptr);
  EXPECT_EQ(rt.activeScene()->name, GetParam());
  if (GetParam() == "MainScreen") return;

  EXPECT_EQ(game::GameManager::instance()->gameState, game::GameState::InGame);
  game::PlayerController* hero = game::PlayerController::instance();
  ASSERT_NE(hero, nullptr);
  std::unique_ptr<LevelMap> level = LoadLevel(GetParam(), &error);
  ASSERT_NE(level, nullptr) << error;
  engine::Vec2 placed = level->Position(*level->Of("Characters/Hero").at(0));
  engine::Vec3 at = hero->transform().position();
  EXPECT_NEAR(at.x, placed.x, 0.05);
  EXPECT_NEAR(at.y, placed.y, 0.05);
  EXPECT_FALSE(hero->isFalling);
  EXPECT_FALSE(hero->died);
  EXPECT_EQ(hero->health, 4) << "nothing hurts the hero while he waits at the door";
}

std::vector<std::string> Scenes() {
  std::vector<std::string> s{"MainScreen"};
  s.insert(s.end(), ChapterLevels().begin(), ChapterLevels().end());
  return s;
}

std::string SceneName(const ::testing::TestParamInfo<std::string>& scene) { return scene.param; }

INSTANTIATE_TEST_SUITE_P(Chapter, SceneLoads, ::testing::ValuesIn(Scenes()), SceneName);

}  // namespace
}  // namespace chapter_test
