// The flying states on a fixed step: where they fly, when they finish, the lunge's dive and
// climb, the wave's height, and the chase that starts itself.
#include <algorithm>

#include "game/ai/states/flying/ChasePlayerFlyingState.h"
#include "game/ai/states/flying/EnemyFlyParabolicLungeState.h"
#include "game/ai/states/flying/EnemyFlyToPositionState.h"
#include "game/ai/states/flying/EnemyWaveFlyState.h"
#include "game/ai/states/flying/FollowPlayerFlyingState.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::ChasePlayerFlyingState;
using AI::States::EnemyFlyParabolicLungeState;
using AI::States::EnemyFlyToPositionState;
using AI::States::EnemyIdleState;
using AI::States::EnemyWaveFlyState;
using AIEnemies::FollowPlayerFlyingState;

using Flying = GroundFixture;

// Each case builds its own world with the hero at (1, 1), which makes the targets (1, 1), (3, 1)
// and (1, 2.5). The idle state is there to show when the chase ends.
TEST_F(Flying, TheChaseFliesToItsOffsetFromTheHeroAndFinishesThere) {
  struct Case {
    const char* what;
    Vec2 start;
    Vec2 offset;  // drawn from [offset, offset]: fixed
    float maxDistance;
  };
  for (const Case& k : {Case{"straight at him", {-6, 3}, {0, 0}, 0.3f}, Case{"beside him", {5, -4}, {2, 0}, 0.3f},
                        Case{"above him", {0, -5}, {0, 1.5f}, 0.5f}}) {
    SCOPED_TRACE(k.what);
    MakeWorld({1, 1});
    GameObject* go = Body("Bat", k.start, false);
    auto* chase = go->AddComponent<ChasePlayerFlyingState>();
    chase->initialState = true;
    chase->speed = 6;
    chase->maxDistance = k.maxDistance;
    chase->currentOffset = k.offset;
    chase->offsetMax = k.offset;
    auto* rest = go->AddComponent<EnemyIdleState>();
    // The rest lasts longer than the 4 s wait below, so it is still the current state when the
    // predicate looks.
    rest->stateExitTime = 5;
    Enemy(go);
    const double started = rt.time.time;
    // A finished state is followed at once by the next one: the rest.
    ASSERT_TRUE(StepUntil([&] { return rest->isCurrentState; }, 4));
    EXPECT_LE(Vec2::Distance(At(go), Vec2{1, 1} + k.offset), k.maxDistance + 0.11f);
    // At 6 units/s it took about as long as the straight line needs.
    const float line = Vec2::Distance(k.start, Vec2{1, 1} + k.offset) - k.maxDistance;
    // For the second case the line from (5, -4) to (3, 1) is 5.39 units, less 0.3 of reach: 5.09 /
    // 6 = 0.85 s. With the 0.1 s allowed for the start, about 0.95 s is expected.
    EXPECT_NEAR(static_cast<float>(rt.time.time - started), 0.1f + line / 6, 0.1f);
    // The loop builds a new world for the next case, so this one's objects are cleared first.
    DestroyObjects();
  }
}

// Three chasers share one world with the hero at the origin, each showing a different reason why a
// chase does or does not start. They are checked together after one second, then the hero moves
// into sight of the second.
TEST_F(Flying, AChaserWithinReachIsRefusedAndOneWithOnlyOutsideStartsStartsItselfOnSight) {
  MakeWorld({0, 0});
  GameObject* near = Body("Near", {0.2f, 0}, false);
  auto* nearChase = near->AddComponent<ChasePlayerFlyingState>();
  auto* nearIdle = near->AddComponent<EnemyIdleState>();
  nearIdle->initialState = true;
  // Such a short rest ends several times within the second, so the selection gets round to the
  // chase and has it refused. The count of tries checked below tells a refusal from a chase that
  // was never considered.
  nearIdle->stateExitTime = 0.1f;
  Enemy(near);

  // Asleep for good: only its own trigger can start it.
  GameObject* far = Body("Far", {4, 0}, false);
  auto* trigger = far->AddComponent<ChasePlayerFlyingState>();
  trigger->onlyExternExecution = true;
  trigger->speed = 4;
  trigger->enemyVision = Probe(far, "Vision", {0, 0}, "Player", 2);
  far->AddComponent<EnemyIdleState>()->initialState = true;
  auto* sleeper = Enemy(far, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::AwakeByVision; });

  // The same probe on a chaser that the ordinary selection may start: its trigger never fires.
  GameObject* plain = Body("Plain", {-4, 0}, false);
  auto* plainChase = plain->AddComponent<ChasePlayerFlyingState>();
  // The hero is 4 units away and well inside this 8-unit probe, so sight is not what holds it
  // back; the difference from the one before is that onlyExternExecution is left unset.
  plainChase->enemyVision = Probe(plain, "Vision", {0, 0}, "Player", 8);
  plain->AddComponent<EnemyIdleState>()->initialState = true;
  Enemy(plain, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::AwakeByVision; });

  Seconds(1);
  EXPECT_FALSE(plainChase->WasExecuted());
  EXPECT_FALSE(nearChase->WasExecuted());
  EXPECT_GT(nearChase->GetTryExecutionTimes(), 0);
  EXPECT_FALSE(trigger->WasExecuted()) << "the hero is 4 units away, out of its 2-unit sight";

  // The hero is now 1.5 units from the chaser at (4, 0), inside its 2-unit sight.
  MoveHero({2.5f, 0});
  Seconds(0.1f);
  EXPECT_TRUE(trigger->isCurrentState);
  // The trigger runs the state on its own; the enemy itself stays asleep.
  EXPECT_FALSE(sleeper->enemyIsAwake);
}

TEST_F(Flying, TheFollowerHoversOnItsFarSideAndTurnsAFifthOfASecondLate) {
  MakeWorld({0, 0});
  GameObject* go = Body("Wisp", {-5, 2}, false);
  auto* follow = go->AddComponent<FollowPlayerFlyingState>();
  follow->initialState = true;
  follow->speed = 8;
  follow->offset = {2, 1};
  follow->maxDistance = 0.1f;
  EnemyController* enemy = Enemy(go);
  Seconds(2);
  // Facing right, it hangs 2 units to the hero's left and 1 above.
  EXPECT_NEAR(At(go).x, -2, 0.15f);
  EXPECT_NEAR(At(go).y, 1, 0.15f);
  EXPECT_EQ(enemy->rotation.y, 0);

  // The hero jumps from the follower's right to its left, since it hovers near x = -2, so it has
  // to turn to a yaw of 180.
  MoveHero({-6, 0});
  float turnedAt = -1;
  const double crossed = rt.time.time;
  // The result is not checked here: if the turn never comes, the wait runs its full 2 s and the
  // comparison with kTurnDelay fails.
  StepUntil([&] { return enemy->rotation.y == 180; }, 2);
  turnedAt = static_cast<float>(rt.time.time - crossed);
  EXPECT_NEAR(turnedAt, FollowPlayerFlyingState::kTurnDelay, 0.05f);
  // Following has no arrival; reaching the hover point must not finish the state.
  EXPECT_FALSE(enemy->stateFinished);
}

TEST_F(Flying, FlyToPositionReachesItsDestinationOrKeepsItsLastCourseWithout) {
  // The hero stands far from both the perch and the course, so a flight that aimed at him would
  // miss the expected positions.
  MakeWorld({20, 20});
  GameObject* perch = rt.CreateObject("Perch");
  perch->transform().SetPosition({3, 4, 0});
  GameObject* go = Body("Crow", {0, 0}, false);
  auto* fly = go->AddComponent<EnemyFlyToPositionState>();
  fly->initialState = true;
  fly->speed = 5;
  fly->SetDestination(perch);
  auto* rest = go->AddComponent<EnemyIdleState>();
  rest->stateExitTime = 5;
  EnemyController* enemy = Enemy(go);
  ASSERT_TRUE(StepUntil([&] { return rest->isCurrentState; }, 3));
  EXPECT_LE(Vec2::Distance(At(go), {3, 4}), 0.3f + 0.09f);

  // The destination goes; the next flight carries on along the last course and never arrives.
  fly->direction = {1, 0};
  // With no destination left, the hand-set direction and distance stand. A distance of 10 is well
  // beyond arrival, so the state keeps flying: 5 units to the right in one second, with no change
  // in height.
  fly->distance = 10;
  fly->destination.Reset();
  // The enemy is in its 5 s rest, so the flight has to be forced rather than waited for.
  enemy->ForceExecutionState(fly);
  const Vec2 from = At(go);
  Seconds(1);
  EXPECT_NEAR(At(go).x - from.x, 5, 0.1f);
  EXPECT_NEAR(At(go).y, from.y, 1e-4f);
  EXPECT_FALSE(enemy->stateFinished);
}

// The hero is at height 0 and the bat starts 4 units above and 4 to the left. The lunge runs twice
// from the same place to show that nothing left over from the first dive spoils the second.
TEST_F(Flying, EveryLungeDivesToTheHerosHeightAndClimbsBack) {
  MakeWorld({0, 0});
  GameObject* go = Body("Bat", {-4, 4}, false);
  auto* lunge = go->AddComponent<EnemyFlyParabolicLungeState>();
  lunge->initialState = true;
  lunge->moveSpeed = {4, 6};
  lunge->minDistance = 0.3f;
  lunge->maxDistance = 3;
  auto* rest = go->AddComponent<EnemyIdleState>();
  rest->stateExitTime = 5;
  EnemyController* enemy = Enemy(go);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first lunge" : "second lunge");
    if (round == 0) {
      ASSERT_TRUE(StepUntil([&] { return lunge->isCurrentState; }, 1));
    } else {
      // The first lunge ended past the hero, so the bat is put back before the state is forced.
      go->transform().SetPosition({-4, 4, 0});
      enemy->ForceExecutionState(lunge);
    }
    // The sequential selection may start the lunge again straight after it finishes.
    const int runs = lunge->GetExecutionTimes();
    float lowest = 100, lowestX = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
          // The predicate also samples the path on the way, keeping the lowest point and its x,
          // because the end position alone would not show how deep the dive went.
          if (At(go).y < lowest) {
            lowest = At(go).y;
            lowestX = At(go).x;
          }
          // The end shows either as the rest taking over or as a higher run count, when the lunge
          // has followed itself and the rest was never current.
          return rest->isCurrentState || lunge->GetExecutionTimes() > runs;
        },
        5));
    EXPECT_NEAR(lowest, 0, 0.35f) << "dives to the hero's height";
    EXPECT_GT(At(go).y, 3) << "and climbs back past maxDistance";
    EXPECT_GT(At(go).x, lowestX + 1) << "moving on past him";
  }
}

// The expected height fits a vertical speed of amplitude * cos(speed * t), whose integral swings
// by amplitude / speed each way. The cases give 2, 0.5 and 1 units from trough to crest.
TEST_F(Flying, TheWaveBobsByTwiceItsAmplitudeOverSpeed) {
  struct Case {
    float amplitude, speed;
  };
  for (const Case& k : {Case{1, 1}, Case{0.5f, 2}, Case{2, 4}}) {
    SCOPED_TRACE(k.amplitude);
    MakeWorld({10, 10});
    GameObject* go = Body("Wisp", {0, 0}, false);
    auto* wave = go->AddComponent<EnemyWaveFlyState>();
    wave->initialState = true;
    wave->amplitude = k.amplitude;
    wave->speed = k.speed;
    Enemy(go);
    float lo = 100, hi = -100;
    // The predicate returns false each time, so this simply steps for one and a half periods,
    // about 9.4 s at speed 1. That covers a full crest and trough wherever in the wave the flight
    // begins.
    StepUntil(
        [&] {
          lo = std::min(lo, At(go).y);
          hi = std::max(hi, At(go).y);
          return false;
        },
        2 * 3.14159f / k.speed * 1.5f);
    EXPECT_NEAR(hi - lo, 2 * k.amplitude / k.speed, 0.05f * k.amplitude / k.speed + 0.01f);
    // The wave moves only up and down; the x it started with must hold.
    EXPECT_NEAR(At(go).x, 0, 1e-5f);
    DestroyObjects();
  }
}

}  // namespace
}  // namespace ground_test
