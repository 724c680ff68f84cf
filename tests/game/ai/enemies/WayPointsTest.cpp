#include <cmath>

#include "game/ai/enemies/FollowWayPoints.h"
#include "game/ai/enemies/Respawner.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "tests/game/ai/enemies/EnemyFixture.h"

namespace enemies_test {
namespace {

using WayPoints = EnemyFixture;

// Builds a manager with one child per point, in the given order, which is the order of the
// sequential walk. An empty list gives a manager without points.
WayPointsManager* Manager(Runtime& rt, const std::vector<Vec2>& points) {
  GameObject* go = rt.CreateObject("WayPoints");
  auto* m = go->AddComponent<WayPointsManager>();
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = rt.CreateObject("P" + std::to_string(i), &go->transform());
    p->transform().SetPosition({points[i].x, points[i].y, 0});
  }
  return m;
}

TEST_F(WayPoints, SequentialWalkGivesTheFarEndTwice) {
  struct Case {
    int points;
    std::vector<int> expected;
  };
  // With three points the walk runs 0, 1, 2, then 2 again before turning back through 1 to 0. The
  // near end is given once per round, so 1 follows directly.
  for (const Case& k : {Case{1, {0, 0, 0, 0, 0}}, Case{2, {0, 1, 1, 0, 1, 1, 0, 1}},
                        Case{3, {0, 1, 2, 2, 1, 0, 1, 2, 2, 1, 0, 1}}}) {
    std::vector<Vec2> points;
    // Each point's x is its index, so the x that comes back tells which point was given.
    for (int i = 0; i < k.points; ++i) points.push_back({static_cast<float>(i), 10.f});
    WayPointsManager* m = Manager(rt, points);
    std::vector<int> got;
    for (size_t i = 0; i < k.expected.size(); ++i) got.push_back(static_cast<int>(m->GetNextPoint().x));
    EXPECT_EQ(got, k.expected) << k.points << " points";
    EXPECT_EQ(m->GetAllPoints().size(), static_cast<size_t>(k.points));
  }
}

TEST_F(WayPoints, RandomDrawsLeaveTheWalkAloneAndAnEmptyManagerIsNotACrash) {
  WayPointsManager* m = Manager(rt, {{0, 0}, {1, 0}, {2, 0}});
  m->GetNextPoint();
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 60; ++i) {
    Vec2 p = m->GetRandomPoint();
    // The bounds are asserted before x is used as an index into the tally.
    ASSERT_GE(p.x, 0);
    ASSERT_LE(p.x, 2);
    ++seen[static_cast<int>(p.x)];
  }
  for (int n : seen) EXPECT_GT(n, 5);
  // The single GetNextPoint call left the index at 1, and sixty random draws have not moved it.
  EXPECT_EQ(m->indexPoint, 1);
  EXPECT_EQ(m->GetNextPoint().x, 1);

  WayPointsManager* empty = Manager(rt, {});
  empty->transform().SetPosition({4, 5, 0});
  LogCapture log;
  // Without points the manager answers with its own position, while the transform version returns
  // null.
  EXPECT_EQ(empty->GetNextPoint().x, 4);
  EXPECT_EQ(empty->GetRandomTransformPoint(), nullptr);
  EXPECT_TRUE(empty->GetAllPoints().empty());
  EXPECT_TRUE(log.Contains("has no way points"));
}

TEST_F(WayPoints, APlatformMovesInUnitStepsAlongTheLargerAxisFirst) {
  WayPointsManager* m = Manager(rt, {{2, 1}});
  GameObject* go = rt.CreateObject("Platform");
  // The platform stays inactive until its fields are set, so it does not start without a manager.
  go->SetActive(false);
  auto* f = go->AddComponent<FollowWayPoints>();
  f->wayPointsManager = m;
  f->speed = 4;
  f->waitBetweenUnits = 0.25f;
  go->SetActive(true);
  f->Activate();
  std::vector<Vec2> stops;
  for (int i = 0; i < 600 && stops.size() < 4; ++i) {
    // A stop is the step in which isMoving falls from true to false. The loop ends after four
    // stops or 600 steps, whichever comes first.
    const bool wasMoving = f->isMoving;
    rt.StepFixed();
    if (wasMoving && !f->isMoving) {
      Vec3 p = go->transform().position();
      stops.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
    }
  }
  ASSERT_GE(stops.size(), 2u);
  // x first (the larger offset), one unit at a time; then y; the stop 0.2 short is the arrival.
  EXPECT_NEAR(stops[0].x, 1, 0.25);
  EXPECT_NEAR(stops[0].y, 0, 1e-3);
  EXPECT_NEAR(stops[1].x, 2, 0.25);
  Vec3 end = go->transform().position();
  EXPECT_NEAR(end.x, 2, 0.25);
  EXPECT_NEAR(end.y, 1, 0.25);
}

struct Respawning : EnemyFixture {
  int made = 0;
  Respawning() {
    // Only the bat's path yields an object; any other returns null and reports the path through
    // error, if the caller passed one.
    rt.SetTemplateInstantiator([this](const std::string& path, Transform* parent, std::string* error) -> GameObject* {
      if (path != "Enemies/Bat") {
        if (error) *error = "no template " + path;
        return nullptr;
      }
      ++made;
      // Staged like a template: awakened by Instantiate once placed.
      GameObject* go = rt.CreateDormant("Bat", parent, rt.activeScene());
      State(go, "Bat");
      go->AddComponent<EnemyController>();
      return go;
    });
  }
};

TEST_F(Respawning, KeepsOneEnemyWhileInViewAndCancelsWhenTheViewIsLeft) {
  GameObject* go = rt.CreateObject("Respawner");
  go->transform().SetPosition({1, 2, 5});
  go->SetActive(false);
  auto* r = go->AddComponent<AI::SpawnSystem::Respawner>();
  r->enemyPrefab = "Enemies/Bat";
  go->SetActive(true);
  // Activation moves the respawner from z = 5 to 0.
  EXPECT_FLOAT_EQ(go->transform().position().z, 0);

  Seconds(3);
  EXPECT_EQ(made, 0);
  r->OnVisible();
  Seconds(1);
  // Leaving the view after one second drops the pending spawn: three more seconds bring nothing.
  r->OnInvisible();
  Seconds(3);
  EXPECT_EQ(made, 0);

  r->OnVisible();
  // The countdown starts afresh on the new view, with none at 1.9 s and one by 2.1 s.
  Seconds(1.9f);
  EXPECT_EQ(made, 0);
  Seconds(0.2f);
  ASSERT_EQ(made, 1);
  ASSERT_TRUE(r->currentEnemy);
  EXPECT_FLOAT_EQ(r->currentEnemy->transform().position().x, 1);
  EXPECT_NE(r->currentEnemy->GetComponent<EnemyBehaviour>(), nullptr);
  // Twice the delay passes without a second enemy, as the first is still alive.
  Seconds(4);
  EXPECT_EQ(made, 1);

  // Losing the enemy starts another countdown of about 2 s, with no new OnVisible needed.
  rt.Destroy(r->currentEnemy.Get());
  Frames(1);
  Seconds(1.9f);
  EXPECT_EQ(made, 1);
  Seconds(0.2f);
  EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace enemies_test
