// The ten bosses in their arenas, as a player meets them: after its title card each goes
// through at least three of its attacks within 20 s of fight against a hero who cannot die,
// and what those attacks fire, throw or set moving is seen in the arena.
#include <set>

#include "BuildPaths.h"
#include "game/ai/enemies/FollowWayPoints.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"
#include "game/ai/final_bosses/states/ThrowObjectsState.h"
#include "game/combat/ProjectileGameObject.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace bosses_test {
namespace {

using namespace engine;
using namespace game;

struct Fight {
  const char* map;
  const char* boss;
  const char* finalBossId;
  const char* shot;  // a projectile that one of its attacks fires
  bool hazards;      // traps or blocks that its attacks set moving
};

TEST(BossFights, EachBossGoesThroughThreeAttacksAndFiresThem) {
  for (const Fight& f : {Fight{"Level51", "MecaSpiderBoss", "MecaSpiderBoss", "BossEmber", false},
                         Fight{"Level52", "PainlessRinho", "PainlessRinho", "BossEmber", false},
                         Fight{"Level53", "HeavyArmor", "HeavyArmor", "ExplosiveProjectile", false},
                         Fight{"Level54", "SoulEater", "SoulEater", "ExplosiveProjectile", false},
                         Fight{"Level55", "BlindPunisher", "BlindPunisher", "FireChaser", true},
                         Fight{"Level56", "MemoryBreaker", "MemoryBreaker", "BossOrb", true},
                         Fight{"Level57", "SoulExecutor", "SoulExecutor", "BossOrb", true},
                         Fight{"Level58", "TwistedPride", "TwistedPride", "FireWave", false},
                         Fight{"Level59", "GoldenKnight", "GoldenKnight", "BossOrb", false},
                         Fight{"Level60", "NightShadow", "NightShadow", "BossOrb", false}}) {
    SCOPED_TRACE(f.map);
    attacks_test::AttackWorld world(5);
    Runtime& rt = world.rt;
    std::string error;
    ASSERT_TRUE(rt.LoadScene(std::string(GAME_TEST_FIXTURES) + "/maps/bosses/" + f.map + ".tmj", &error)) << error;
    world.gm->gameState = GameState::InGame;
    world.gm->godMode = true;
    auto* boss = rt.FindObjectOfType<FinalBossBehaviour>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->gameObject()->name, f.boss);
    EXPECT_EQ(std::string(EnumName(boss->finalBossId)), f.finalBossId);
    ASSERT_TRUE(world.StepUntil([&] { return boss->Phase() == FinalBossPhase::Fighting; }, 8));

    std::set<std::string> states;
    std::set<std::string> shots;  // names of the projectiles seen in flight
    int hazardFrames = 0;      // frames with a trap or block moving
    const double end = rt.time.time + 20;
    while (rt.time.time < end) {
      rt.StepFixed();
      if (boss->currentState) states.insert(boss->currentState->ClassName());
      for (auto* p : rt.FindObjectsOfType<CombatSystem2D::ProjectileGameObject>()) shots.insert(p->gameObject()->name);
      bool moving = false;
      for (auto* t : rt.FindObjectsOfType<AI::FinalBosses::BossTrap>()) moving |= t->ableToMove;
      for (auto* p : rt.FindObjectsOfType<FollowWayPoints>()) moving |= p->active;
      hazardFrames += moving ? 1 : 0;
    }
    std::string seen;
    for (const std::string& s : states) seen += s + " ";
    EXPECT_GE(states.size(), 3u) << seen;
    EXPECT_TRUE(shots.count(f.shot)) << seen;
    EXPECT_EQ(hazardFrames > 0, f.hazards) << seen;
    EXPECT_GT(boss->health, 0) << "no one hit it";
    EXPECT_EQ(boss->Phase(), FinalBossPhase::Fighting);
  }
}

}  // namespace
}  // namespace bosses_test
