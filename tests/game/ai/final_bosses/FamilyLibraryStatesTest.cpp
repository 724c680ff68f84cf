// The family states built over the library's teleport, flying chase, summon and pose states,
// created by their template names as a boss template does, on a fixed step with a seeded
// generator: where each takes the boss, what it calls up and when, and what a missing hero,
// way-point manager or template list does to it.
#include <cmath>

#include "engine/content/Registry.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "game/ai/final_bosses/states/FamilyStates.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace bosses_test {
namespace {

using namespace engine;
using namespace game;
using attacks_test::AttackWorld;

// A boss body at (4, 0) and the hero at (10, 2), on one floor.
struct FamilyWorld {
  // Declared first because the members below are created from it in this order.
  AttackWorld world{21};
  Runtime& rt = world.rt;
  GameObject* floor = world.Floor({-40, -40}, {40, 40});
  PlayerController* hero = world.SpawnHero({10, 2});
  GameObject* boss = world.Body("Boss", {4, 0});

  // Adds the state by its template name, as the initial one; fails the test when the name
  // is unknown or the state is not of the expected base.
  template <class Base>
  Base* Add(const std::string& name) {
    std::string error;
    Component* c = ComponentRegistry::Get().Add(boss, name, &error);
    // An unknown name gives a null component, and the cast of null is null again, so both checks
    // report it. The function returns a value and therefore cannot ASSERT; callers have to check
    // the result before using it.
    EXPECT_NE(c, nullptr) << error;
    auto* s = dynamic_cast<Base*>(c);
    EXPECT_NE(s, nullptr) << name;
    if (s) s->initialState = true;
    return s;
  }
  // A state that holds the boss once the one under test finishes.
  AI::States::EnemyIdleState* Rest() {
    auto* rest = boss->AddComponent<AI::States::EnemyIdleState>();
    // Far longer than any test here runs, so once the boss has moved on to this state it stays
    // there and the tested state is not entered a second time.
    rest->stateExitTime = 30;
    return rest;
  }
  WayPointsManager* Points(Vec2 at) {
    GameObject* go = rt.CreateObject("Points");
    auto* m = go->AddComponent<WayPointsManager>();
    // A single point leaves a random pick only one outcome, so the arrival can be checked exactly.
    rt.CreateObject("P0", &go->transform())->transform().SetPosition({at.x, at.y, 0});
    return m;
  }
  void WithoutHero() {
    rt.Destroy(hero->gameObject());
    // The step lets the removal go through before a state looks for the hero.
    rt.StepFixed();
  }
  Vec2 At() const { return boss->transform().position().xy(); }
  void Start(EnemyState* s) {
    // Comes after all the states have been added, since the controller starts with what is on the
    // body.
    world.Enemy(boss);
    ASSERT_TRUE(world.StepUntil([&] { return s->IsCurrentState(); }, 1));
  }
};

TEST(BossFamilyStates, TeleportsHideTheBossThenSetItBesideTheHeroOrAtAWayPoint) {
  enum class Arrival { BesideHero, AboveOrBelowHero, WayPoint, Stays };
  struct Case {
    const char* name;
    bool nextToPlayer, canFly, hero, points;
    Arrival arrival;
  };
  // The last two cases repeat earlier states with what they aim for taken away: the martial
  // teleport without a hero, and the random one without a way-point manager. Both must leave the
  // boss at (4, 0).
  for (const Case& c : {
           Case{"FinalBossTeleportState", true, false, true, false, Arrival::BesideHero},
           Case{"AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossTeleportState", true, true, true, false,
                Arrival::AboveOrBelowHero},
           Case{"AI.FinalBosses.IceWomanBoss.IceWomanBossTeleportNextToPlayerState", true, true, true, false,
                Arrival::AboveOrBelowHero},
           Case{"AI.FinalBosses.MartialBoss.MartialBossTeleportState", true, false, true, false, Arrival::BesideHero},
           Case{"AI.FinalBosses.IceWomanBoss.IceWomanBossRandomTeleportState", false, true, true, true,
                Arrival::WayPoint},
           Case{"AI.FinalBosses.MartialBoss.MartialBossTeleportState", true, false, false, false, Arrival::Stays},
           Case{"AI.FinalBosses.IceWomanBoss.IceWomanBossRandomTeleportState", false, true, true, false,
                Arrival::Stays},
       }) {
    SCOPED_TRACE(std::string(c.name) + (c.hero ? "" : " without hero") + (c.points ? " with points" : ""));
    FamilyWorld t;
    auto* jump = t.Add<AI::States::EnemyTeleportState>(c.name);
    ASSERT_NE(jump, nullptr);
    jump->teleportNextToPlayer = c.nextToPlayer;
    jump->canFly = c.canFly;
    // These are the largest distances from the hero on each axis. The smallest ones checked below,
    // 0.6 and 0.3, are 0.3 times these values.
    jump->teleportOffset = {2, 1};
    jump->teleportDelay = 0.4f;
    if (c.points) jump->wayPointsManager = t.Points({-3, 5});
    t.Rest();
    if (!c.hero) t.WithoutHero();
    t.Start(jump);
    // Two delays of 0.4 have passed by now and the boss has still not been moved; a tenth of a
    // second later it must have arrived.
    t.world.Seconds(0.85f);
    EXPECT_NEAR(t.At().x, 4, 1e-3) << "still hidden";
    t.world.Seconds(0.1f);
    const Vec2 at = t.At();
    switch (c.arrival) {
      case Arrival::BesideHero:
        EXPECT_GE(std::abs(at.x - 10), 0.6f - 1e-3f);
        EXPECT_LE(std::abs(at.x - 10), 2 + 1e-3f);
        // The hero is at y 2, so a walker that took over his height would show up here.
        EXPECT_NEAR(at.y, 0, 1e-3) << "a walker keeps its height";
        break;
      case Arrival::AboveOrBelowHero:
        EXPECT_GE(std::abs(at.x - 10), 0.6f - 1e-3f);
        EXPECT_LE(std::abs(at.x - 10), 2 + 1e-3f);
        EXPECT_GE(std::abs(at.y - 2), 0.3f - 1e-3f);
        EXPECT_LE(std::abs(at.y - 2), 1 + 1e-3f);
        break;
      case Arrival::WayPoint:
        EXPECT_NEAR(at.x, -3, 1e-3);
        EXPECT_NEAR(at.y, 5, 1e-3);
        break;
      case Arrival::Stays:
        EXPECT_NEAR(at.x, 4, 1e-3);
        EXPECT_NEAR(at.y, 0, 1e-3);
        break;
    }
    // Holds for the case without way points too: the state ends although it had nowhere to go.
    // Nothing is claimed for the case without a hero.
    if (c.hero) EXPECT_FALSE(jump->IsCurrentState()) << "finished on arrival";
  }
}

TEST(BossFamilyStates, FlyingChasesCloseInAtTheirSpeedAndAreRefusedWithoutAHero) {
  for (const char* name : {"CombatSystem2D.FinalBossChasePlayerFlyingState",
                           "AI.FinalBosses.IceWomanBoss.IceWomanBossChasePlayerState"}) {
    SCOPED_TRACE(name);
    {
      FamilyWorld t;
      auto* chase = t.Add<AI::States::ChasePlayerFlyingState>(name);
      ASSERT_NE(chase, nullptr);
      chase->speed = 4;
      chase->maxDistance = 1;  // the hero's body stops the boss's short of his feet
      t.Rest();
      t.Start(chase);
      const Vec2 from = t.At();
      // The hero is about 6.32 units away, so after one second at speed 4 the chase is still on
      // and the full 4 units can be measured. Some 1.32 units then remain to the distance of 1,
      // about a third of a second, well inside the 2 s limit below.
      t.world.Seconds(1);
      const Vec2 step = t.At() - from;
      EXPECT_NEAR(std::hypot(step.x, step.y), 4, 0.1f);
      // Six across and two up is an angle of about 0.32 radians, or 18 degrees.
      EXPECT_NEAR(std::atan2(step.y, step.x), std::atan2(2.f, 6.f), 0.02f) << "straight at the hero";
      ASSERT_TRUE(t.world.StepUntil([&] { return !chase->IsCurrentState(); }, 2));
      EXPECT_LT(std::hypot(t.At().x - 10, t.At().y - 2), 1.1f);
    }
    {
      FamilyWorld t;
      auto* chase = t.Add<AI::States::ChasePlayerFlyingState>(name);
      ASSERT_NE(chase, nullptr);
      t.WithoutHero();
      // The state is only asked here and never started, so no controller is needed.
      EXPECT_FALSE(chase->StateCanBeExecuted());
    }
  }
}

TEST(BossFamilyStates, SummonsCallUpTheirEnemiesAtTheWayPointsAfterTheMarks) {
  for (const char* name : {"AI.FinalBosses.MartialBoss.MartialBossSummonEnemiesState",
                           "AI.FinalBosses.RinoBoss.RinoBossSummonEnemiesState"}) {
    SCOPED_TRACE(name);
    FamilyWorld t;
    auto* summon = t.Add<AI::States::EnemySummonEnemiesState>(name);
    ASSERT_NE(summon, nullptr);
    summon->enemiesNumberToSpawn = 2;
    summon->feedbackDuration = 0.3f;
    summon->delayBetweenSpanwns = 0.5f;
    summon->feedBackPrefab = "Combat/SummonMark";
    summon->enemies = {"Enemies/Slime"};
    summon->wayPointsManager = t.Points({8, 3});
    // Longer than the 2 s watched below, so the state does not end by its exit time while enemies
    // are still due.
    summon->stateExitTime = 3;
    t.Rest();
    t.Start(summon);
    std::vector<double> times;
    const double start = t.rt.time.time;
    while (t.rt.time.time < start + 2) {
      t.rt.StepFixed();
      const auto slimes = t.world.Named("Slime");
      // Looked at after every step, so the newest slime is measured in the step it appears, before
      // it can wander off from the way point.
      if (slimes.size() > times.size()) {
        times.push_back(t.rt.time.time - start);
        const Vec3 p = slimes.back()->transform().position();
        EXPECT_NEAR(p.x, 8, 1e-3);
        EXPECT_NEAR(p.y, 3, 1e-3);
      }
    }
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.5, 0.021);  // feedback, then the mark's lead
    // The second call comes one gap and one more mark's lead after the first: 0.5 + 0.5 + 0.2 =
    // 1.2. The feedback time is not waited again.
    EXPECT_NEAR(times[1], 1.2, 0.021);
  }
}

TEST(BossFamilyStates, ASummonWithoutTemplatesOrWayPointsMarksTheBossSpotAndCallsNoOne) {
  FamilyWorld t;
  auto* summon = t.Add<AI::States::EnemySummonEnemiesState>("AI.FinalBosses.RinoBoss.RinoBossSummonEnemiesState");
  ASSERT_NE(summon, nullptr);
  summon->enemiesNumberToSpawn = 2;
  summon->feedBackPrefab = "Combat/SummonMark";
  summon->stateExitTime = 2;
  t.Rest();
  t.Start(summon);
  // Taken as a baseline, so enemies already in the scene do not matter; only an increase would
  // mean that someone was called.
  const size_t enemiesBefore = t.rt.FindObjectsOfType<EnemyBehaviour>().size();
  int marks = 0;
  const double start = t.rt.time.time;
  while (t.rt.time.time < start + 1.5) {
    t.rt.StepFixed();
    for (GameObject* mark : t.world.Named("SummonMark")) {
      EXPECT_NEAR(mark->transform().position().x, 4, 1e-3);
      // Counts sightings and not marks, since one mark is met again in every step it lasts. That
      // is why the check below asks only for more than zero.
      ++marks;
    }
  }
  EXPECT_GT(marks, 0);
  EXPECT_EQ(t.rt.FindObjectsOfType<EnemyBehaviour>().size(), enemiesBefore);
}

TEST(BossFamilyStates, TheMartialGuardTurnsHitsAside) {
  FamilyWorld t;
  auto* guard = t.Add<AI::States::EnemyActivateShieldState>("AI.FinalBosses.MartialBoss.MartialBossDeffenseState");
  ASSERT_NE(guard, nullptr);
  guard->stateExitTime = 1;
  t.Rest();
  // The controller is added here instead of through Start because the test needs it to set the
  // health and to deal the hits.
  EnemyController* boss = t.world.Enemy(t.boss);
  boss->health = 10;
  ASSERT_TRUE(t.world.StepUntil([&] { return guard->IsCurrentState(); }, 1));
  boss->TakeDamage(3);
  EXPECT_EQ(boss->health, 10) << "behind its guard";
  // The guard lasts its exit time of 1 s. Once it is down the same hit of 3 must count, taking the
  // health from 10 to 7, which shows that the boss was protected by the state and not by a lasting
  // setting.
  ASSERT_TRUE(t.world.StepUntil([&] { return !guard->IsCurrentState(); }, 1.5f));
  EXPECT_FALSE(boss->useWeakPoints) << "its own setting back";
  boss->TakeDamage(3);
  EXPECT_EQ(boss->health, 7);
}

TEST(BossFamilyStates, TheMartialThrowIsAPoseThatLastsItsExitTime) {
  FamilyWorld t;
  auto* pose = t.Add<AI::States::EnemyThrowObjectsState>("AI.FinalBosses.MartialBoss.MartialBossThrowSpikesState");
  ASSERT_NE(pose, nullptr);
  pose->stateExitTime = 0.6f;
  auto* rest = t.Rest();
  t.Start(pose);
  // Counted once the pose is running, so the boss, the hero and the floor are already included and
  // any object added during the pose changes the total.
  const size_t objects = t.rt.AllObjects().size();
  const double start = t.rt.time.time;
  // The end of the pose is read from the rest state taking over, so the 0.6 s also covers the
  // change from one state to the next.
  ASSERT_TRUE(t.world.StepUntil([&] { return rest->IsCurrentState(); }, 1));
  EXPECT_NEAR(t.rt.time.time - start, 0.6, 0.021);
  EXPECT_NEAR(t.At().x, 4, 1e-3);
  EXPECT_EQ(t.rt.AllObjects().size(), objects) << "nothing thrown";
}

}  // namespace
}  // namespace bosses_test
