// The defence walk, the push, the idle clip choice, the knock-back on a hit, and the names and
// fields templates use for the ground states.
#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"
#include "game/ai/states/jumping/EnemyJumpState.h"
#include "game/ai/states/walking/EnemyKnockBackHurtState.h"
#include "game/ai/states/walking/EnemyPushOnGroundState.h"
#include "game/ai/states/walking/EnemyWalkingInDeffenseModeState.h"
#include "game/effects/AnimatorController.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using AI::States::EnemyIdleState;
using AI::States::EnemyKnockBackHurtState;
using AI::States::EnemyPushOnGroundState;
using AI::States::EnemyWalkingInDeffenseModeState;

using Stance = GroundFixture;

// Four ways the sideways walk can end or be refused, each run in its own small world. The walk may
// start in either direction, so the setups are symmetric about x = 0 and the stop is compared as a
// distance from there.
TEST_F(Stance, TheDefenceWalkStepsSidewaysUntilAWallALedgeItsRangeOrTheHeroInSight) {
  struct Case {
    const char* what;
    float wallX;     // a wall on each side at +-wallX (0: none)
    float floorX;    // floor over [-floorX, floorX]
    float rangeX;    // minX = -rangeX, maxX = rangeX
    bool heroClose;  // within its finishing vision: refused
    // Worked from the probes, which sit 0.4 out from the body. With the wall's face at 2 and a
    // probe reach of 0.1, the walk ends at 2 - 0.4 - 0.1 = 1.5. With the floor's edge at 3 and a
    // reach of 0.05, the probe has wholly left the floor at 3 - 0.4 + 0.05 = 2.65. The range case
    // ends at maxX itself, and the refused case never reads this value.
    float stopX;     // |x| where it finishes
  };
  for (const Case& k : {Case{"wall", 2, 20, 12, false, 1.5f}, Case{"ledge", 0, 3, 12, false, 2.65f},
                        Case{"range", 0, 20, 1, false, 1}, Case{"hero in sight", 0, 20, 12, true, 0}}) {
    SCOPED_TRACE(k.what);
    // The hero on its right keeps it facing right, so its front probes stay on world +x.
    MakeWorld({k.heroClose ? 1.f : 30.f, 0});
    // Collects what this case builds so that it can be destroyed at the end. The floor box spans y
    // from -1 to 1, so the fall probes at height 0 overlap it until they pass its edge in x.
    std::vector<GameObject*> world{Floor({-k.floorX, -1}, {k.floorX, 1})};
    if (k.wallX > 0) {
      world.push_back(Wall({k.wallX, -1}, {k.wallX + 1, 1}));
      world.push_back(Wall({-k.wallX - 1, -1}, {-k.wallX, 1}));
    }
    GameObject* go = Body("Guard", {0, 0}, false);
    auto* walk = go->AddComponent<EnemyWalkingInDeffenseModeState>();
    walk->initialState = true;
    walk->moveSpeed = 3;
    walk->minX = -k.rangeX;
    walk->maxX = k.rangeX;
    walk->blockCheckerFront = Probe(go, "BlockFront", {0.4f, 0}, "Wall", 0.1f);
    walk->fallCheckerFront = Probe(go, "FallFront", {0.4f, 0}, "Ground", 0.05f);
    walk->blockCheckerBack = Probe(go, "BlockBack", {-0.4f, 0}, "Wall", 0.1f);
    walk->fallCheckerBack = Probe(go, "FallBack", {-0.4f, 0}, "Ground", 0.05f);
    walk->finishStateVision = Probe(go, "Vision", {0, 0}, "Player", 1.5f);
    // A second state for the controller to go on to; its becoming current is how the test sees
    // that the walk has ended.
    auto* rest = go->AddComponent<EnemyIdleState>();
    EnemyController* enemy = Enemy(go);

    // A refused state must have been asked and turned down. The count of tries shows that it was
    // asked, since WasExecuted alone would also be false for a state that was never considered.
    if (k.heroClose) {
      Seconds(0.5f);
      EXPECT_FALSE(walk->WasExecuted());
      EXPECT_GT(walk->GetTryExecutionTimes(), 0);
    } else {
      ASSERT_TRUE(StepUntil([&] { return walk->isCurrentState; }, 1));
      ASSERT_NE(walk->directionX, 0);
      // The guard starts at x = 0, so the limits in use equal the configured ones.
      EXPECT_EQ(walk->minTempX, -k.rangeX);
      EXPECT_EQ(walk->maxTempX, k.rangeX);
      ASSERT_TRUE(StepUntil([&] { return rest->isCurrentState; }, 3));
      EXPECT_NEAR(std::fabs(At(go).x), k.stopX, 0.06f);
      // Taking the absolute value above hides the side, so the sign is checked separately against
      // the direction that was drawn.
      EXPECT_EQ(At(go).x > 0, walk->directionX > 0) << "walked along world x by its drawn direction";
      EXPECT_EQ(enemy->targetToLook, nullptr) << "leaving stops looking at the hero";
    }
    // The cases share one fixture, so leftovers would leak into the next one: the walls at 2 would
    // stop the ledge case at 1.5 instead of 2.65.
    for (GameObject* g : world) rt.DestroyImmediate(g);
    for (GameObject* g : {go, hero->gameObject(), gm->gameObject()}) rt.DestroyImmediate(g);
  }
}

// Plain pointers to the parts of one pusher, valid only while its game object lives.
struct Pusher {
  GameObject* go;
  EnemyPushOnGroundState* push;
  EnemyIdleState* rest;
  GameObject* sting;
  EnemyController* enemy;
};

// Builds an enemy with a push and an idle state to fall back to, but does not start it. The tests
// call StartAwakeEnemy themselves, so the wind-up is timed from a known moment.
Pusher MakePusher(GroundFixture& f) {
  GameObject* go = f.Body("Pusher", {0, 0}, true);
  auto* push = go->AddComponent<EnemyPushOnGroundState>();
  push->feedBackDuration = 0.3f;
  push->pushForce = 6;
  push->blockChecker = f.Probe(go, "Block", {0.4f, 0}, "Wall", 0.1f);
  GameObject* sting = f.rt.CreateObject("Sting", &go->transform());
  // Starts switched off, so finding it active later means that the push switched it on.
  sting->SetActive(false);
  push->damageDeliver = sting;
  auto* rest = go->AddComponent<EnemyIdleState>();
  EnemyController* enemy = f.Enemy(go, [](EnemyController& e) { e.enemyAwakeMode = EnemyAwakeMode::NormalAwake; });
  return {go, push, rest, sting, enemy};
}

// The hero stands half a unit higher than the pusher. A charge aimed straight at him would climb
// about 0.2 by the time it reached the wall, which the height check would catch.
TEST_F(Stance, ThePushWindsUpThenChargesWithItsStingOnUntilTheWall) {
  MakeWorld({8, 0.5f});
  Wall({4, -1}, {5, 1});
  Pusher p = MakePusher(*this);
  p.enemy->StartAwakeEnemy();
  ASSERT_TRUE(p.push->isCurrentState);
  // Still inside the 0.3 s wind-up. The wait below allows another 0.3 s, so the sting has to come
  // on within 0.5 s of the start.
  Seconds(0.2f);
  EXPECT_FALSE(p.push->starrtPush);
  EXPECT_FALSE(p.sting->activeSelf());
  EXPECT_NEAR(At(p.go).x, 0, 1e-3f) << "no move while winding up";
  ASSERT_TRUE(StepUntil([&] { return p.sting->activeSelf(); }, 0.3f));
  EXPECT_TRUE(p.push->starrtPush);
  // Charges along the ground towards where the hero was, horizontally only.
  ASSERT_TRUE(StepUntil([&] { return p.rest->isCurrentState; }, 2)) << "never reached the wall";
  // The wall's face at 4, less the probe's offset of 0.4 and its reach of 0.1.
  EXPECT_NEAR(At(p.go).x, 3.5f, 0.25f);
  EXPECT_NEAR(At(p.go).y, 0, 1e-3f);
  EXPECT_FALSE(p.sting->activeSelf()) << "leaving switches the sting off";
}

// The push is left after 0.1 s of its 0.3 s wind-up. Waiting a further second goes well past the
// moment the charge was due, so a delayed start that outlived the state would show as an active
// sting or a moved body.
TEST_F(Stance, APushLeftDuringItsWindUpNeverSwitchesItsStingOn) {
  MakeWorld({8, 0});
  Pusher p = MakePusher(*this);
  p.enemy->StartAwakeEnemy();
  Seconds(0.1f);
  p.enemy->ExecuteState(p.rest);
  ASSERT_TRUE(p.rest->isCurrentState);
  Seconds(1);
  EXPECT_FALSE(p.sting->activeSelf());
  EXPECT_NEAR(At(p.go).x, 0, 1e-3f);
}

TEST_F(Stance, TheIdleClipFollowsTheGroundProbe) {
  MakeWorld({8, 0});
  GameObject* floor = Floor({-1, -1}, {1, 1});
  GameObject* go = Body("Idler", {0, 0}, false);
  auto* idle = go->AddComponent<EnemyIdleState>();
  std::string error;
  idle->idleGround = SpriteSheet::LoadClip("sprites/slime.json#Idle", &error);
  ASSERT_NE(idle->idleGround, nullptr) << error;
  // The walk clip stands in for a flying one; it only has to differ from the idle clip by name, so
  // that the animator's state tells which was chosen.
  idle->idleFly = SpriteSheet::LoadClip("sprites/slime.json#Walk", &error);
  ASSERT_NE(idle->idleFly, nullptr) << error;
  idle->groundChecker = Probe(go, "Ground", {0, 0}, "Ground", 0.05f);
  auto* animator = go->AddComponent<Animator>();
  animator->sheet = "sprites/slime.json";
  auto* controller = go->AddComponent<AnimatorController>();
  EnemyController* enemy = Enemy(go, [&](EnemyController& e) {
    e.enemyAwakeMode = EnemyAwakeMode::NormalAwake;
    e.animatorController = controller;
  });
  rt.StepFixed();
  enemy->ExecuteState(idle);
  EXPECT_EQ(animator->currentState(), "Idle") << "on the ground";
  // Clears the current state so that the second ExecuteState does not find this same idle state
  // already running. The clip is expected to be chosen on entry, so the floor must be gone before
  // that call.
  enemy->currentState.Reset();
  rt.DestroyImmediate(floor);
  rt.StepFixed();
  enemy->ExecuteState(idle);
  EXPECT_EQ(animator->currentState(), "Walk") << "off the ground: the flying clip";
}

// The hero is at x = -1 and the hit point at x = 0.6, on opposite sides of the enemy at 0. Being
// thrown away from the hero means moving to +x, while being thrown away from the hit point would
// mean -x, so the sign of x tells the two apart.
TEST_F(Stance, AHitThrowsTheEnemyBackAwayFromTheHero) {
  MakeWorld({-1, 0});
  GameObject* go = Body("Hit", {0, 0}, true);
  go->GetComponent<Rigidbody2D>()->linearDrag = 6;
  auto* hurt = go->AddComponent<EnemyKnockBackHurtState>();
  hurt->stateExitTime = 0.4f;
  hurt->knockBackForce = 3;
  // Enough health to outlive the one point of damage, so the hit leads to the hurt state and not
  // to death.
  EnemyController* enemy = Enemy(go, [](EnemyController& e) { e.health = 10; });
  Seconds(0.2f);
  enemy->TakeDamage(1, {0.6f, 0.2f});  // the sword's point lies beyond the enemy
  EXPECT_TRUE(hurt->isCurrentState);
  // Measured at 0.35 s, shortly before the 0.4 s hurt ends; the next wait takes it to 0.55 s, past
  // the end.
  Seconds(0.35f);
  EXPECT_GT(At(go).x, 0.2f) << "away from the hero, not from the sword's point";
  EXPECT_NEAR(At(go).y, 0, 1e-3f);
  Seconds(0.2f);
  EXPECT_EQ(go->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0)) << "stopped when the hurt ends";
}

// Looks up each state by its registered name and then the listed fields on it. The strings are
// lookup keys, so odd spellings such as "starrtPush" or "chaseOfFset" must match the registration
// letter for letter, and renaming one on either side alone fails here.
TEST_F(Stance, TemplatesNameEveryStateAndItsFields) {
  struct Entry {
    const char* name;
    std::vector<const char*> fields;
  };
  const std::vector<Entry> table{
      {"AI.States.EnemyIdleState", {"idleGround", "idleFly", "groundChecker", "animationClip", "stateExitTime"}},
      {"AI.States.EnemyIdleStateOne", {"idleGround", "groundChecker"}},
      {"AI.States.EnemyIdleStateTwo", {"idleFly"}},
      {"AIEnemies.States.EnemyIdleState", {"animationClip", "stateExitTime"}},
      {"AI.States.WalkRightLeftState", {"blockChecker", "fallChecker", "moveSpeed"}},
      {"AI.States.FollowWayPointsWalkingState",
       {"fallChecker", "blockChecker", "delayBetwenPoints", "speed", "rotateZ", "wayPointsManager", "enemyVision",
        "direction", "distance", "currentPosition", "maxDistance", "lookAtPoint", "takeRotationPoints", "canFly",
        "randomPoints", "changingPoint", "isUsingRigidbody"}},
      {"CombatSystem2D.EnemyPatrolState",
       {"chaseSfx", "targetPosition", "speed", "distance", "minDistance", "agent", "wayPointsManager", "enemyVision",
        "randomPositions"}},
      {"AI.States.EnemyChasePlayerOnGroundState",
       {"chaseSfx", "targetPosition", "speed", "chaseOfFset", "chaseOfFsetMax", "minDistance", "enemyVision",
        "distance", "direction", "currentOffset", "_chaseOfFset", "chaseCanBeNegativeX", "chaseCanBeNegativeY",
        "isUsingRigidbody", "agent", "onThisState"}},
      {"CombatSystem2D.ChasePlayerOnGroundState", {"chaseOfFset", "agent"}},
      {"CombatSystem2D.FinalBossChasePlayerOnGroundState", {"chaseOfFsetMax", "onThisState"}},
      {"AI.States.EnemyClimbState",
       {"upBlockChecker", "downBlockChecker", "wallChecker", "speed", "offsetY", "minDistance", "canLookAtPlayer",
        "enemyVision", "distance", "direction", "currentOffsetY", "isUsingRigidbody"}},
      {"AI.States.EnemyJumpState", {"jumpForce", "isJumping", "groundChecker", "hadRigidBody2D"}},
      {"AI.States.EnemyJumpRightLeftState",
       {"idleAnimation", "jumpAnimation", "waitDuration", "jumpForce", "blockChecker", "fallChecker", "groundChecker",
        "takePlayerDirection", "isJumping", "startedJumping", "finishJump", "jumpDuration"}},
      {"AI.States.EnemyWalkingInDeffenseModeState",
       {"minX", "maxX", "currentX", "blockCheckerFront", "fallCheckerFront", "blockCheckerBack", "fallCheckerBack",
        "finishStateVision", "walkFront", "walkInReverse", "moveSpeed", "minTempX", "maxTempX", "directionX"}},
      {"AI.States.EnemyPushOnGroundState",
       {"feedbackAnimation", "pushAnimation", "feedBackDuration", "pushForce", "blockChecker", "blockCheckerBack",
        "damageDeliver", "starrtPush", "direction"}},
  };
  const ComponentRegistry& registry = ComponentRegistry::Get();
  for (const Entry& e : table) {
    const ComponentType* type = registry.Find(e.name);
    // Stops the test on an unknown name, because the field loop dereferences the type. A missing
    // field only records a failure, so one run reports all the missing fields of a type.
    ASSERT_NE(type, nullptr) << e.name;
    for (const char* field : e.fields) EXPECT_NE(registry.FindField(*type, field), nullptr) << e.name << "." << field;
  }
  // Distinct kinds under their own names, whatever the short name says.
  EXPECT_NE(registry.Find("AI.States.EnemyIdleState")->type, registry.Find("AIEnemies.States.EnemyIdleState")->type);
  GameObject* go = rt.CreateObject("Both");
  std::string error;
  // Adds the component by its registered name, then asks for the similarly named class by type;
  // finding none shows that the two are unrelated for component lookup.
  EXPECT_NE(registry.Add(go, "AIEnemies.States.EnemyIdleState", &error), nullptr) << error;
  EXPECT_EQ(go->GetComponent<AI::States::EnemyIdleState>(), nullptr)
      << "not an idle state of the family the game-over fallback looks for";
}

}  // namespace
}  // namespace ground_test
