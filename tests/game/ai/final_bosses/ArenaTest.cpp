// The three boss arenas, loaded as a player meets them: every boss template builds, each boss
// presents itself, fights with the arena's door locked, and its death unlocks the door. The
// state dump is what is read, as a headless run reads it.
#include "BuildPaths.h"
#include "engine/core/StateDump.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"
#include "game/ai/final_bosses/snake/SnakeHeadController.h"
#include "game/ai/final_bosses/weak_points/WeakPoint.h"
#include "game/levels/doors/ScenePortal.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace bosses_test {
namespace {

using namespace engine;
using namespace game;

// One arena to play through: the map to load, then the boss name and id that its dump must show.
struct Arena {
  const char* map;
  const char* boss;
  const char* finalBossId;
  bool weakPoints;  // direct hits do nothing
};

// Each call takes a fresh snapshot. A stored result does not follow the simulation, so it has to
// be captured again after stepping.
nlohmann::ordered_json Dump(Runtime& rt) { return StateDump::Capture(rt); }

TEST(BossArenas, EachBossPresentsFightsBehindLockedDoorsAndDiesUnlockingThem) {
  for (const Arena& a : {Arena{"Level61", "StoneColossus", "HeavyArmor", false},
                         Arena{"Level62", "CrystalWarden", "SoulEater", true},
                         Arena{"Level63", "Serpent", "TwistedPride", false}}) {
    SCOPED_TRACE(a.map);
    attacks_test::AttackWorld world(3);
    Runtime& rt = world.rt;
    std::string error;
    ASSERT_TRUE(rt.LoadScene(std::string(GAME_TEST_FIXTURES) + "/maps/bosses/" + a.map + ".tmj", &error)) << error;
    world.gm->gameState = GameState::InGame;
    world.Seconds(1);

    nlohmann::ordered_json d = Dump(rt);
    // Asserted rather than expected, because the entry is indexed right after.
    ASSERT_EQ(d["bosses"].size(), 1u);
    EXPECT_EQ(d["bosses"][0]["name"], a.boss);
    EXPECT_EQ(d["bosses"][0]["finalBossId"], a.finalBossId);
    EXPECT_EQ(d["bosses"][0]["phase"], "presenting");
    ASSERT_EQ(d["doors"].size(), 1u);
    EXPECT_EQ(d["doors"][0]["locked"], false);

    auto* boss = rt.FindObjectOfType<FinalBossBehaviour>();
    // The door starts unlocked during the presentation; its lock closing is the sign that the
    // fight has begun.
    ASSERT_TRUE(world.StepUntil([&] { return Dump(rt)["doors"][0]["locked"] == true; }, 8));
    d = Dump(rt);
    EXPECT_EQ(d["bosses"][0]["phase"], "fighting");
    EXPECT_FALSE(d["bosses"][0]["state"].is_null());

    // Found by its component, and before the fight ends, since the head is gone by the last check.
    const bool snake = rt.FindObjectOfType<SnakeHeadController>() != nullptr;
    if (snake) {
      EXPECT_EQ(world.Named("SerpentBody").size(), 1u) << "the snake's body is built";
    }
    const int health = boss->health;
    // A hit worth all remaining health is enough to kill a boss that takes direct damage.
    boss->TakeDamage(health);
    if (a.weakPoints) {
      EXPECT_EQ(boss->health, health) << "only the weak points hurt it";
      // For the weak point boss the same full damage is delivered to each weak point instead.
      for (WeakPoint* w : boss->gameObject()->GetComponentsInChildren<WeakPoint>()) w->TakeDamage(health);
    }
    // Read without stepping, so the phase must change with the hit itself.
    EXPECT_EQ(Dump(rt)["bosses"][0]["phase"], "dying");
    // Once the list is empty the boss has left the scene, so the pointer must not be used from
    // here on.
    ASSERT_TRUE(world.StepUntil([&] { return Dump(rt)["bosses"].empty(); }, 4));
    EXPECT_EQ(Dump(rt)["doors"][0]["locked"], false);
    EXPECT_GE(world.Named("BossLastBlast").size(), 1u);
    EXPECT_GE(world.Named("Apple").size(), 1u);
    if (snake) {
      EXPECT_TRUE(world.Named("SerpentBody").empty()) << "the body goes with the head";
    }
  }
}

}  // namespace
}  // namespace bosses_test
