// The way-point walker: its walk over the manager's points, its look target, the hero in
// sight, and a pause between points that is cut short.
#include <functional>

#include "game/ai/enemies/WayPointsManager.h"
#include "game/ai/states/walking/FollowWayPointsWalkingState.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::FollowWayPointsWalkingState;

struct WayPointWalker : GroundFixture {
  WayPointsManager* manager = nullptr;
  GameObject* go = nullptr;
  FollowWayPointsWalkingState* walk = nullptr;
  EnemyController* enemy = nullptr;

  void Make(const std::vector<Vec2>& points, float delay) {
    GameObject* m = rt.CreateObject("Points");
    manager = m->AddComponent<WayPointsManager>();
    for (size_t i = 0; i < points.size(); ++i)
      rt.CreateObject("P" + std::to_string(i), &m->transform())->transform().SetPosition(points[i]);
    go = Body("Walker", {0, 0}, false);
    walk = go->AddComponent<FollowWayPointsWalkingState>();
    walk->initialState = true;
    walk->speed = 6;
    walk->delayBetwenPoints = delay;
    walk->wayPointsManager = manager;
    enemy = Enemy(go);
  }
  std::string Point() const { return walk->currentPosition ? walk->currentPosition->name : "none"; }
  bool Arrived() const {
    return walk->currentPosition && Vec2::Distance(At(go), At(walk->currentPosition.Get())) <= walk->maxDistance + 0.01f;
  }
};

TEST_F(WayPointWalker, WalksTheManagersPingPongAndLooksAtEachPoint) {
  MakeWorld({0, 30});
  Make({{0, 0}, {2, 0}, {4, 0}}, 0.1f);
  // The goal taken on entry, then one per completed pause.
  std::vector<std::string> seen;
  bool wasPausing = false;
  while (seen.size() < 7 && rt.time.time < 6) {
    rt.StepFixed();
    if (seen.empty() && walk->currentPosition) seen.push_back(Point());
    if (wasPausing && !walk->changingPoint) {
      seen.push_back(Point());
      EXPECT_EQ(enemy->targetToLook, walk->currentPosition.Get()) << "looks at the point it walks to";
    }
    if (walk->changingPoint && !wasPausing) {
      EXPECT_TRUE(Arrived()) << "pauses only where it arrived";
    }
    wasPausing = walk->changingPoint;
  }
  // The far end comes twice in a row: there it turns to the same point again.
  const std::vector<std::string> expected{"P0", "P1", "P2", "P2", "P1", "P0", "P1"};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(enemy->stateFinished) << "it finishes only on seeing the hero";
}

TEST_F(WayPointWalker, SeeingTheHeroFinishesTheWalk) {
  MakeWorld({0, 30});
  Make({{0, 0}, {6, 0}}, 0.1f);
  walk->enemyVision = Probe(go, "Vision", {0, 0}, "Player", 1.5f);
  Seconds(0.5f);
  EXPECT_FALSE(enemy->stateFinished);
  MoveHero(At(go) + Vec2{1, 0});
  rt.StepFixed();
  rt.StepFixed();
  EXPECT_TRUE(enemy->stateFinished);
  // Refused while the hero is in sight.
  EXPECT_FALSE(walk->StateCanBeExecuted());
}

// However the pause between two points ends, the walker goes on to the next point.
TEST_F(WayPointWalker, APauseCutShortDoesNotLeaveTheWalkerWaiting) {
  struct Case {
    const char* what;
    std::function<void(WayPointWalker&)> cut;
    std::vector<Vec2> points;
    bool takeRotationPoints;
  };
  const std::vector<Vec2> level{{0, 0}, {3, 0}};
  const std::vector<Vec2> climb{{0, 0}, {3, 2}};
  const std::vector<Case> cases{
      {"its routine stopped", [](WayPointWalker& f) { f.walk->StopAllRoutines(); }, level, false},
      {"its component switched off and on",
       [](WayPointWalker& f) {
         f.walk->SetEnabled(false);
         EXPECT_FALSE(f.walk->changingPoint);
         f.walk->SetEnabled(true);
       },
       level, false},
      {"its object switched off and on",
       [](WayPointWalker& f) {
         f.go->SetActive(false);
         f.go->SetActive(true);
       },
       level, false},
      {"a point at another height drops the look target", [](WayPointWalker&) {}, climb, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MakeWorld({0, 30});
    Make(k.points, 0.5f);
    walk->takeRotationPoints = k.takeRotationPoints;
    ASSERT_TRUE(StepUntil([&] { return walk->changingPoint; }, 2)) << "never paused";
    Seconds(0.2f);
    k.cut(*this);
    // With the pause over, P1 is the goal and the walker gets there.
    ASSERT_TRUE(StepUntil([&] { return Point() == "P1" && Arrived(); }, 4)) << "stuck at " << Point();
    EXPECT_LT(Vec2::Distance(At(go), k.points[1]), 0.3f);
    if (k.takeRotationPoints) {
      EXPECT_EQ(enemy->targetToLook, nullptr);
    }
    // ... pauses there again and walks back (P1 is given twice: P0, P1, P1, P0).
    ASSERT_TRUE(StepUntil([&] { return Point() == "P0"; }, 3)) << "stuck at " << Point();
    for (GameObject* g : {go, manager->gameObject(), hero->gameObject(), gm->gameObject()}) rt.DestroyImmediate(g);
  }
}

}  // namespace
}  // namespace ground_test
