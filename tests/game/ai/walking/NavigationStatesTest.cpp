// Patrol and chase through the navigation agent on the arena map, whose middle wall stands
// between the enemy and its goal, and the chase offset's draws.
#include "game/ai/enemies/WayPointsManager.h"
#include "game/ai/states/walking/EnemyChasePlayerOnGroundState.h"
#include "game/ai/states/walking/EnemyPatrolState.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::EnemyChasePlayerOnGroundState;
using CombatSystem2D::EnemyPatrolState;

// The arena's wall fills x in [8, 9], y in [2, 8]; the way round passes above or below its
// ends, 3 units from the middle row.
struct WallWatch {
  float furthestFromMiddle = 0;
  bool enteredWall = false;
  void See(Vec2 p) {
    furthestFromMiddle = std::max(furthestFromMiddle, std::fabs(p.y - 5));
    if (p.x > 8 && p.x < 9 && p.y > 2 && p.y < 8) enteredWall = true;
  }
  bool wentRound() const { return furthestFromMiddle > 3 && !enteredWall; }
};

using NavigationStates = GroundFixture;

TEST_F(NavigationStates, TheChaserGoesRoundTheWallAndStopsItsOffsetShortOfTheHero) {
  LoadMap("GroundStatesArena.tmj");
  MakeWorld({12.5f, 5});
  GameObject* go = Body("Chaser", {3.5f, 5}, true);
  go->AddComponent<NavMeshAgent2D>();
  auto* chase = go->AddComponent<EnemyChasePlayerOnGroundState>();
  chase->initialState = true;
  chase->speed = 4;
  chase->chaseOfFset = {1, 0};
  EnemyController* enemy = Enemy(go);

  WallWatch watch;
  const bool finished = StepUntil(
      [&] {
        watch.See(At(go));
        return enemy->CurrentStateFinished();
      },
      12);
  ASSERT_TRUE(finished) << "stuck at " << At(go).x << ", " << At(go).y;
  EXPECT_TRUE(watch.wentRound()) << "furthest from the middle row: " << watch.furthestFromMiddle;

  // Facing right, it stops short of the hero on his left: (12.5 - 1, 5) within minDistance.
  EXPECT_EQ(go->transform().eulerAngles().y, 0);
  EXPECT_LE(Vec2::Distance(At(go), {11.5f, 5}), chase->minDistance + 0.02f);
  Seconds(0.5f);
  EXPECT_TRUE(chase->agent->isStopped) << "leaving stops the agent";
  EXPECT_LE(go->GetComponent<Rigidbody2D>()->velocity().Length(), 1e-3f);
  EXPECT_LE(Vec2::Distance(At(go), {11.5f, 5}), chase->minDistance + 0.05f);
}

TEST_F(NavigationStates, APatrolRefusesAPointAtItsFeetAndWalksRoundTheWallToTheNext) {
  LoadMap("GroundStatesArena.tmj");
  MakeWorld({2, 8.5f});
  GameObject* route = rt.Find("Route");
  ASSERT_NE(route, nullptr);
  auto* points = route->GetComponent<WayPointsManager>();
  ASSERT_NE(points, nullptr) << "the map's polyline is a Game/WayPoints";
  ASSERT_EQ(points->GetAllPoints().size(), 2u);
  EXPECT_EQ(points->GetAllPoints()[1], Vec2(12.5f, 5));

  GameObject* go = Body("Patroller", {3.5f, 5}, true);
  go->AddComponent<NavMeshAgent2D>();
  auto* patrol = go->AddComponent<EnemyPatrolState>();
  patrol->initialState = true;
  patrol->speed = 4;
  patrol->wayPointsManager = points;
  EnemyController* enemy = Enemy(go);

  // The first candidacy draws P0, under the patroller's feet: refused without a vision probe,
  // but the draw moved the walk on, so the next candidacy goes for P1.
  Seconds(0.15f);
  EXPECT_EQ(patrol->GetTryExecutionTimes(), 1);
  WallWatch watch;
  ASSERT_TRUE(StepUntil(
      [&] {
        watch.See(At(go));
        return enemy->CurrentStateIs<EnemyPatrolState>() && enemy->stateFinished;
      },
      12));
  EXPECT_EQ(patrol->targetPosition, Vec2(12.5f, 5));
  EXPECT_LE(Vec2::Distance(At(go), {12.5f, 5}), patrol->minDistance + 0.02f);
  EXPECT_TRUE(watch.wentRound()) << "furthest from the middle row: " << watch.furthestFromMiddle;
  EXPECT_EQ(go->transform().eulerAngles().y, 0) << "faces the point it walks to";
}

TEST_F(NavigationStates, WithAVisionProbeAPointAtItsFeetIsTakenUnlessTheHeroIsInSight) {
  MakeWorld({30, 30});
  auto manager = [&](Vec2 point) {
    GameObject* pts = rt.CreateObject("Points");
    rt.CreateObject("P0", &pts->transform())->transform().SetPosition(point);
    return pts->AddComponent<WayPointsManager>();
  };
  GameObject* go = Body("Patroller", {0, 0}, true);
  go->AddComponent<NavMeshAgent2D>();
  auto* patrol = go->AddComponent<EnemyPatrolState>();
  patrol->initialState = true;
  patrol->wayPointsManager = manager({0, 0});
  patrol->enemyVision = Probe(go, "Vision", {0, 0}, "Player", 2);
  auto* rest = go->AddComponent<AI::States::EnemyIdleState>();
  EnemyController* enemy = Enemy(go, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::NormalAwake; });
  rt.StepFixed();
  EXPECT_TRUE(patrol->StateCanBeExecuted()) << "hero out of sight";
  MoveHero({1, 0});
  rt.StepFixed();  // physics queries see where colliders were at the last step
  EXPECT_FALSE(patrol->StateCanBeExecuted()) << "hero in sight";

  // On the way to a far point, sighting the hero finishes the patrol.
  MoveHero({30, 30});
  patrol->wayPointsManager = manager({8, 0});
  enemy->StartAwakeEnemy();
  ASSERT_TRUE(enemy->CurrentStateIs<EnemyPatrolState>());
  Seconds(0.5f);
  EXPECT_TRUE(patrol->isCurrentState);
  EXPECT_GT(At(go).x, 0.3f);
  MoveHero(At(go) + Vec2{1.5f, 0});
  rt.StepFixed();
  EXPECT_TRUE(rest->isCurrentState) << "the patrol finished and the next state began";
}

TEST_F(NavigationStates, TheChaseOffsetIsDrawnOncePerEntryFromTheLastResult) {
  MakeWorld({40, 0});
  GameObject* go = Body("Chaser", {0, 0}, true);
  go->AddComponent<NavMeshAgent2D>();
  auto* chase = go->AddComponent<EnemyChasePlayerOnGroundState>();
  chase->initialState = true;
  chase->speed = 1;
  chase->chaseOfFset = {1, 0};
  chase->chaseOfFsetMax = {3, 0};
  chase->stateExitTime = 0.3f;
  auto* rest = go->AddComponent<AI::States::EnemyIdleState>();
  rest->stateExitTime = 0.1f;
  EnemyController* enemy = Enemy(go);

  // One entry after another; within an entry the offset never changes.
  std::vector<float> drawn;
  bool wasCurrent = false;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    rt.StepFixed();
    const bool current = enemy->CurrentStateIs<EnemyChasePlayerOnGroundState>() && chase->isCurrentState;
    if (current && !wasCurrent) drawn.push_back(chase->_chaseOfFset.x);
    if (current) {
      ASSERT_EQ(chase->_chaseOfFset.x, drawn.back()) << "redrawn during entry " << drawn.size();
    }
    wasCurrent = current;
  }
  ASSERT_GE(drawn.size(), 4u);

  // The same generator, drawn in the same order: the offset, then the entry's sound chance.
  Random replay(kSeed);
  float from = 1;
  for (size_t i = 0; i < drawn.size(); ++i) {
    from = replay.Range(from, 3.f);
    replay.Range(-2, 4);
    EXPECT_FLOAT_EQ(drawn[i], from) << "entry " << i;
    if (i > 0) {
      EXPECT_GE(drawn[i], drawn[i - 1]) << "the last result is the next lower bound";
    }
  }
  EXPECT_EQ(chase->chaseOfFset.x, drawn.back());
}

TEST_F(NavigationStates, ANegativeOffsetPutsTheChaserOnTheHerosOtherSide) {
  MakeWorld({5, 0});
  GameObject* go = Body("Chaser", {0, 0}, true);
  auto* chase = go->AddComponent<EnemyChasePlayerOnGroundState>();
  chase->chaseOfFset = {1, 0};
  chase->chaseOfFsetMax = {1, 0};
  chase->chaseCanBeNegativeX = true;
  Enemy(go, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::NormalAwake; });

  // Signs come from an integer in [-2, 2): both show up over a few draws, magnitudes stay 1.
  int negative = 0, positive = 0;
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(chase->StateCanBeExecuted());
    const float x = chase->_chaseOfFset.x;
    ASSERT_EQ(std::fabs(x), 1.f);
    (x < 0 ? negative : positive)++;
    EXPECT_EQ(chase->targetPosition, Vec2(5 + x * -1, 0)) << "facing right: hero.x - offset";
    chase->chaseOfFset = {1, 0};
  }
  EXPECT_GT(negative, 0);
  EXPECT_GT(positive, 0);
}

TEST_F(NavigationStates, WithoutHeroAgentOrManagerTheStatesAreRefusedOrStandStill) {
  GameObject* go = Body("Lonely", {0, 0}, true);
  auto* chase = go->AddComponent<EnemyChasePlayerOnGroundState>();
  chase->initialState = true;
  auto* patrol = go->AddComponent<EnemyPatrolState>();
  Enemy(go, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::NormalAwake; });
  EXPECT_FALSE(chase->StateCanBeExecuted()) << "no hero";
  EXPECT_FALSE(patrol->StateCanBeExecuted()) << "no way points";

  // A hero but no agent on the object: the chase runs and nothing moves.
  MakeWorld({5, 0});
  go->GetComponent<EnemyController>()->StartAwakeEnemy();
  ASSERT_TRUE(chase->isCurrentState);
  Seconds(0.5f);
  EXPECT_EQ(At(go), Vec2(0, 0));
  EXPECT_FALSE(go->GetComponent<EnemyController>()->stateFinished);
}

}  // namespace
}  // namespace ground_test
