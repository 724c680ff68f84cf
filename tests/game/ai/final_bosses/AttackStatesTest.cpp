// The bosses' own attack states on a fixed step with a seeded generator: what each spawns,
// throws or fires, when, and in which direction, and what a missing pivot, template, weapon,
// trap, platform or hero does to it.
#include <cmath>

#include "game/ai/enemies/FollowWayPoints.h"
#include "game/ai/final_bosses/states/FamilyStates.h"
#include "game/combat/ProjectileGameObject.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace bosses_test {
namespace {

using namespace engine;
using namespace game;
using namespace game::AI::FinalBosses;
using attacks_test::AttackWorld;
using attacks_test::RecordingWeapon;

// The angle is in whole degrees from 0 to 359, counter-clockwise from +x. atan2 gives negative
// values below the x axis, so a shot along (0, -1) comes out as -90 and is turned into 270. The
// final modulo is for rounding: 359.7 rounds to 360 and must read as 0.
int Degrees(Vec2 v) {
  float d = std::atan2(v.y, v.x) * 180.f / 3.14159265f;
  if (d < 0) d += 360;
  return static_cast<int>(std::lround(d)) % 360;
}

// A boss body and the hero far to its right (so nothing turns it round); states are added
// before Start.
struct BossStateWorld {
  // Must stay the first member: the initialisers below run in declaration order and all build on
  // this world.
  AttackWorld world{16};
  Runtime& rt = world.rt;
  GameObject* floor = world.Floor({-40, -40}, {40, 40});  // the hero stands, never falls
  PlayerController* hero = world.SpawnHero({14, 0});
  GameObject* boss = world.Body("Boss", {4, 0});

  // The pivot hangs one unit above the boss's origin and follows it. Its z rotation is the base
  // angle that the expected flight angles are worked out from.
  GameObject* Pivot(float z) {
    GameObject* p = rt.CreateObject("Pivot", &boss->transform());
    p->transform().SetLocalPosition({0, 1, 0});
    p->transform().SetLocalEulerAngles({0, 0, z});
    return p;
  }
  template <class S>
  S* Initial() {
    // The state is marked as initial so that Start, which waits for this very state to become
    // current, does not time out on another one.
    S* s = boss->AddComponent<S>();
    s->initialState = true;
    return s;
  }
  // Steps until the state is running.
  void Start(EnemyState* s) {
    // The controller goes on last, when the states are already on the body. The ASSERT below
    // leaves only this helper when it fails, so the calling test still runs on.
    world.Enemy(boss);
    ASSERT_TRUE(world.StepUntil([&] { return s->IsCurrentState(); }, 1));
  }
  // The flight directions of the copies of `name` now in the scene, in spawn order.
  std::vector<int> Flights(const std::string& name) {
    std::vector<int> out;
    // Only copies still in the scene are listed, so a test must read them before they are gone.
    // Objects of the same name without a projectile component are left out.
    for (GameObject* go : world.Named(name))
      if (auto* p = go->GetComponent<CombatSystem2D::ProjectileGameObject>()) out.push_back(Degrees(p->velocity()));
    return out;
  }
  // The times, from now, at which `count()` grows, over `seconds`.
  template <class F>
  std::vector<double> Growth(F count, float seconds) {
    // Whatever was counted before the call is entered as time 0, because the first launch can fall
    // in the very step in which Start returns. Several launches in one step each get an entry with
    // the same time. The count must not fall while it is watched, as only growth beyond the
    // highest value seen is recorded.
    std::vector<double> times;
    const double start = rt.time.time;
    int last = count();
    for (int i = 0; i < last; ++i) times.push_back(0);
    while (rt.time.time < start + seconds) {
      rt.StepFixed();
      for (int now = count(); last < now; ++last) times.push_back(rt.time.time - start);
    }
    return times;
  }
};

struct BossStateTest : ::testing::Test, BossStateWorld {};

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  // The size check has to be an ASSERT, since the loop indexes both lists by the length of the
  // wanted one.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.021) << "launch " << i;
}

TEST(BossStates, BulletRainFliesEachCopyAlongTheAngleOfItsShape) {
  struct Case {
    ShootShape shape;
    float pivotZ;
    int perRound, rounds;
    float cone;
    std::vector<int> angles;
  };
  // Four shots to a circle lie 90 degrees apart, and the second round is turned on by 10, so 0
  // becomes 10. Starting at 300 each round has one copy, because the next step would be 390, past
  // the full turn. A cone of 60 around 90 runs from 60 to 120, so three shots lie 30 apart.
  for (const Case& c : {Case{ShootShape::Circle, 0, 4, 2, 0, {0, 90, 180, 270, 10, 100, 190, 280}},
                        Case{ShootShape::Circle, 300, 4, 2, 0, {300, 310}},
                        Case{ShootShape::Ray, 90, 2, 2, 0, {90, 90, 90, 90}},
                        Case{ShootShape::Cone, 90, 3, 1, 60, {60, 90, 120}}}) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    // Each case gets a world of its own; otherwise Flights would also list the orbs of the case
    // before.
    BossStateWorld t;
    auto* rain = t.Initial<BulletRainState>();
    rain->shootShape = c.shape;
    rain->pivot = t.Pivot(c.pivotZ);
    rain->firePrefab = "Bosses/BossOrb";
    rain->shootsPerRound = c.perRound;
    rain->shootRounds = c.rounds;
    rain->delayBetweenShoots = 0;
    rain->shootForce = 1;
    rain->angle = c.cone;
    t.Start(rain);
    // Long enough for both rounds to be fired with the state's default round delay, while the slow
    // copies are still there to be read.
    t.world.Seconds(1.5f);
    EXPECT_EQ(t.Flights("BossOrb"), c.angles);
    EXPECT_EQ(rain->launched, static_cast<int>(c.angles.size()));
  }
}

TEST(BossStates, BulletRainTimesItsShotsAndRounds) {
  struct Case {
    ShootShape shape;
    int perRound;
    float between, roundDelay;
    std::vector<double> times;
  };
  // The gap between shots is also waited out after the last shot of a round, before the round
  // delay starts. For the first case that is 0.3 + 0.3 + 0.3 = 0.9 for the third shot; for the
  // second, 0.3 + 0.1 + 0.5 = 0.9 for the fifth. With no gap a whole round leaves in one step.
  for (const Case& c : {Case{ShootShape::Ray, 2, 0.3f, 0.3f, {0, 0.3, 0.9, 1.2}},
                        Case{ShootShape::Circle, 4, 0.1f, 0.5f, {0, 0.1, 0.2, 0.3, 0.9, 1.0, 1.1, 1.2}},
                        Case{ShootShape::Circle, 4, 0, 0.5f, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5}}}) {
    BossStateWorld t;
    auto* rain = t.Initial<BulletRainState>();
    rain->shootShape = c.shape;
    rain->pivot = t.Pivot(0);
    rain->firePrefab = "Bosses/BossOrb";
    rain->shootsPerRound = c.perRound;
    rain->delayBetweenShoots = c.between;
    rain->shootRoundDelay = c.roundDelay;
    rain->shootForce = 1;
    t.Start(rain);
    ExpectTimes(t.Growth([&] { return rain->launched; }, 2), c.times);
    EXPECT_TRUE(rain->checkNumberOfProjectiles) << "no exit time: the boss decides when it ends";
  }
}

TEST(BossStates, LaunchesWithoutPivotOrTemplateSpawnNothingAndKeepTheirTiming) {
  for (const char* prefab : {"Bosses/BossOrb", "", "Bosses/NoSuchShot"}) {
    for (bool withPivot : {false, true}) {
      // This is the one pair with both a real template and a pivot, which would fire. The other
      // five combinations each lack at least one of the two.
      if (withPivot && std::string(prefab) == "Bosses/BossOrb") continue;
      SCOPED_TRACE(std::string(prefab) + (withPivot ? " with pivot" : " without pivot"));
      BossStateWorld t;
      auto* rain = t.Initial<BulletRainState>();
      rain->shootShape = ShootShape::Circle;
      rain->shootsPerRound = 4;
      rain->firePrefab = prefab;
      rain->delayBetweenShoots = 0;
      if (withPivot) rain->pivot = t.Pivot(0);
      // Not marked as initial, so the rain runs first; this state is entered by hand further down,
      // once the rain has been checked.
      auto* one = t.boss->AddComponent<OneShootState>();
      one->firePrefab = prefab;
      if (withPivot) one->pivot = t.Pivot(0);
      t.Start(rain);
      t.world.Seconds(1.5f);
      EXPECT_EQ(rain->launched, 0);
      EXPECT_TRUE(rain->checkNumberOfProjectiles) << "the rounds ran to their end";
      one->OnEnterState();
      t.world.Seconds(0.5f);
      EXPECT_EQ(one->launched, 0);
      EXPECT_TRUE(t.world.Named("BossOrb").empty());
    }
  }
}

TEST_F(BossStateTest, OneShootFiresOneCopyAlongThePivotAndLeavingStopsIt) {
  auto* shot = Initial<OneShootState>();
  shot->pivot = Pivot(180);
  shot->firePrefab = "Bosses/BossOrb";
  shot->shootForce = 2;
  shot->stateExecuteDelay = 0.2f;
  Start(shot);
  // The entry delay passes twice: once before the state is entered, once in its launch.
  ExpectTimes(Growth([&] { return shot->launched; }, 1), {0.4});
  EXPECT_EQ(Flights("BossOrb"), std::vector<int>{180});

  // The shot above left the count at 1, so the 0 expected at the end also shows that the count
  // starts afresh. The second exit comes with no step in between, while the delay of the new entry
  // is still pending.
  shot->OnExitState();
  shot->OnEnterState();
  shot->OnExitState();
  world.Seconds(1);
  EXPECT_EQ(shot->launched, 0) << "left before its delay: nothing fired";
}

// The list holds plain pointers in the same order as the state's own list. A test that destroys a
// trap has to take it out here too, because Thrown reads every entry.
struct TrapWorld : BossStateWorld {
  std::vector<BossTrap*> traps;
  ThrowObjectsState* Thrower(ThrowType type, int count, float delay) {
    auto* s = Initial<ThrowObjectsState>();
    s->throwType = type;
    s->delayBetweenObjects = delay;
    s->trapSpeed = 4;
    for (int i = 0; i < count; ++i) {
      GameObject* go = rt.CreateObject("Trap");
      // Trap i rests at x = i and y = 5, and the tests measure flight and return from there.
      go->transform().SetPosition({static_cast<float>(i), 5, 0});
      traps.push_back(go->AddComponent<BossTrap>());
      s->spikes.push_back(traps.back());
    }
    return s;
  }
  // Enters the throw once, with no behaviour to run it again when it ends.
  void ThrowOnce(ThrowObjectsState* s) {
    boss->SetActive(true);
    s->OnEnterState();
  }
  int Thrown() const {
    int n = 0;
    for (BossTrap* t : traps) n += t->throws;
    return n;
  }
};

struct Traps : ::testing::Test, TrapWorld {};

TEST(BossStates, AllObjectsThrowSendsEveryTrapInOrderAlongItsDirection) {
  struct Case {
    MoveTrapDirection dir;
    Vec2 way;
  };
  for (const Case& c : {Case{MoveTrapDirection::Down, {0, -1}}, Case{MoveTrapDirection::Up, {0, 1}},
                        Case{MoveTrapDirection::Right, {1, 0}}, Case{MoveTrapDirection::Left, {-1, 0}}}) {
    TrapWorld t;
    auto* s = t.Thrower(ThrowType::AllObjects, 4, 0.25f);
    s->moveTrap = c.dir;
    t.Start(s);
    // The window shuts at 0.9, after the fourth throw at 0.75 and before another interval would
    // end at 1.0. The controller is running here, so a longer window could take in a second run of
    // the state.
    ExpectTimes(t.Growth([&] { return t.Thrown(); }, 0.9f), {0, 0.25, 0.5, 0.75});
    BossTrap* first = t.traps[0];
    EXPECT_EQ(first->direction.x, c.way.x);
    EXPECT_EQ(first->direction.y, c.way.y);
  }
}

TEST_F(Traps, ATrapFliesAtItsSpeedAndComesBackToRest) {
  auto* s = Thrower(ThrowType::AllObjects, 1, 0);
  s->moveTrap = MoveTrapDirection::Down;
  BossTrap* trap = traps[0];
  // With this much travel allowed, the fall is ended by the height limit instead. From y 5 to -10
  // is 15 units, which takes 3.75 s at speed 4, and one second of that has passed before the wait
  // of 5 s begins.
  trap->maxTravel = 100;
  ThrowOnce(s);
  world.Frames(1);
  ASSERT_TRUE(trap->ableToMove);
  world.Seconds(1);
  EXPECT_NEAR(trap->transform().position().y, 5 - 4, 0.1f);
  ASSERT_TRUE(world.StepUntil([&] { return !trap->ableToMove; }, 5)) << "fell below y -10";
  EXPECT_EQ(trap->transform().position().y, 5);

  trap->maxTravel = 3;
  // Started directly on the trap, without the throwing state. Three units at speed 4 take 0.75 s,
  // inside the limit of 1 s.
  trap->StartMove(MoveTrapDirection::Right, 4);
  ASSERT_TRUE(world.StepUntil([&] { return !trap->ableToMove; }, 1)) << "a sideways throw ends after its travel";
  EXPECT_EQ(trap->transform().position().x, 0);
}

TEST_F(Traps, RandomThrowSendsEveryOtherTrapAndTightensEachTime) {
  auto* s = Thrower(ThrowType::Random, 6, 0.6f);
  ThrowOnce(s);
  world.Seconds(4);
  EXPECT_EQ(Thrown(), 3);
  // Which half goes is drawn by the state, so the test reads it back. With oddPlaces set, traps 1,
  // 3 and 5 have one throw each and 0, 2 and 4 none; otherwise it is the other way round.
  for (size_t i = 0; i < traps.size(); ++i)
    EXPECT_EQ(traps[i]->throws, (i % 2 == 1) == s->oddPlaces ? 1 : 0) << "trap " << i;
  float last = s->delayBetweenObjects;
  EXPECT_LE(last, 0.6f);
  // One entry may leave the delay as it was, so each step only checks that it does not grow. Over
  // all the entries together it must have dropped below the 0.6 it was set to. The new delay is
  // kept on the state from one entry to the next.
  for (int entry = 0; entry < 4; ++entry) {
    s->OnExitState();
    s->OnEnterState();
    EXPECT_LE(s->delayBetweenObjects, last);
    last = s->delayBetweenObjects;
  }
  EXPECT_LT(last, 0.6f);
}

TEST_F(Traps, MissingTrapsAreSkipped) {
  auto* s = Thrower(ThrowType::AllObjects, 2, 0.1f);
  // The state's list becomes the first trap, a null reference and then a trap that is destroyed on
  // the next line, so both kinds of gap are met in one throw.
  s->spikes.insert(s->spikes.begin() + 1, Ref<BossTrap>());
  rt.Destroy(traps[1]->gameObject());
  traps.pop_back();
  ThrowOnce(s);
  world.Seconds(1);
  EXPECT_EQ(traps[0]->throws, 1);
}

TEST_F(BossStateTest, PlatformsGetTwoActivationsAndNoneIsHarmless) {
  auto* s = Initial<ActivatePlatformsState>();
  s->stateExitTime = 0.5f;
  Start(s);  // no platforms at all
  world.Seconds(1);

  GameObject* go = rt.CreateObject("Platform");
  auto* platform = go->AddComponent<FollowWayPoints>();
  s->platforms = {platform};
  s->OnEnterState();
  EXPECT_TRUE(platform->active);
  // A null entry and, above, an empty list have no expectation of their own: those parts pass by
  // running through without a crash.
  s->platforms = {Ref<FollowWayPoints>()};
  s->OnEnterState();
}

TEST_F(BossStateTest, BombSalvoFiresItsCountOneGapApartAndAThunderStrikesOnce) {
  auto* salvo = boss->AddComponent<AbominationBoss::AbominationBossShootBombState>();
  GameObject* hand = rt.CreateObject("Hand", &boss->transform());
  auto* weapon = hand->AddComponent<RecordingWeapon>();
  // Both states fire through the same recording weapon, so its list is cleared between the salvo
  // and the strike.
  salvo->combatGameObject = weapon;
  salvo->feedbackDuration = 0.2f;
  salvo->attacksNumbers = 3;
  salvo->delayBetweenShoots = 1;
  auto* thunder = boss->AddComponent<HeavyArmorBossSummonThunders::HeavyArmorBossSummonThundersState>();
  thunder->combatGameObject = weapon;
  thunder->feedbackDuration = 0.5f;
  boss->SetActive(true);  // no behaviour: the states run only when entered here
  salvo->OnEnterState();
  const double t0 = rt.time.time;
  // Shots are due at 0.2, 1.2 and 2.2. The wait goes on past 3.2, where a fourth would fall if the
  // count were not kept.
  world.Seconds(3.5f);
  ASSERT_EQ(weapon->attacks.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(weapon->attacks[i] - t0, 0.2 + i, 0.021);
  EXPECT_EQ(salvo->shots, 3);

  weapon->attacks.clear();
  const double t1 = rt.time.time;
  thunder->OnEnterState();
  world.Seconds(2);
  ASSERT_EQ(weapon->attacks.size(), 1u);
  EXPECT_NEAR(weapon->attacks[0] - t1, 0.5, 0.021);

  // Only the states' references are dropped. The weapon itself lives on, so its list can still be
  // read and must stay at the one strike.
  salvo->combatGameObject.Reset();
  thunder->combatGameObject.Reset();
  salvo->OnEnterState();
  thunder->OnEnterState();
  world.Seconds(4);
  EXPECT_EQ(weapon->attacks.size(), 1u) << "without a weapon the salvo and the strike fire nothing";

  EXPECT_TRUE(salvo->StateCanBeExecuted()) << "no vision probe: the check is skipped";
  salvo->enemyVision = world.Probe(boss, "Player", 2);
  thunder->enemyVision = salvo->enemyVision;
  // The probe gets a step to look around before it is asked; the hero stands ten units away.
  world.Frames(1);
  EXPECT_FALSE(salvo->StateCanBeExecuted()) << "the hero is out of sight";
  EXPECT_FALSE(thunder->StateCanBeExecuted());
}

TEST_F(BossStateTest, SpiderLandsOnceAndWalksToBesideTheHero) {
  using namespace MecaSpiderBoss;
  auto* landing = boss->AddComponent<MecaSpiderBossPresentationState>();
  auto* walk = boss->AddComponent<MecaSpiderBossWalkState>();
  // Equal limits leave nothing to draw: the goal is exactly two units from the hero.
  walk->minOffset = walk->maxOffset = {2, 0};
  walk->speed = 4;
  boss->SetActive(true);
  landing->OnUpdateState();
  EXPECT_TRUE(landing->executed) << "no ground probe: landed at once";

  hero->transform().SetPosition({0, 0, 0});
  boss->transform().SetPosition({-8, 0, 0});
  ASSERT_TRUE(walk->StateCanBeExecuted());
  walk->OnEnterState();
  // With no behaviour on the body, the test calls the state's update itself and then steps the
  // world. The cap of 300 steps turns a walk that never arrives into a failed check instead of an
  // endless loop. The 6 units take about 1.5 s at speed 4.
  for (int i = 0; i < 300 && boss->transform().position().x < -2.5f; ++i) {
    walk->OnUpdateState();
    rt.StepFixed();
  }
  EXPECT_NEAR(boss->transform().position().x, -2, 0.5f) << "stops two units short of the hero";
  walk->OnExitState();
  // The goal is x = -2, so only 0.1 is left to walk and the state refuses to start.
  boss->transform().SetPosition({-2.1f, 0, 0});
  EXPECT_FALSE(walk->StateCanBeExecuted()) << "already beside the hero";

  // Removed at once, because the next question is asked without a step in between.
  rt.DestroyImmediate(hero->gameObject());
  boss->transform().SetPosition({-8, 0, 0});
  EXPECT_FALSE(walk->StateCanBeExecuted()) << "no hero to walk to";
  // Entering and updating with no hero has only to get through without a crash.
  walk->OnEnterState();
  walk->OnUpdateState();
}

}  // namespace
}  // namespace bosses_test
