// The princess-snatching flyer's three phases: to the princess, carrying her to the level's
// final position (where the game starts, and only there), then away out of the world.
#include <cmath>

#include "game/ai/final_bosses/snatcher/BossController.h"
#include "game/levels/LevelManager.h"
#include "game/player/PrincessController.h"
#include "tests/game/ai/final_bosses/BossFixture.h"

namespace bosses_test {
namespace {

// The constructor places the princess, her goal and the level first, because Flyer() builds a boss
// whose starting place is measured from the princess at (2, 3). A test therefore calls Flyer()
// itself, once the scene is ready.
struct Snatcher : BossTest {
  PrincessController* lady = nullptr;
  LevelManager* level = nullptr;
  GameObject* goal = nullptr;

  Snatcher() {
    GameObject* p = rt.CreateObject("Princess");
    p->transform().SetPosition({2, 3, 0});
    lady = p->AddComponent<PrincessController>();
    GameObject* sprite = rt.CreateObject("Sprite", &p->transform());
    // The sprite sits on a child object, so hiding it leaves the princess's own object active and
    // still able to be moved to the goal.
    lady->spriteHolder = sprite->AddComponent<SpriteRenderer>();
    goal = rt.CreateObject("FinalPosition");
    goal->transform().SetPosition({20, 6, 0});
    level = LevelManager::instance();
    level->finalPos = goal;
    After(2.5f);  // past the manager's own entry into play
    gm->gameState = GameState::GameOver;  // any state but play: only the flyer starts the game
  }

  // The object stays inactive while speed and princess are filled in, so both are set by the time
  // activation wakes the component.
  BossController* Flyer() {
    GameObject* go = rt.CreateObject("Snatcher");
    go->SetActive(false);
    auto* boss = go->AddComponent<BossController>();
    boss->speed = 8;
    GameObject* carried = rt.CreateObject("CarriedPrincess", &go->transform());
    carried->SetActive(false);
    boss->princess = carried;
    go->SetActive(true);
    return boss;
  }
};

TEST_F(Snatcher, FliesToThePrincessCarriesHerToTheGoalThenLeavesTheWorld) {
  // A Ref is held because the boss destroys itself at the end, and the last wait reads that from
  // the handle turning false.
  Ref<BossController> boss = Flyer();
  EXPECT_EQ(BossController::instance(), boss.Get()) << "the scene's own flyer is the one";
  const Vec3 start = boss->transform().position();
  // The start is a whole number of units from the princess, at most 5 on each axis: x from -3 to 7
  // and y from -2 to 8.
  EXPECT_EQ(start.x - 2, std::round(start.x - 2));
  EXPECT_GE(start.x - 2, -5);
  EXPECT_LE(start.x - 2, 5);
  EXPECT_GE(start.y - 3, -5);
  EXPECT_LE(start.y - 3, 5);

  After(1);
  EXPECT_EQ(boss->transform().position(), start) << "nothing moves before the scene calls TakePrincess";
  boss->TakePrincess();
  EXPECT_TRUE(boss->takingPrincess);
  ASSERT_TRUE(StepUntil([&] { return !boss->takingPrincess; }, 5));
  EXPECT_LT(Vec2::Distance(boss->transform().position().xy(), {2, 3}), BossController::kArrival + 0.2f);
  EXPECT_TRUE(boss->princess->activeSelf()) << "she rides on the boss";
  EXPECT_FALSE(lady->spriteHolder->gameObject()->activeSelf()) << "the real princess is hidden";
  EXPECT_EQ(lady->transform().position().xy(), Vec2(20, 6)) << "and waits at the goal";
  // Picking her up must not start the game; only the arrival at the goal below may change the
  // state.
  EXPECT_EQ(gm->gameState, GameState::GameOver);

  ASSERT_TRUE(StepUntil([&] { return boss->goingToGoal; }, 1));
  ASSERT_TRUE(StepUntil([&] { return gm->gameState == GameState::InGame; }, 5));
  EXPECT_LT(Vec2::Distance(boss->transform().position().xy(), {20, 6}), BossController::kArrival + 0.2f);
  EXPECT_FALSE(boss->goingToGoal);
  // The pick-up happens near x = 2 and the goal is at x = 20, so this leg runs to the right
  // whatever the random start was.
  EXPECT_EQ(boss->transform().eulerAngles().y, 0) << "it flew right";

  ASSERT_TRUE(StepUntil([&] { return boss->goOut; }, 1));
  EXPECT_FALSE(boss->princess->activeSelf());
  EXPECT_TRUE(lady->spriteHolder->gameObject()->activeSelf());
  for (float v : {boss->goOutPosition.x, boss->goOutPosition.y}) {
    EXPECT_GE(std::fabs(v), 30);
    EXPECT_LT(std::fabs(v), 40);
  }
  // The farthest exit, (-40, -40), is about 76 units from the goal at (20, 6), or some 9.5 s at
  // speed 8, so 15 s leaves room for each possible draw.
  ASSERT_TRUE(StepUntil([&] { return !boss; }, 15));
}

}  // namespace
}  // namespace bosses_test
