// Jumps: the body an enemy without one gets for its jump, and when it goes again; the hops
// back and forth.
#include "game/ai/states/jumping/EnemyJumpRightLeftState.h"
#include "game/ai/states/jumping/EnemyJumpState.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::EnemyIdleState;
using AI::States::EnemyJumpRightLeftState;
using AI::States::EnemyJumpState;

using Jumping = GroundFixture;

// Checks two jumping states by stepping a physics world and watching position, facing and the
// states' flags. The first test enters a single jump by hand and ends it at different moments, to
// see that a body added for the jump is gone afterwards while an enemy's own body stays. The
// second lets a hopping state run for six seconds on a floor with a wall in its way.
TEST_F(Jumping, ABodyAddedForTheJumpGoesOnLandingOrWhenTheStateIsLeft) {
  struct Case {
    const char* what;
    bool ownBody;
    float leaveAt;  // seconds after entering; < 0: let it land
    bool bodyAfter;
    bool impulse;
  };
  // The exit at 0.05 s comes before take-off and the one at 0.4 s after it, so only the former
  // expects no upward movement.
  for (const Case& k : {Case{"lands", false, -1, false, true}, Case{"left mid-air", false, 0.4f, false, true},
                        Case{"left before take-off", false, 0.05f, false, false},
                        Case{"keeps its own body", true, -1, true, true}}) {
    SCOPED_TRACE(k.what);
    MakeWorld({10, 0});
    // The floor reaches 20 units every way, so the ground probe touches it all through the jump;
    // it is the air time that keeps the state from ending at once.
    GameObject* floor = Floor({-20, -20}, {20, 20});
    GameObject* go = Body("Jumper", {0, 0}, k.ownBody);
    auto* jump = go->AddComponent<EnemyJumpState>();
    jump->jumpForce = {1, 2};
    jump->groundChecker = Probe(go, "Ground", {0, 0}, "Ground", 0.05f);
    auto* idle = go->AddComponent<EnemyIdleState>();
    // NormalAwake replaces the fixture's AlwaysAwake so that StartAwakeEnemy below enters the jump
    // at a known moment, with no step in between.
    EnemyController* enemy = Enemy(go, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::NormalAwake; });
    enemy->targetToLook = hero->gameObject();
    enemy->StartAwakeEnemy();
    ASSERT_TRUE(jump->isCurrentState);
    EXPECT_EQ(enemy->targetToLook, nullptr);
    EXPECT_NE(go->GetComponent<Rigidbody2D>(), nullptr) << "a body for the jump from the start";

    bool movedUp = false;
    const double entered = rt.time.time;
    bool left = false;
    while (rt.time.time - entered < 1.5) {
      if (k.leaveAt >= 0 && !left && rt.time.time - entered >= k.leaveAt) {
        enemy->ExecuteState(idle);
        left = true;
      }
      rt.StepFixed();
      movedUp |= At(go).y > 0.05f;
      if (k.leaveAt < 0 && idle->isCurrentState) break;
    }
    if (k.leaveAt < 0) {
      EXPECT_TRUE(idle->isCurrentState) << "lands once it touches ground after its air time";
      EXPECT_GE(rt.time.time - entered, EnemyJumpState::kTakeOffDelay + EnemyJumpState::kAirTime - 0.02);
    }
    Seconds(1);  // well past any take-off
    EXPECT_EQ(movedUp, k.impulse);
    EXPECT_EQ(go->GetComponent<Rigidbody2D>() != nullptr, k.bodyAfter);
    EXPECT_FALSE(jump->isJumping);

    for (GameObject* g : {go, floor, hero->gameObject(), gm->gameObject()}) rt.DestroyImmediate(g);
  }
}

TEST_F(Jumping, TheHopperTurnsAtAWallAndHopsAgainAfterItsWait) {
  MakeWorld({0, 20});
  Floor({-20, -1}, {20, 1});
  Wall({2, -1}, {3, 1});
  GameObject* go = Body("Hopper", {0, 0}, true);
  go->GetComponent<Rigidbody2D>()->linearDrag = 4;
  auto* hop = go->AddComponent<EnemyJumpRightLeftState>();
  hop->initialState = true;
  hop->jumpForce = {2, 0};
  hop->jumpDuration = 0.3f;
  hop->waitDuration = 0.2f;
  // The probe sits 0.5 ahead with radius 0.1 and the wall begins at x = 2, so it touches from x =
  // 1.4 on; the check that the first turn comes beyond 1.3 leaves a little room.
  hop->blockChecker = Probe(go, "Block", {0.5f, 0}, "Wall", 0.1f);
  hop->fallChecker = Probe(go, "Fall", {0.5f, 0}, "Ground", 0.05f);
  hop->groundChecker = Probe(go, "Ground", {0, 0}, "Ground", 0.05f);
  EnemyController* enemy = Enemy(go);

  // Hops towards +x until the wall probe meets the wall, then turns and hops away.
  std::vector<float> turns;
  float lastFacing = 0;
  int hops = 0;
  bool wasJumping = false;
  for (int i = 0; i < 60 * 6; ++i) {
    rt.StepFixed();
    const float facing = go->transform().eulerAngles().y;
    if (facing != lastFacing) turns.push_back(At(go).x);
    lastFacing = facing;
    // Counts the moments when startedJumping turns true. At 0.3 + 0.2 s a hop, six seconds have
    // room for about twelve, so asking for four is lenient.
    if (hop->startedJumping && !wasJumping) ++hops;
    wasJumping = hop->startedJumping;
  }
  ASSERT_FALSE(turns.empty());
  EXPECT_GT(turns.front(), 1.3f);
  EXPECT_LT(At(go).x, turns.front()) << "hopped back after turning";
  EXPECT_GE(hops, 4) << "one hop per jumpDuration + waitDuration";
  EXPECT_FALSE(enemy->stateFinished);
}

}  // namespace
}  // namespace ground_test
