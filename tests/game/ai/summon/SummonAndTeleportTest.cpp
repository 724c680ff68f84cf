// Summoning enemies and projectiles (counts, places and timing on a seeded generator), the
// teleports (destinations, the hidden interval, a teleporter with no body to hide), and the
// states that switch ordinary damage off and on: the dormant wake-up and the shield.
#include <algorithm>
#include <set>

#include "game/ai/enemies/EnemyHurtState.h"
#include "game/ai/states/summon/EnemyActivationState.h"
#include "game/ai/states/summon/EnemyPoseStates.h"
#include "game/ai/states/summon/EnemySummonEnemiesState.h"
#include "game/ai/states/summon/EnemySummonProjectilesState.h"
#include "game/ai/states/summon/EnemyTeleportState.h"
#include "game/camera/InvisibleReporter.h"
#include "game/combat/PlayerChaserProjectile.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::EnemyActivateShieldState;
using AI::States::EnemyActivationState;
using AI::States::EnemyHurtState;
using AI::States::EnemyHurtStateOne;
using AI::States::EnemySummonEnemiesState;
using AI::States::EnemySummonProjectilesState;
using AI::States::EnemyTeleportState;

// Runs enemies in small worlds stepped at a fixed rate and compares when and where things happen
// with times worked out from the states' settings. The tests share a recipe: MakeWorld places the
// hero, Body returns an inactive object, states are added and configured, and Enemy switches it
// on. Several then step the clock until an idle state takes over, which marks the end of the state
// under test. Tests that build a world per case destroy its objects before the next one, so no
// enemy or hero carries over, though the clock runs on.
struct Summon : GroundFixture {
  WayPointsManager* Points(const std::vector<Vec2>& at) {
    GameObject* go = rt.CreateObject("Points");
    auto* m = go->AddComponent<WayPointsManager>();
    for (size_t i = 0; i < at.size(); ++i) {
      GameObject* p = rt.CreateObject("P" + std::to_string(i), &go->transform());
      p->transform().SetPosition({at[i].x, at[i].y, 0});
    }
    return m;
  }
  // Enemies that stand still for good, to fill the scene.
  void Bystanders(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = Body("Bystander", {-10.f - i, 10}, false);
      go->AddComponent<AI::States::EnemyIdleState>()->initialState = true;
      Enemy(go);
    }
  }
};

TEST_F(Summon, TheSummonerIsRefusedOnceTheOthersReachItsLimit) {
  struct Case {
    int others;
    bool summons;
  };
  // With the limit at 4, four bystanders get the summoner refused, while three let it through; it
  // then adds its two slimes, ending with 3 + 1 + 2 = 6 enemies.
  for (const Case& k : {Case{4, false}, Case{3, true}}) {
    SCOPED_TRACE(k.others);
    MakeWorld({0, 0});
    Bystanders(k.others);
    GameObject* go = Body("Necromancer", {5, 0}, false);
    auto* summon = go->AddComponent<EnemySummonEnemiesState>();
    summon->initialState = true;
    summon->maxEnemiesNumber = 4;
    summon->enemiesNumberToSpawn = 2;
    summon->enemies = {"Enemies/Slime"};
    summon->wayPointsManager = Points({{8, 0}});
    Enemy(go);
    Seconds(2);
    EXPECT_EQ(summon->WasExecuted(), k.summons);
    // Above the limit once it proceeds: nothing stops a summoning half-way.
    EXPECT_EQ(Named("Slime").size(), k.summons ? 2u : 0u);
    // Left-over bystanders and slimes would count towards the limit in the next case.
    DestroyObjects();
  }
}

TEST_F(Summon, EnemiesAppearAtTheWayPointsAfterTheirFeedbackAndKeepComingOnceTheStateIsLeft) {
  MakeWorld({0, 0});
  const std::vector<Vec2> spots{{6, 0}, {6, 3}, {9, 0}};
  GameObject* go = Body("Necromancer", {5, 0}, false);
  auto* summon = go->AddComponent<EnemySummonEnemiesState>();
  summon->initialState = true;
  summon->enemiesNumberToSpawn = 4;
  summon->feedbackDuration = 0.3f;
  summon->delayBetweenSpanwns = 0.5f;
  summon->feedBackPrefab = "Combat/HitSpark";
  summon->enemies = {"Enemies/Slime", "Enemies/Bug"};
  summon->wayPointsManager = Points(spots);
  summon->stateExitTime = 0.5f;  // left long before the last one comes
  // Gives the enemy a state to move on to; its 30 s exit time outlasts the test, so it is still
  // current when the last enemy has come.
  auto* rest = go->AddComponent<AI::States::EnemyIdleState>();
  rest->stateExitTime = 30;
  Enemy(go);

  // Each enemy comes 0.2 s after its feedback, the next one 0.7 s after that.
  std::vector<double> times;
  std::set<std::pair<float, float>> places;
  std::set<GameObject*> known;
  size_t seen = 0;
  StepUntil(
      [&] {
        std::vector<GameObject*> now = Named("Slime");
        for (GameObject* b : Named("Bug")) now.push_back(b);
        // One time is noted per growth, not per enemy: two arriving in the same step would leave
        // fewer than four times, and the size check after the loop would fail.
        if (now.size() > seen) {
          // Where the newcomer stands as it appears; the others are on their way by now.
          times.push_back(rt.time.time);
          for (GameObject* e : now)
            if (!known.contains(e)) {
              places.insert({At(e).x, At(e).y});
              known.insert(e);
            }
          seen = now.size();
        }
        return seen == 4;
      },
      5);
  ASSERT_EQ(times.size(), 4u);
  EXPECT_TRUE(rest->isCurrentState) << "the state was left after its exit time";
  // 0.1 s until the state starts, 0.3 s of feedbackDuration and the 0.2 s after the feedback give
  // 0.6; each later enemy adds 0.5 + 0.2, so they are due at 0.6, 1.3, 2.0 and 2.7 s. The state is
  // left at about 0.6 s, so the later ones arrive without it.
  const double first = 0.1 + 0.3 + 0.2;
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], first + 0.7 * static_cast<double>(i), 0.04) << i;
  for (const auto& [x, y] : places)
    EXPECT_TRUE(std::any_of(spots.begin(), spots.end(), [&](Vec2 s) { return Vec2::Distance(s, {x, y}) < 0.3f; }))
        << x << "," << y;
}

TEST_F(Summon, ProjectilesRiseOneAtEachPointInTurnAndTheStateFinishesAfterItsDelay) {
  MakeWorld({0, -20});
  const std::vector<Vec2> spots{{-2, 2}, {0, 3}, {2, 2}};
  GameObject* go = Body("Caller", {0, 0}, false);
  auto* summon = go->AddComponent<EnemySummonProjectilesState>();
  summon->initialState = true;
  summon->pointsManager = Points(spots);
  summon->projectilePrefab = "Combat/WispOrb";
  summon->delayBetweenProjectiles = 0.5f;
  summon->stateDelayFinish = 1;
  // Counted from each orb's own appearance: the first, made at 0.1 s, is still waiting when the
  // third comes at 1.1 s and is under way by the last check at about 3.1 s.
  summon->projectileAttackDelay = 2;
  auto* rest = go->AddComponent<AI::States::EnemyIdleState>();
  rest->stateExitTime = 30;
  Enemy(go);

  std::vector<std::pair<double, Vec2>> made;
  StepUntil(
      [&] {
        std::vector<GameObject*> orbs = Named("WispOrb");
        // Takes the last orb listed as the newest. The orbs must stay alive meanwhile, since their
        // number has to pass the number already noted.
        if (orbs.size() > made.size()) made.push_back({rt.time.time, At(orbs.back())});
        return made.size() == 3;
      },
      3);
  ASSERT_EQ(made.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(made[i].first, 0.1 + 0.5 * static_cast<double>(i), 0.04);
    EXPECT_NEAR(Vec2::Distance(made[i].second, spots[i]), 0, 0.01f);
  }
  // Each waits its attack delay before it homes in.
  auto* orb = Named("WispOrb").front()->GetComponent<CombatSystem2D::PlayerChaserProjectile>();
  EXPECT_FALSE(orb->launching);
  // The last one came at 1.1 s; after its 0.5 s gap the state waits a second and finishes.
  EXPECT_TRUE(StepUntil([&] { return rest->isCurrentState; }, 2));
  EXPECT_NEAR(rt.time.time, 0.1 + 1.0 + 0.5 + 1.0, 0.04);
  Seconds(0.5f);
  EXPECT_TRUE(orb->launching);
}

// Handles to one teleporter's parts, so a test can set fields before activation and watch the
// sprite and the follow-on state afterwards. The pointers are good only until the objects are
// destroyed.
struct Teleporter {
  GameObject* go;
  EnemyTeleportState* teleport;
  GameObject* body;  // the sprite that hides
  AI::States::EnemyIdleState* rest;
};

// Leaves the teleporter inactive: the caller sets the destination fields and then passes go to
// Enemy. The Sprite child exists either way; without a reporter the state's invisibleReporter is
// left unset.
Teleporter MakeTeleporter(Summon& f, Vec2 at, bool withReporter) {
  GameObject* go = f.Body("Ghost", at, false);
  GameObject* body = f.rt.CreateObject("Sprite", &go->transform());
  auto* teleport = go->AddComponent<EnemyTeleportState>();
  teleport->initialState = true;
  teleport->teleportDelay = 0.4f;
  if (withReporter) teleport->invisibleReporter = body->AddComponent<InvisibleReporter>();
  auto* rest = go->AddComponent<AI::States::EnemyIdleState>();
  rest->stateExitTime = 30;
  return {go, teleport, body, rest};
}

TEST_F(Summon, TeleportsLandBesideTheHeroAboveOrBelowForAFlierOrOnAWayPoint) {
  struct Case {
    const char* what;
    bool nextToPlayer, canFly;
  };
  for (const Case& k : {Case{"walker beside the hero", true, false}, Case{"flier around the hero", true, true},
                        Case{"to a way point", false, false}}) {
    SCOPED_TRACE(k.what);
    std::set<bool> above, right;
    // Side and distance are drawn at random, so a single jump proves little. Twelve rounds give
    // both sides a chance to appear, and the fixture's fixed seed keeps the outcome repeatable.
    for (int round = 0; round < 12; ++round) {
      MakeWorld({1, 2});
      Teleporter t = MakeTeleporter(*this, {-6, -1}, true);
      t.teleport->teleportNextToPlayer = k.nextToPlayer;
      t.teleport->canFly = k.canFly;
      t.teleport->teleportOffset = {3, 2};
      t.teleport->wayPointsManager = Points({{7, 7}, {-7, 7}});
      Enemy(t.go);
      ASSERT_TRUE(StepUntil([&] { return t.rest->isCurrentState; }, 2));
      const Vec2 p = At(t.go);
      EXPECT_EQ(p, t.teleport->teleportPosition);
      if (!k.nextToPlayer) {
        EXPECT_TRUE(p == Vec2(7, 7) || p == Vec2(-7, 7)) << p.x << "," << p.y;
      } else {
        const float dx = std::fabs(p.x - 1);
        // The distance lies between 0.3 and 1 times the offset. Across, 3 gives 0.9 to 3, so x
        // falls in [-2, 0.1] or [1.9, 4] around the hero at 1; for a flier, 2 gives 0.6 to 2, so y
        // falls in [0, 1.4] or [2.6, 4].
        EXPECT_GE(dx, 0.9f - 1e-4f);
        EXPECT_LE(dx, 3 + 1e-4f);
        right.insert(p.x > 1);
        if (k.canFly) {
          const float dy = std::fabs(p.y - 2);
          EXPECT_GE(dy, 0.6f - 1e-4f);
          EXPECT_LE(dy, 2 + 1e-4f);
          above.insert(p.y > 2);
        } else {
          EXPECT_EQ(p.y, -1) << "a walker keeps its height";
        }
      }
      DestroyObjects();
    }
    if (k.nextToPlayer) EXPECT_EQ(right.size(), 2u) << "both sides come up";
    if (k.canFly) EXPECT_EQ(above.size(), 2u) << "above and below both come up";
  }
}

TEST_F(Summon, TheBodyHidesForHalfASecondAfterTheDelayAndTheViewCannotPutItToSleepMeanwhile) {
  MakeWorld({0, 0});
  Teleporter t = MakeTeleporter(*this, {-5, 0}, true);
  t.teleport->teleportNextToPlayer = true;
  t.teleport->teleportOffset = {2, 0};
  auto* reporter = t.body->GetComponent<InvisibleReporter>();
  Enemy(t.go);
  std::vector<double> hiddenAt;
  bool reporterOffWhileHidden = true;
  StepUntil(
      [&] {
        if (!t.body->activeSelf()) {
          hiddenAt.push_back(rt.time.time);
          // Once false it stays false: a single hidden step with the reporter still active fails
          // the test.
          reporterOffWhileHidden = reporterOffWhileHidden && !reporter->active;
        }
        return t.rest->isCurrentState;
      },
      2);
  ASSERT_FALSE(hiddenAt.empty());
  EXPECT_NEAR(hiddenAt.front(), 0.1 + 0.4, 0.03);
  EXPECT_NEAR(hiddenAt.back() - hiddenAt.front(), EnemyTeleportState::kHiddenTime, 0.03);
  EXPECT_TRUE(reporterOffWhileHidden);
  EXPECT_TRUE(reporter->active);
  EXPECT_TRUE(t.body->activeSelf());
}

TEST_F(Summon, ATeleporterWithoutABodyToHideStillMovesAndOneWithAnExitTimeLeavesFinishingToIt) {
  struct Case {
    const char* what;
    bool reporter;
    float exitTime;
    float finishedBy;  // seconds after waking
  };
  // Without a reporter the state still takes 0.4 + 0.5 = 0.9 s. With an exit time of 2 the state
  // lasts until those 2 s are up, although the jump itself needs no longer than before.
  for (const Case& k : {Case{"no reporter", false, -1, 0.9f}, Case{"exit time", true, 2, 2}}) {
    SCOPED_TRACE(k.what);
    MakeWorld({0, 0});
    Teleporter t = MakeTeleporter(*this, {-5, 0}, k.reporter);
    t.teleport->teleportNextToPlayer = true;
    t.teleport->teleportOffset = {2, 0};
    t.teleport->stateExitTime = k.exitTime;
    Enemy(t.go);
    // Measured from the present time because the clock runs on from one case to the next; the 0.1
    // s is the wait before the state starts.
    const double woke = rt.time.time + 0.1;
    ASSERT_TRUE(StepUntil([&] { return t.rest->isCurrentState; }, 3));
    EXPECT_NEAR(rt.time.time - woke, k.finishedBy, 0.04);
    // It started at x = -5, so being within 2 units of the hero at 0 shows that it moved.
    EXPECT_LE(std::fabs(At(t.go).x), 2 + 1e-4f);
    DestroyObjects();
  }
}

TEST_F(Summon, WithNoHeroOrWayPointsToJumpToATeleporterStaysWhereItIs) {
  MakeWorld({0, 0});
  Teleporter t = MakeTeleporter(*this, {-5, 1}, true);
  // The teleporter is never activated here, so ChooseDestination is called directly below. The
  // hero pointer dangles from this point on and must not be used again, MoveHero included.
  rt.DestroyImmediate(hero->gameObject());
  for (bool nextToPlayer : {true, false}) {
    t.teleport->teleportNextToPlayer = nextToPlayer;
    t.teleport->canFly = true;
    t.teleport->teleportOffset = {2, 2};
    // Neither the start nor a possible goal, and set anew for each pass, so that leaving the field
    // untouched would fail the check.
    t.teleport->teleportPosition = {9, 9};
    t.teleport->ChooseDestination();
    EXPECT_EQ(t.teleport->teleportPosition, Vec2(-5, 1)) << nextToPlayer;
  }
}

TEST_F(Summon, ADormantEnemyShrugsOffHitsUntilItWakesAndAShieldOnlyWhileItIsUp) {
  MakeWorld({0, 0});
  // The turret wakes when the hero comes within 2 units.
  GameObject* go = Body("Turret", {5, 0}, false);
  auto* dormant = go->AddComponent<EnemyActivationState>();
  dormant->initialState = true;
  dormant->awakeDuration = 0.5f;
  // The probe reaches 2 units from (5, 0): the hero at the origin is 5 away and unseen, and at (4,
  // 0) he is 1 away and wakes it.
  dormant->enemyActivationVision = Probe(go, "Wake", {0, 0}, "Player", 2);
  auto* shield = go->AddComponent<EnemyActivateShieldState>();
  shield->stateExitTime = 1;
  go->AddComponent<EnemyHurtStateOne>()->stateExitTime = 0.1f;
  auto* rest = go->AddComponent<AI::States::EnemyIdleState>();
  rest->stateExitTime = 30;
  EnemyController* enemy = Enemy(go, [](EnemyController& e) { e.health = 10; });

  Seconds(0.5f);
  ASSERT_TRUE(dormant->isCurrentState);
  enemy->TakeDamage(3);
  EXPECT_EQ(enemy->health, 10) << "asleep in stone";

  MoveHero({4, 0});
  ASSERT_TRUE(StepUntil([&] { return shield->isCurrentState; }, 1));
  enemy->TakeDamage(3);
  EXPECT_EQ(enemy->health, 10) << "behind its shield";

  ASSERT_TRUE(StepUntil([&] { return rest->isCurrentState; }, 1.5f));
  enemy->TakeDamage(3);
  EXPECT_EQ(enemy->health, 7) << "shield down";
  EXPECT_FALSE(enemy->useWeakPoints);
  // The second hurt state is a hurt state: hits start it.
  EXPECT_TRUE(enemy->CurrentStateIs<EnemyHurtState>());
}

TEST_F(Summon, AShieldLeftTwiceGivesBackTheEnemysOwnSetting) {
  MakeWorld({0, 0});
  GameObject* go = Body("Knight", {5, 0}, false);
  auto* shield = go->AddComponent<EnemyActivateShieldState>();
  shield->initialState = true;
  // Starts from true so that an exit which merely cleared the flag would fail; starting from false
  // would hide that.
  EnemyController* enemy = Enemy(go, [](EnemyController& e) { e.useWeakPoints = true; });
  ASSERT_TRUE(StepUntil([&] { return shield->isCurrentState; }, 1));
  // The exits are called by hand, the second with no entry in between: it must not disturb the
  // setting that the first has restored.
  shield->OnExitState();
  shield->OnExitState();
  EXPECT_TRUE(enemy->useWeakPoints) << "weak points only, as before";
}

}  // namespace
}  // namespace ground_test
