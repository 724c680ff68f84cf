/*
 * Follows one enemy controller through its life: waking when seen, sleeping when out of view,
 * taking damage, dying, turning towards a target and showing up in the state dump. A test builds a
 * body, attaches its recording states and then the controller, whose settings are filled in by a
 * callback. Simulated time is then stepped with Seconds or Frames, and the outcome is read from
 * the controller's fields, the object's tag and the shared journal of state entries and exits.
 * Objects live in one runtime per test, so the loops destroy their body before the next case.
 */
#include "engine/core/StateDump.h"
#include "tests/game/ai/enemies/EnemyFixture.h"

namespace enemies_test {
namespace {

using Life = EnemyFixture;

TEST_F(Life, EveryViewWakeModeWakesAFifthOfASecondLaterOnlyWhenSeen) {
  // The two enumerators share one value, so no code can tell these modes apart, and the SleepModes
  // table runs the same mode twice for them.
  static_assert(EnemySleepMode::SleepAfterFiveSeconds == EnemySleepMode::SleepAfterFourSeconds);
  for (EnemyAwakeMode mode : {EnemyAwakeMode::NormalAwake, EnemyAwakeMode::AwakeAfterASecond,
                              EnemyAwakeMode::AwakeAfterTwoSeconds, EnemyAwakeMode::AwakeAfterThreeSeconds,
                              EnemyAwakeMode::AwakeAfterFourSeconds, EnemyAwakeMode::AwakeAfterFiveSeconds}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameObject* go = Body();
    RecordingState* a = State(go, "A");
    auto* e = Enemy(go, [mode](EnemyController& c) { c.enemyAwakeMode = mode; });
    // Half a second unseen is longer than the wake delay, so time alone must not wake the enemy.
    Seconds(0.5f);
    EXPECT_FALSE(e->enemyIsAwake);
    EXPECT_EQ(go->tag, "InactiveEnemy");
    e->OnVisible();
    // Being seen sets enemyIsActive at once, while enemyIsAwake follows later: still false after
    // 0.05 s, true by 0.15 s.
    EXPECT_TRUE(e->enemyIsActive);
    Seconds(0.05f);
    EXPECT_FALSE(e->enemyIsAwake);
    Seconds(0.1f);
    EXPECT_TRUE(e->enemyIsAwake);
    EXPECT_EQ(go->tag, "Enemy");
    EXPECT_EQ(e->currentState.Get(), a);
    rt.Destroy(go);
    Frames(1);
  }

  GameObject* go = Body();
  State(go, "V");
  // With AwakeByVision, coming into view changes only the tag here; the enemy is still not awake a
  // second later, and leaving the view puts the tag back.
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AwakeByVision; });
  e->OnVisible();
  Seconds(1);
  EXPECT_FALSE(e->enemyIsAwake);
  EXPECT_EQ(go->tag, "Enemy");
  e->OnInvisible();
  EXPECT_EQ(go->tag, "InactiveEnemy");
}

TEST_F(Life, SleepModes) {
  struct Case {
    EnemySleepMode mode;
    // Both false means the enemy carries on in its current state after leaving the view.
    bool destroyed, sleeps;
  };
  for (const Case& k : {Case{EnemySleepMode::DestroyAfterSleep, true, false}, Case{EnemySleepMode::NeverSleep, false, false},
                        Case{EnemySleepMode::NormalSleep, false, true}, Case{EnemySleepMode::SleepAfterASecond, false, true},
                        Case{EnemySleepMode::SleepAfterTwoSeconds, false, true},
                        Case{EnemySleepMode::SleepAfterThreeSeconds, false, true},
                        Case{EnemySleepMode::SleepAfterFourSeconds, false, true},
                        Case{EnemySleepMode::SleepAfterFiveSeconds, false, true}}) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    journal.clear();
    GameObject* go = Body();
    // The Ref turns false once the object is destroyed, so it can be tested when the raw pointer
    // no longer may be used.
    Ref<GameObject> alive = go;
    RecordingState* a = State(go, "A");
    // A must rest for a second after its exit. That is what isBeingRestoring shows below, and why
    // the second waking waits a second first.
    a->stateRestoreTime = 1;
    Ref<EnemyController> e = Enemy(go, [&](EnemyController& c) { c.enemySleepMode = k.mode; });
    e->OnInvisible();  // not yet woken: untouched
    Frames(2);
    ASSERT_TRUE(alive);
    e->OnVisible();
    Seconds(0.2f);
    ASSERT_TRUE(e->enemyIsAwake);
    e->OnInvisible();
    // Every mode gets just two frames here, the timed ones included, so these are expected to be
    // asleep without their seconds having passed.
    Frames(2);
    EXPECT_EQ(!alive, k.destroyed);
    // The controller and state went with the body, so nothing below may be read.
    if (!alive) continue;
    EXPECT_EQ(!e->enemyIsAwake, k.sleeps);
    if (k.sleeps) {
      EXPECT_FALSE(e->enemyIsActive);
      EXPECT_EQ(e->currentState.Get(), nullptr);
      EXPECT_TRUE(e->stateFinished);
      EXPECT_TRUE(a->isBeingRestoring);
      EXPECT_EQ(go->tag, "InactiveEnemy");
      EXPECT_EQ(journal, (std::vector<std::string>{"A:enter", "A:exit"}));
      // Comes back into view: wakes again from the start, once the rest is over.
      Seconds(1);
      e->OnVisible();
      Seconds(0.2f);
      EXPECT_TRUE(e->enemyIsAwake);
      EXPECT_EQ(e->currentState.Get(), a);
      // One execution for each of the two wakings.
      EXPECT_EQ(a->executionTimes, 2);
    } else {
      EXPECT_EQ(e->currentState.Get(), a);
    }
    rt.Destroy(go);
    Frames(1);
  }
}

// AlwaysAwake does not hold without a hero: two frames after the hero is destroyed, both flags are
// down.
TEST_F(Life, WithoutAHeroAnAwakeEnemyStops) {
  GameObject* go = Body();
  State(go, "A");
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  Seconds(0.2f);
  ASSERT_TRUE(e->enemyIsAwake);
  rt.Destroy(hero->gameObject());
  Frames(2);
  EXPECT_FALSE(e->enemyIsAwake);
  EXPECT_FALSE(e->enemyIsActive);
}

TEST_F(Life, ALethalHitHurtsThenDiesOnceAfterTheDelayWithScoreAndExperience) {
  GameObject* go = Body("Goblin");
  Ref<GameObject> alive = go;
  RecordingState* a = State(go, "A");
  auto* hurt = go->AddComponent<RecordingHurt>();
  hurt->journal = &journal;
  GameObject* listener = rt.CreateObject("Listener");
  auto* kills = listener->AddComponent<KillListener>();
  int deaths = 0;
  auto* e = Enemy<CountingController>(go, [&](CountingController& c) {
    c.deaths = &deaths;
    c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake;
    c.enemyGuidStr = "goblin-1";
    // Two points of health make the first hit of 1 survivable and the second lethal.
    c.health = 2;
  });
  Seconds(0.2f);
  ASSERT_EQ(e->currentState.Get(), a);
  const int score = gm->totalScore;
  const int xp = hero->xpPoints;

  e->TakeDamage(1);
  EXPECT_EQ(e->health, 1);
  EXPECT_EQ(e->currentState.Get(), hurt);
  EXPECT_FALSE(e->enemyIsDead);

  // Clearing here leaves only the lethal hit's transitions: the running hurt state is exited,
  // entered again for this hit, and exited by the death.
  journal.clear();
  LogCapture log;
  e->TakeDamage(1, {1, 1});
  EXPECT_EQ(journal, (std::vector<std::string>{"hurt:exit", "hurt:enter", "hurt:exit"}));
  EXPECT_TRUE(e->enemyIsDead);
  EXPECT_EQ(e->currentState.Get(), nullptr);
  // The listener hears of the kill with the hit itself, whereas the deaths counter moves only
  // after the delay.
  EXPECT_EQ(kills->kills, 1);
  EXPECT_EQ(e->damagePoint.x, 0);

  Seconds(0.05f);
  // Hits on a dying enemy change nothing, whichever way they arrive: health stays 0 and the death
  // is not counted twice.
  e->TakeDamage(5);
  e->TakeDamageFromWeakPoint(5);
  EXPECT_EQ(e->health, 0);
  EXPECT_EQ(deaths, 0);
  // This makes 0.12 s since the lethal hit, so the death falls between 0.05 s and 0.12 s after it.
  Seconds(0.07f);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(gm->totalScore, score + 4);
  EXPECT_EQ(hero->xpPoints, xp + 6);
  EXPECT_TRUE(gm->EnemyIsDead("goblin-1"));
  EXPECT_TRUE(log.Contains("Apple/Apple")) << "the death looks the apple template up (or makes apples from it)";
  Frames(2);
  EXPECT_FALSE(alive);
}

TEST_F(Life, WeakPointsAndRemovalAfterTheDieClipOrRebirth) {
  GameObject* armoured = Body("Armoured");
  State(armoured, "A");
  auto* e = Enemy(armoured, [](EnemyController& c) {
    c.useWeakPoints = true;
    c.health = 3;
  });
  // An ordinary hit is ignored with useWeakPoints set; the same 2 points through a weak point take
  // health from 3 to 1.
  e->TakeDamage(2);
  EXPECT_EQ(e->health, 3);
  e->TakeDamageFromWeakPoint(2);
  EXPECT_EQ(e->health, 1);

  AnimationClip clip;
  clip.frames = {0, 1, 2, 3, 4};
  clip.fps = 10;  // half a second
  GameObject* go = Body("Clipped");
  Ref<GameObject> alive = go;
  State(go, "A");
  // The controller is given the address of a local clip, so the clip has to outlive the enemy.
  auto* clipped = Enemy(go, [&](EnemyController& c) { c.dieClip = &clip; });
  clipped->TakeDamage(1);
  Seconds(0.5f);
  EXPECT_TRUE(alive);
  EXPECT_EQ(go->tag, "InactiveEnemy");
  // Five frames at 10 per second last 0.5 s; the body is still there at that moment and gone by
  // 0.7 s.
  Seconds(0.2f);
  EXPECT_FALSE(alive);

  GameObject* reborn = Body("Reborn");
  Ref<GameObject> stays = reborn;
  State(reborn, "A");
  // canReborn keeps the object after death, with only its tag turned inactive.
  auto* r = Enemy(reborn, [](EnemyController& c) { c.canReborn = true; });
  r->TakeDamage(1);
  Seconds(0.5f);
  EXPECT_TRUE(stays);
  EXPECT_EQ(reborn->tag, "InactiveEnemy");
}

TEST_F(Life, TurningFollowsWhereTheTargetWasOneDelayEarlier) {
  GameObject* go = Body();
  State(go, "A");
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  GameObject* target = rt.CreateObject("Target");
  target->transform().SetPosition({-3, 0, 0});
  Seconds(0.2f);
  e->SetLookAt(target, 0.5f);
  Frames(1);
  EXPECT_TRUE(e->changingDirection);
  // The target moves only after a frame has passed, when the turn towards -3 is already pending.
  // That turn still completes to 180 degrees, and the next one, a delay later, brings the enemy
  // back to 0 for the target at 3.
  target->transform().SetPosition({3, 0, 0});
  Seconds(0.45f);
  // The facing flag changes when the turn is decided, ahead of the rotation, which waits for the
  // delay to end.
  EXPECT_FALSE(e->isLookingRight);
  EXPECT_FLOAT_EQ(e->rotation.y, 0);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(e->rotation.y, 180);
  EXPECT_FLOAT_EQ(go->transform().eulerAngles().y, 180);
  Seconds(0.55f);
  EXPECT_TRUE(e->isLookingRight);
  EXPECT_FLOAT_EQ(e->rotation.y, 0);
  EXPECT_FLOAT_EQ(go->transform().eulerAngles().y, 0);

  e->SetLookAt(nullptr);
  // The vector form turns the enemy at once; no frame is stepped before the check.
  e->SetLookAt(Vec2{-1, 0});
  EXPECT_FLOAT_EQ(e->rotation.y, 180);
}

TEST_F(Life, DumpListsEveryEnemy) {
  GameObject* go = Body("Bat");
  go->transform().SetPosition({2, 3, 0});
  State(go, "A");
  Enemy(go, [](EnemyController& c) {
    c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake;
    c.health = 3;
  });
  Seconds(0.2f);
  nlohmann::ordered_json dump = StateDump::Capture(rt);
  ASSERT_TRUE(dump.contains("enemies"));
  ASSERT_EQ(dump["enemies"].size(), 1u);
  const auto& bat = dump["enemies"][0];
  EXPECT_EQ(bat["name"], "Bat");
  EXPECT_EQ(bat["position"][0], 2);
  EXPECT_EQ(bat["health"], 3);
  EXPECT_EQ(bat["awake"], true);
  // The dump names the state by its type, not by the label "A" given to it.
  EXPECT_EQ(bat["state"], "RecordingState");
}

}  // namespace
}  // namespace enemies_test
