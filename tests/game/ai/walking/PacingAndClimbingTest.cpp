// The pacing walker turning at walls and ledges, and the climber along a wall.
#include "game/ai/states/walking/EnemyClimbState.h"
#include "game/ai/states/walking/WalkRightLeftState.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::EnemyClimbState;
using AI::States::WalkRightLeftState;

using Pacing = GroundFixture;

struct Pacer {
  GameObject* go;
  WalkRightLeftState* walk;
  EnemyController* enemy;
};

// Probes ahead of its feet: one for walls at knee height, one for floor just past its toes.
Pacer MakePacer(GroundFixture& f, Vec2 at, float facing) {
  GameObject* go = f.Body("Pacer", at, false);
  go->transform().SetEulerAngles({0, facing, 0});
  auto* walk = go->AddComponent<WalkRightLeftState>();
  walk->initialState = true;
  walk->moveSpeed = 2;
  walk->blockChecker = f.Probe(go, "Block", {0.4f, 0.2f}, "Wall", 0.1f);
  walk->fallChecker = f.Probe(go, "Fall", {0.4f, 0}, "Ground", 0.05f);
  return {go, walk, f.Enemy(go)};
}

TEST_F(Pacing, TurnsAtTheWallAndAtTheLedge) {
  MakeWorld({0, 20});
  Floor({-3, -1}, {6, 1});
  Wall({6, -1}, {7, 1});
  struct Case {
    const char* what;
    Vec2 start;
    float facing;
    float turnX;  // where the probe meets the wall or leaves the floor
    float after;
    const char* log;
  };
  for (const Case& k : {Case{"wall ahead on the right", {4, 0}, 0, 5.5f, 180, "CHANGE DIRECTION TO 180"},
                        Case{"ledge ahead on the left", {-1, 0}, 180, -2.65f, 0, "CHANGE DIRECTION TO 0"}}) {
    SCOPED_TRACE(k.what);
    Pacer p = MakePacer(*this, k.start, k.facing);
    float turnedAt = NAN;
    for (int i = 0; i < 200 && std::isnan(turnedAt); ++i) {
      rt.StepFixed();
      if (p.go->transform().eulerAngles().y == k.after) turnedAt = At(p.go).x;
    }
    ASSERT_FALSE(std::isnan(turnedAt)) << "never turned";
    EXPECT_NEAR(turnedAt, k.turnX, 0.1f);
    EXPECT_NE(p.enemy->debugLog.find(k.log), std::string::npos) << p.enemy->debugLog;
    // It walks back the way it came and never finishes by itself.
    const float x = At(p.go).x;
    Seconds(0.25f);
    EXPECT_NEAR(std::fabs(At(p.go).x - x), 0.5f, 0.05f);
    EXPECT_LT(std::fabs(At(p.go).x - k.start.x), std::fabs(turnedAt - k.start.x));
    EXPECT_FALSE(p.enemy->stateFinished);
    rt.DestroyImmediate(p.go);
  }
}

TEST_F(Pacing, FacingAWallAndALedgeAtOnceTurnsEveryFrame) {
  MakeWorld({0, 20});
  // No floor anywhere and a wall on both sides: both probes call for a turn every frame.
  Wall({0.45f, -1}, {1, 1});
  Wall({-1, -1}, {-0.45f, 1});
  Pacer p = MakePacer(*this, {0, 0}, 0);
  Seconds(0.2f);  // woken
  std::vector<float> facings;
  for (int i = 0; i < 4; ++i) {
    rt.StepFixed();
    facings.push_back(p.go->transform().eulerAngles().y);
  }
  EXPECT_NE(facings[0], facings[1]);
  EXPECT_EQ(facings[0], facings[2]);
  EXPECT_EQ(facings[1], facings[3]);
}

TEST_F(Pacing, WithoutAFloorProbeOnlyWallsTurnIt) {
  MakeWorld({0, 20});
  Wall({3, -1}, {4, 1});
  GameObject* go = Body("Pacer", {0, 0}, false);
  auto* walk = go->AddComponent<WalkRightLeftState>();
  walk->initialState = true;
  walk->blockChecker = Probe(go, "Block", {0.4f, 0.2f}, "Wall", 0.1f);
  Enemy(go);
  Seconds(1);  // no floor anywhere: a walker that checked ledges would turn at once
  EXPECT_EQ(go->transform().eulerAngles().y, 0);
  EXPECT_GT(At(go).x, 1.5f);
  Seconds(1.5f);
  EXPECT_EQ(go->transform().eulerAngles().y, 180);
}

using Climbing = GroundFixture;

TEST_F(Climbing, ClimbsTowardsTheHerosHeightAndFinishesWhenItCannotGoOn) {
  struct Case {
    const char* what;
    Vec2 hero;
    bool ceiling;
    float finishY;  // about where it finishes
    bool blockedHook;
  };
  for (const Case& k : {Case{"loses the wall at its top", {0, 10}, false, 3.1f, false},
                        Case{"stops offsetY below the hero", {0, 4}, false, 1.7f, false},
                        Case{"meets a ceiling", {0, 10}, true, 1.5f, true}}) {
    SCOPED_TRACE(k.what);
    MakeWorld(k.hero);
    GameObject* wall = Wall({0.5f, -1}, {1.5f, 3});
    GameObject* ceiling = k.ceiling ? Box("Ceiling", "Block", {-0.5f, 2}, {0.4f, 2.5f}, false) : nullptr;
    GameObject* go = Body("Climber", {0, 0.5f}, true);
    auto* climb = go->AddComponent<EnemyClimbState>();
    climb->initialState = true;
    climb->speed = 2;
    climb->offsetY = 2;
    climb->wallChecker = Probe(go, "Wall", {0.5f, 0}, "Wall", 0.1f);
    climb->upBlockChecker = Probe(go, "Up", {0, 0.3f}, "Block", 0.2f);
    auto* enemy = Enemy<HookCountingController>(go);

    ASSERT_TRUE(StepUntil([&] { return enemy->stateFinished && enemy->currentState; }, 5));
    auto* body = go->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(At(go).y, k.finishY, 0.1f);
    EXPECT_EQ(enemy->blocks > 0, k.blockedHook);

    // Finished, it is left at the next selection (a refused climb still exits it): the body stops.
    rt.StepFixed();
    rt.StepFixed();
    EXPECT_EQ(body->velocity(), Vec2(0, 0));

    for (GameObject* g : {go, wall, ceiling, hero->gameObject(), gm->gameObject()})
      if (g) rt.DestroyImmediate(g);
  }
}

}  // namespace
}  // namespace ground_test
