// Shots: the single shot and the burst drive any ranged weapon; with a real launcher and the
// aimer, the shot flies at the hero whichever way the enemy faces.
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/ai/states/attacks/EnemyMultipleShootsState.h"
#include "game/ai/states/attacks/EnemyOneShootState.h"
#include "game/ai/states/attacks/LaunchPointAimer.h"
#include "game/combat/OneShootController.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace attacks_test {
namespace {

using AI::States::EnemyIdleState;
using AI::States::EnemyMultipleShootsState;
using AI::States::EnemyOneShootState;
using AI::States::LaunchPointAimer;

// Fixture for a shooter 4 units to the right of the hero. Its weapon records the times of its
// attack and stop calls instead of firing, so tests can check the timing without projectiles.
struct Shooting : AttackTest {
  PlayerController* hero = nullptr;
  GameObject* body = nullptr;
  EnemyIdleState* idle = nullptr;
  EnemyController* enemy = nullptr;
  GameObject* warning = nullptr;
  RecordingWeapon* weapon = nullptr;

  void SetUp() override {
    world.Floor({-10, -10}, {10, 10});
    hero = world.SpawnHero({0, 0});
    body = world.Body("Shooter", {4, 0});
    idle = body->AddComponent<EnemyIdleState>();
    idle->initialState = true;
    warning = rt.CreateObject("Warning", &body->transform());
    warning->SetActive(false);
    weapon = rt.CreateObject("Hand", &body->transform())->AddComponent<RecordingWeapon>();
  }
  // Adds the wanted shooting state with a 0.2 s warning and the recording weapon, then creates the
  // controller last, once the state's fields are set. The 0.2 s run lets the enemy settle into
  // idle before the caller starts the attack.
  template <class S>
  S* Shooter() {
    auto* s = body->AddComponent<S>();
    s->feedbackObject = warning;
    s->feedbackDuration = 0.2f;
    s->canLookAtPlayer = true;
    s->combatGameObject = weapon;
    enemy = world.Enemy(body);
    world.Seconds(0.2f);
    return s;
  }
};

TEST_F(Shooting, OneShotWarnsThenFiresOnceAndStopsTurning) {
  auto* shot = Shooter<EnemyOneShootState>();
  const double start = rt.time.time;
  enemy->ExecuteState(shot);
  EXPECT_TRUE(warning->activeSelf());
  EXPECT_EQ(enemy->targetToLook.Get(), hero->gameObject());
  // Samples on either side of the 0.2 s warning: no attack at 0.15 s, exactly one at 0.25 s. By
  // then the warning is off and the enemy no longer turns after the hero.
  world.Until(start + 0.15);
  EXPECT_TRUE(weapon->attacks.empty());
  world.Until(start + 0.25);
  ASSERT_EQ(weapon->attacks.size(), 1u);
  EXPECT_NEAR(weapon->attacks[0], start + 0.2, 0.02);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(enemy->targetToLook.Get(), nullptr);
  // Two more seconds show that the state neither repeats the shot nor stops the weapon nor
  // finishes on its own; something else has to move the enemy on.
  world.Seconds(2);
  EXPECT_EQ(weapon->attacks.size(), 1u);
  EXPECT_TRUE(weapon->stops.empty());
  EXPECT_FALSE(enemy->stateFinished);
}

// Leaving the state stops the weapon but does not cancel the timed sequence, which still runs to
// its end and stops the weapon a second time.
TEST_F(Shooting, MultipleShotsLeftEarlyStopTheWeaponOnLeavingAndAgainAtTheEnd) {
  auto* burst = Shooter<EnemyMultipleShootsState>();
  burst->attackDuration = 1;
  const double start = rt.time.time;
  enemy->ExecuteState(burst);
  world.Until(start + 0.5);
  ASSERT_EQ(weapon->attacks.size(), 1u);
  enemy->ExecuteState(idle);
  ASSERT_EQ(weapon->stops.size(), 1u);
  EXPECT_NEAR(weapon->stops[0], start + 0.5, 0.02);
  world.Until(start + 1.5);
  ASSERT_EQ(weapon->stops.size(), 2u);
  // The second stop comes after the 0.2 s warning plus the 1 s attackDuration, so at 1.2 s,
  // although the state was left at 0.5 s.
  EXPECT_NEAR(weapon->stops[1], start + 1.2, 0.02);
  EXPECT_EQ(weapon->attacks.size(), 1u);
}

// Neither state is given a weapon, a warning or a vision. The recording weapon still hangs on the
// body, so its empty list also shows that the states do not pick it up by themselves.
TEST_F(Shooting, StatesWithoutWeaponOrWarningSkipThoseSteps) {
  auto* shot = body->AddComponent<EnemyOneShootState>();
  auto* burst = body->AddComponent<EnemyMultipleShootsState>();
  burst->attackDuration = 0.3f;
  enemy = world.Enemy(body);
  world.Seconds(0.2f);
  enemy->ExecuteState(shot);
  world.Seconds(0.5f);
  enemy->ExecuteState(burst);
  // The burst is left after 0.2 s of its 0.3 s attackDuration; the half second after that covers
  // the timed end too, with no weapon to stop.
  world.Seconds(0.2f);
  enemy->ExecuteState(idle);
  world.Seconds(0.5f);
  EXPECT_TRUE(idle->IsCurrentState());
  EXPECT_TRUE(weapon->attacks.empty());
}

TEST_F(Shooting, AVisionThatDoesNotSeeRefusesTheShot) {
  auto* shot = body->AddComponent<EnemyOneShootState>();
  // The hero is 4 units away, so a reach of 2 refuses the shot, and the later change to 5 lets the
  // same state fire.
  auto* probe = world.Probe(body, "Player", 2);
  shot->enemyVision = probe;
  shot->combatGameObject = weapon;
  enemy = world.Enemy(body);
  world.Seconds(0.2f);
  enemy->ExecuteState(shot);
  EXPECT_EQ(shot->GetTryExecutionTimes(), 1);
  probe->distance = 5;
  enemy->ExecuteState(shot);
  world.Seconds(0.3f);
  EXPECT_EQ(weapon->attacks.size(), 1u);
}

// A one-shot launcher of the game's magic bolt on the enemy's hand, aimed by the aimer.
TEST(AimedShot, FliesAtTheHeroWhicheverWayTheShooterFacesAndHurtsHim) {
  // Turning the enemy by 180 degrees mirrors the hand's offset to the other side of the body, so
  // the shot starts from a different point and needs a different angle in each round.
  for (float facing : {0.f, 180.f}) {
    SCOPED_TRACE(facing);
    AttackWorld world;
    Runtime& rt = world.rt;
    world.Floor({-10, -10}, {10, 10});
    PlayerController* hero = world.SpawnHero({0, 0});
    GameObject* body = world.Body("Mage", {4, 3});
    body->AddComponent<EnemyIdleState>()->initialState = true;
    GameObject* hand = rt.CreateObject("Hand", &body->transform());
    hand->transform().SetLocalPosition({0.3f, 0.5f, 0});
    auto* launcher = hand->AddComponent<CombatSystem2D::OneShootController>();
    launcher->projectilePrefab = "Combat/BasicBullet";
    launcher->shootForce = 6;
    launcher->targetTags = CombatSystem2D::TagList{"Player", "Block"};
    launcher->weaponHolder = body;
    // The aimer turns the hand, and the launcher on that hand shoots along it. Without the aimer
    // the bolt would follow the enemy's facing.
    hand->AddComponent<LaunchPointAimer>();
    auto* shot = body->AddComponent<EnemyOneShootState>();
    shot->combatGameObject = launcher;
    EnemyController* enemy = world.Enemy(body);
    enemy->rotation.y = facing;
    world.Seconds(0.2f);
    const int health = hero->health;
    enemy->ExecuteState(shot);
    world.Seconds(0.25f);

    std::vector<GameObject*> bolts = world.Named("BasicBullet");
    ASSERT_EQ(bolts.size(), 1u);
    const Vec2 from = hand->transform().position().xy();
    // The target is 0.3 units above the hero's position, and the direction is taken from the hand,
    // not from the enemy's centre.
    const Vec2 wanted = (Vec2{0, 0.3f} - from).Normalized();
    const Vec2 v = bolts[0]->GetComponent<Rigidbody2D>()->velocity();
    // The bolt's speed equals the launcher's shootForce of 6.
    EXPECT_NEAR(v.Length(), 6, 1e-3f);
    EXPECT_NEAR(v.Normalized().x, wanted.x, 0.02f);
    EXPECT_NEAR(v.Normalized().y, wanted.y, 0.02f);
    // From the hand to the hero is a little over 5 units, which takes under a second at speed 6,
    // so the bolt has arrived and is gone by the end of this wait.
    world.Seconds(1.2f);
    EXPECT_EQ(hero->health, health - 1);
    EXPECT_TRUE(world.Named("BasicBullet").empty());
  }
}

// The aimer remembers its last write while nothing above it turns; each change above it, of
// the holder's facing or of the hero, must still bring the shot direction back onto the hero.
TEST(LaunchPointAimer, KeepsAimingThroughEveryChangeAboveItAndOfTheHero) {
  AttackWorld world;
  Runtime& rt = world.rt;
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  GameObject* body = rt.CreateObject("Holder");
  body->transform().SetPosition({4, 3, 0});
  GameObject* arm = rt.CreateObject("Arm", &body->transform());
  arm->transform().SetLocalPosition({0.2f, 0.4f, 0});
  GameObject* hand = rt.CreateObject("Hand", &arm->transform());
  hand->transform().SetLocalPosition({0.3f, 0.1f, 0});
  auto* launcher = hand->AddComponent<CombatSystem2D::OneShootController>();
  launcher->weaponHolder = body;
  hand->AddComponent<LaunchPointAimer>();
  // Lets a few frames pass for the aimer to react, then compares the hand's right axis with the
  // direction to the point 0.3 above the hero. The expected direction is worked out anew on each
  // call, because the hand and the hero may both have moved.
  auto aimsAtTheHero = [&](const char* after) {
    world.Frames(3);
    const Vec2 from = hand->transform().position().xy();
    const Vec2 wanted = (hero->transform().position().xy() + Vec2{0, 0.3f} - from).Normalized();
    const Vec2 along = hand->transform().right().xy();
    EXPECT_NEAR(along.x, wanted.x, 1e-3f) << after;
    EXPECT_NEAR(along.y, wanted.y, 1e-3f) << after;
  };
  aimsAtTheHero("at rest");
  // The changes build on one another: this turn stays in force while the arm is rotated and the
  // hero is moved.
  body->transform().SetEulerAngles({0, 180, 0});
  aimsAtTheHero("the holder turned left");
  arm->transform().SetLocalEulerAngles({0, 0, 35});
  aimsAtTheHero("the arm turned");
  hero->transform().SetPosition({-3, 5, 0});
  aimsAtTheHero("the hero moved");
  // Holder and arm change together before the next check, so the aimer has to correct for both at
  // once.
  body->transform().SetEulerAngles({0, 0, 0});
  arm->transform().SetLocalEulerAngles({0, 0, -20});
  aimsAtTheHero("the holder turned back, the arm the other way");
}

}  // namespace
}  // namespace attacks_test
