// Strikes that land in person: the melee strike, the straight dash and the jump.
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/ai/states/attacks/EnemyDashAttackState.h"
#include "game/ai/states/attacks/EnemyJumpAttackState.h"
#include "game/ai/states/attacks/EnemyMeleeAttackState.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace attacks_test {
namespace {

using AI::States::EnemyDashAttackState;
using AI::States::EnemyIdleState;
using AI::States::EnemyJumpAttackState;
using AI::States::EnemyMeleeAttackState;

// Fixture for a goblin 0.8 units to the right of the hero. It starts idle, and its strike is given
// a sight too short to reach him, so a test can choose between a refused and an accepted strike.
struct Melee : AttackTest {
  PlayerController* hero = nullptr;
  GameObject* body = nullptr;
  EnemyIdleState* idle = nullptr;
  EnemyMeleeAttackState* melee = nullptr;
  HitListener* listener = nullptr;
  EnemyController* enemy = nullptr;

  void SetUp() override {
    world.Floor({-10, -10}, {10, 10});
    hero = world.SpawnHero({0, 0});
    body = world.Body("Goblin", {0.8f, 0});
    idle = body->AddComponent<EnemyIdleState>();
    idle->initialState = true;
    melee = body->AddComponent<EnemyMeleeAttackState>();
    melee->meeleWeapon = world.Weapon(body, &listener);
    // With a reach of 0.1 against a distance of 0.8, the first attempt in a test is refused unless
    // the test widens or removes this probe.
    melee->enemyVision = world.Probe(body, "Player", 0.1f);
    enemy = world.Enemy(body);
    world.Seconds(0.2f);
    ASSERT_EQ(enemy->currentState.Get(), idle);
  }
};

// Tries the same strike twice, first with the hero out of sight and then in sight. The refused
// attempt must still count as a try and set the turning target.
TEST_F(Melee, ARefusedStrikeStillTurnsTheEnemyAndAStrikeThatSeesHitsOnce) {
  const int health = hero->health;
  EXPECT_EQ(enemy->rotation.y, 0);
  enemy->ExecuteState(melee);
  EXPECT_EQ(melee->GetTryExecutionTimes(), 1);
  EXPECT_FALSE(melee->IsCurrentState());
  EXPECT_EQ(enemy->targetToLook.Get(), hero->gameObject());
  world.Seconds(0.2f);
  EXPECT_EQ(enemy->rotation.y, 180) << "the hero stands on the left";
  EXPECT_EQ(hero->health, health);

  // Raising the reach from 0.1 to 2 is the one change between the refused and the accepted
  // attempt.
  melee->enemyVision->distance = 2;
  const double start = rt.time.time;
  enemy->ExecuteState(melee);
  ASSERT_TRUE(melee->IsCurrentState());
  EXPECT_EQ(enemy->targetToLook.Get(), nullptr) << "entering stops the turning";
  auto* hitBox = melee->meeleWeapon->GetComponent<Collider2D>();
  // The three samples pin the strike's window: the hit box is off at 0.05 s, on at 0.2 s and off
  // again at 0.35 s. The hero loses one health point within it.
  world.Until(start + 0.05);
  EXPECT_FALSE(hitBox->enabled());
  world.Until(start + 0.2);
  EXPECT_TRUE(hitBox->enabled());
  EXPECT_EQ(listener->hits, 1);
  EXPECT_EQ(hero->health, health - 1);
  world.Until(start + 0.35);
  EXPECT_FALSE(hitBox->enabled());
  EXPECT_FALSE(enemy->stateFinished) << "the strike never finishes by itself";
}

TEST_F(Melee, DieAfterAttackRemovesTheEnemyOnLeavingWithoutRewards) {
  GameObject* sprite = rt.CreateObject("Sprite", &body->transform());
  melee->spriteHolder = sprite;
  melee->dieAfterAttack = true;
  // Without a vision the strike is not refused, whereas the 0.1 probe from SetUp would have
  // stopped it.
  melee->enemyVision.Reset();
  // With an id set, the empty deadEnemies list checked below cannot be put down to the enemy
  // having none.
  enemy->enemyGuidStr = "goblin-1";
  // The reference turns false once the object is destroyed, so it can be tested where the raw body
  // pointer could not be used.
  Ref<GameObject> alive = body;
  const int score = world.gm->totalScore;
  const int xp = hero->xpPoints;

  enemy->ExecuteState(melee);
  world.Seconds(0.5f);
  ASSERT_TRUE(alive) << "the strike itself does not remove it";
  // Leaving the strike is what triggers the removal. The sprite is hidden at once, while the
  // object itself goes with the next step.
  enemy->ExecuteState(idle);
  EXPECT_FALSE(sprite->activeSelf());
  rt.StepFixed();
  EXPECT_FALSE(alive);
  // The extra half second gives any delayed reward time to show up before score, experience, dead
  // list and drops are checked.
  world.Seconds(0.5f);
  EXPECT_EQ(world.gm->totalScore, score);
  EXPECT_EQ(hero->xpPoints, xp);
  EXPECT_TRUE(GameManager::deadEnemies.empty());
  EXPECT_TRUE(world.Named("Apple").empty());
}

struct Dash : AttackTest {
  PlayerController* hero = nullptr;
  void SetUp() override {
    world.Floor({-10, -10}, {10, 10});
    hero = world.SpawnHero({0, 0});
  }
  // Handles to one dasher. They are returned by value, not kept in the fixture, because a test may
  // build several in turn.
  struct Dasher {
    GameObject* body;
    EnemyController* enemy;
    EnemyDashAttackState* dash;
    HitListener* listener;
  };
  // Builds an idle dasher that faces left, towards the hero at the origin, and lets it run 0.2 s
  // so that the idle state is in place before a test orders the dash. Without rigidBody the dash
  // has to move the transform by itself.
  Dasher Make(Vec2 at, bool rigidBody = true) {
    GameObject* go = world.Body("Bug", at, rigidBody);
    go->AddComponent<EnemyIdleState>()->initialState = true;
    auto* dash = go->AddComponent<EnemyDashAttackState>();
    dash->dashSpeed = 6;
    dash->minDistance = 0.8f;
    HitListener* listener = nullptr;
    dash->meeleWeapon = world.Weapon(go, &listener);
    EnemyController* e = world.Enemy(go);
    e->rotation.y = 180;
    world.Seconds(0.2f);
    return {go, e, dash, listener};
  }
};

// The enemy stands 0.6 units away, inside the 0.8 minDistance. The measured distance is stored
// even though the dash is refused.
TEST_F(Dash, IsRefusedWithTheHeroAlreadyWithinMinDistance) {
  Dasher d = Make({0.6f, 0});
  d.enemy->ExecuteState(d.dash);
  EXPECT_EQ(d.dash->GetTryExecutionTimes(), 1);
  EXPECT_FALSE(d.dash->IsCurrentState());
  EXPECT_NEAR(d.dash->distance, 0.6f, 1e-4f);
}

TEST_F(Dash, RunsStraightAtTheHeroAndStrikesOnArrival) {
  // Both ways of moving must give the same run and the same stop; the velocity and kinematic
  // checks apply to the one with a body.
  for (bool rigidBody : {true, false}) {
    SCOPED_TRACE(rigidBody ? "rigid body" : "no rigid body");
    const int health = hero->health;
    Dasher d = Make({4, 0}, rigidBody);
    auto* body = d.body->GetComponent<Rigidbody2D>();
    d.enemy->ExecuteState(d.dash);
    ASSERT_TRUE(d.dash->IsCurrentState());
    EXPECT_EQ(d.dash->isUsingRigidBody, rigidBody);
    EXPECT_NEAR(d.dash->direction.x, -1, 1e-4f);
    world.Seconds(0.1f);
    EXPECT_TRUE(d.dash->IsDoingDashingAttack);
    if (body) {
      EXPECT_TRUE(body->isKinematic());
      EXPECT_NEAR(body->velocity().x, -6, 1e-3f);
    }
    // At 6 units per second, 0.1 s covers about 0.6 units, from x 4 to about 3.4, so 3.6 leaves
    // room for a late start.
    EXPECT_LT(d.body->transform().position().x, 3.6f);

    ASSERT_TRUE(world.StepUntil([&] { return d.dash->IsFinishingDashingAttack; }));
    const double struck = rt.time.time;
    const float stoppedAt = d.body->transform().position().x;
    EXPECT_LT(stoppedAt, 0.8f);
    // The distance is tested once per step, so the stop overshoots 0.8 by up to a step's travel of
    // 6 times fixedDeltaTime. The limit allows two steps.
    EXPECT_GT(stoppedAt, 0.8f - 2 * 6 * rt.time.fixedDeltaTime) << "within a step of passing minDistance";
    if (body) {
      EXPECT_FALSE(body->isKinematic());
      EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    }
    auto* hitBox = d.dash->meeleWeapon->GetComponent<Collider2D>();
    world.Until(struck + 0.15);
    EXPECT_TRUE(hitBox->enabled());
    ASSERT_TRUE(world.StepUntil([&] { return d.enemy->stateFinished; }));
    // The state finishes one attackDuration after the strike began, and both dash flags must be
    // cleared by then.
    EXPECT_NEAR(rt.time.time - struck, d.dash->attackDuration, 0.02);
    EXPECT_FALSE(d.dash->IsFinishingDashingAttack);
    EXPECT_FALSE(d.dash->IsDoingDashingAttack);
    EXPECT_NEAR(d.body->transform().position().x, stoppedAt, 0.01f) << "it strikes where it stopped";
    // A body-less enemy's hit box is static and cannot wake a resting hero, so only the
    // enemy with a body is sure to land the strike on him.
    if (rigidBody) {
      EXPECT_EQ(d.listener->hits, 1);
      EXPECT_EQ(hero->health, health - 1);
    }
    // The old dasher is removed and the hero healed of his recovery and put back at the origin, so
    // the second round starts from the same distance.
    rt.Destroy(d.body);
    world.Seconds(1.2f);  // the hero's recovery
    hero->GetComponent<Rigidbody2D>()->MovePosition({0, 0});
    world.Seconds(0.1f);
  }
}

// The direction is fixed on entering the dash. With the hero moved to (0, 4), the closest the line
// gets to him is 4 units, which never falls within the 0.8 minDistance.
TEST_F(Dash, ADashWhoseTargetStepsAsideNeverStrikes) {
  const int health = hero->health;
  Dasher d = Make({4, 0});
  d.enemy->ExecuteState(d.dash);
  world.Seconds(0.1f);
  hero->GetComponent<Rigidbody2D>()->MovePosition({0, 4});
  // Together with the first 0.1 s this is 1.6 s of running, about 9.6 units, which takes the body
  // from x 4 to around -5.6 and well past the -4 checked below.
  world.Seconds(1.5f);
  EXPECT_FALSE(d.dash->IsFinishingDashingAttack);
  EXPECT_FALSE(d.enemy->stateFinished);
  EXPECT_EQ(d.listener->hits, 0);
  EXPECT_EQ(hero->health, health);
  EXPECT_LT(d.body->transform().position().x, -4) << "the line does not bend towards the hero";
  EXPECT_NEAR(d.body->transform().position().y, 0, 0.01f);
}

TEST_F(Dash, LeavingItsBoundariesEndsTheDashWithAStrike) {
  Dasher d = Make({4, 0});
  d.dash->mustCheckBoundaries = true;
  // The allowed area spans x 2 to 6 and y -3 to 3. The dash starts inside at x 4 and crosses the
  // left edge while still about 2 units from the hero, so minDistance cannot be what ends it.
  d.dash->boundaryData = BoundaryData{{2, 6}, {-3, 3}};
  d.enemy->ExecuteState(d.dash);
  ASSERT_TRUE(world.StepUntil([&] { return d.dash->IsFinishingDashingAttack; }));
  EXPECT_LT(d.body->transform().position().x, 2);
  EXPECT_GT(d.body->transform().position().x, 1.8f);
}

TEST_F(Dash, AWallCheckerEndsTheDashAtAWallInsteadOfRunningThroughIt) {
  GameObject* wall = rt.CreateObject("Wall");
  wall->SetLayer(Layers::NameToLayer("Wall"));
  wall->transform().SetPosition({2, 0, 0});
  // The box is 0.4 wide around x 2, so its near face is at x 2.2.
  wall->AddComponent<BoxCollider2D>()->size = {0.4f, 4};
  const int health = hero->health;
  Dasher d = Make({4, 0});
  // The checker reaches 0.3 units, so it meets the wall when the body is near x 2.5. That lies
  // between the limits of 2.2 and 2.6 below.
  d.dash->wallChecker = world.Probe(d.body, "Wall", 0.3f);
  d.enemy->ExecuteState(d.dash);
  ASSERT_TRUE(world.StepUntil([&] { return d.dash->IsFinishingDashingAttack; }));
  const float x = d.body->transform().position().x;
  EXPECT_GT(x, 2.2f) << "it stops on the wall's near side";
  EXPECT_LT(x, 2.6f);
  world.Seconds(1);
  EXPECT_EQ(hero->health, health) << "the strike at the wall does not reach the hero";
}

// Fixture for a jumper that starts in the air beside a small floor. Its leap is purely horizontal,
// so reaching the floor's edge is what counts as landing.
struct Jump : AttackTest {
  PlayerController* hero = nullptr;
  GameObject* body = nullptr;
  EnemyController* enemy = nullptr;
  EnemyJumpAttackState* jump = nullptr;
  Rigidbody2D* rb = nullptr;

  void SetUp() override {
    world.Floor({-1, -1}, {1, 1});  // under the hero only: the jumper starts off the floor
    hero = world.SpawnHero({0, 0});
    body = world.Body("Jumper", {4, 0});
    body->AddComponent<EnemyIdleState>()->initialState = true;
    jump = body->AddComponent<EnemyJumpAttackState>();
    jump->jumpForce = {3, 0};
    // The landing is detected through this probe, which reaches 0.05 units. The jumper therefore
    // lands when it is about that close to the floor's edge at x 1.
    jump->groundChecker = world.Probe(body, "Ground", 0.05f);
    jump->meeleWeapon = world.Weapon(body);
    enemy = world.Enemy(body);
    // The leap follows the facing, so the positive jumpForce of 3 becomes a velocity of -3 here.
    enemy->rotation.y = 180;
    rb = body->GetComponent<Rigidbody2D>();
    world.Seconds(0.2f);
  }
};

TEST_F(Jump, LeapsAlongItsFacingAndStrikesWhenItLands) {
  const double start = rt.time.time;
  enemy->ExecuteState(jump);
  ASSERT_TRUE(jump->IsCurrentState());
  rt.StepFixed();
  EXPECT_NEAR(rb->velocity().x, -3, 1e-3f) << "facing left, the leap goes left";
  world.Until(start + 0.55);
  // At 3 units per second the body is near x 2.35 by now, still off the floor. The jumping flag
  // has thus dropped before the landing, and the strike has yet to come.
  EXPECT_FALSE(jump->isJumping);
  ASSERT_TRUE(world.StepUntil([&] {
    if (jump->IsFinishingDashingAttack) return true;
    // Evaluated as long as no strike has begun: a jumper that passes the floor's edge at x 1
    // without striking fails here.
    EXPECT_GT(body->transform().position().x, 1.0f) << "struck before landing";
    return false;
  }));
  const double struck = rt.time.time;
  EXPECT_TRUE(jump->isFinishingJumping);
  // This is the edge at 1 plus the probe's reach of 0.05, with 0.01 to spare.
  EXPECT_LE(body->transform().position().x, 1.06f);
  EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
  EXPECT_EQ(rb->gravityScale, 1);
  EXPECT_FALSE(enemy->stateFinished);
  // Landing starts the strike, and the state finishes one attackDuration later with its jump and
  // strike flags cleared.
  ASSERT_TRUE(world.StepUntil([&] { return enemy->stateFinished; }));
  EXPECT_NEAR(rt.time.time - struck, jump->attackDuration, 0.02);
  EXPECT_FALSE(jump->isJumping);
  EXPECT_FALSE(jump->isFinishingJumping);
  EXPECT_FALSE(jump->IsFinishingDashingAttack);
}

// With this flag set the state is entered but neither moves the body nor strikes, even after more
// time than a normal leap to the floor needs.
TEST_F(Jump, AttackAtHighestPointStartsNoLeap) {
  jump->attackAtHighestPoint = true;
  enemy->ExecuteState(jump);
  world.Seconds(1.5f);
  EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
  EXPECT_FALSE(jump->isJumping);
  EXPECT_FALSE(jump->IsFinishingDashingAttack);
  EXPECT_NEAR(body->transform().position().x, 4, 1e-3f);
}

// Builds its own jumper 5 units away, since the fixture's stands at 4. A limit of 4 refuses the
// jump; raising it to 6 lets the same enemy in the same place enter the state.
TEST(JumpRange, IsRefusedBeyondMaxDistanceToJump) {
  AttackWorld world;
  world.Floor({-1, -1}, {1, 1});
  world.SpawnHero({0, 0});
  GameObject* go = world.Body("Jumper", {5, 0});
  go->AddComponent<EnemyIdleState>()->initialState = true;
  auto* jump = go->AddComponent<EnemyJumpAttackState>();
  jump->maxDistanceToJump = 4;
  EnemyController* e = world.Enemy(go);
  world.Seconds(0.2f);
  e->ExecuteState(jump);
  EXPECT_EQ(jump->GetTryExecutionTimes(), 1);
  jump->maxDistanceToJump = 6;
  e->ExecuteState(jump);
  EXPECT_TRUE(jump->IsCurrentState());
}

}  // namespace
}  // namespace attacks_test
