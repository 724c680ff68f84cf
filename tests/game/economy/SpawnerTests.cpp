// The reward spawner: one instance for the run, the first entry of its list never created, a
// round of 0.03 s per item drawn, and an enemy's death spawning through it the same way for
// the same seed.
#include <cmath>

#include "EconomyFixture.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/economy/RewardSpawner.h"

namespace economy_test {
namespace {

using Spawner = EconomyTest;

// Asking for the instance twice must give the same object. Its place in the scene that is kept
// across loads is what lets it outlive a level change.
TEST_F(Spawner, IsBuiltFromItsTemplateOnceAndSurvivesSceneLoads) {
  RewardSpawner* spawner = RewardSpawner::instance();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->collectables, (std::vector<std::string>{"", "Rewards/Gold", "Apple/Apple"}));
  EXPECT_EQ(spawner->gameObject()->scene(), rt.dontDestroyOnLoadScene());
  EXPECT_EQ(RewardSpawner::instance(), spawner);
  EXPECT_EQ(rt.FindObjectsOfType<RewardSpawner>().size(), 1u);
}

TEST_F(Spawner, NeverCreatesItsFirstEntry) {
  // The wide floor keeps spawned items from dropping off the edge and vanishing before they are
  // counted.
  world.Floor({-30, -30}, {30, 30});
  RewardSpawner* spawner = RewardSpawner::instance();
  // Gold is put in the first slot, so a single gold piece in the world would prove that index 0
  // had been created.
  spawner->collectables = {"Rewards/Gold", "Apple/Apple"};
  // With a maximum of 10 each call draws 7 to 10 items, so six calls make at least 6 x 7 = 42
  // draws. About 21 should pick the apple, and the check asks for only 10 to allow for chance.
  for (int i = 0; i < 6; ++i) spawner->SpawnRewards({0, 0}, 10);
  world.Seconds(0.5f);
  EXPECT_TRUE(world.Named("Gold").empty());
  EXPECT_GE(world.Named("Apple").size(), 10u) << "about half of the 42 or more draws";
  for (GameObject* apple : world.Named("Apple")) EXPECT_EQ(apple->transform().position().z, 0);
}

TEST_F(Spawner, ASingleEntrySpawnsNothingButStillWaitsOneRoundPerDraw) {
  RewardSpawner* spawner = RewardSpawner::instance();
  spawner->collectables = {"Rewards/Gold"};
  for (uint64_t seed : {3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    rt.random.Seed(seed);
    // The copy is taken after seeding, so it yields the same next number as the spawner will get
    // without using up a draw from rt.random. The spawner's first draw must therefore stay the
    // item count, or this prediction breaks.
    Random replica = rt.random;
    // The drawn number is rounded up, so 8.3 means 9 rounds.
    const int rounds = static_cast<int>(std::ceil(replica.Range(7.f, 10.f)));
    const double start = rt.time.time;
    spawner->SpawnRewards({0, 0}, 10);
    // With 9 rounds the routine must still run shortly before 9 x 0.03 = 0.27 s. One step and a
    // millisecond are taken off so that the check falls clearly before the end.
    world.Until(start + rounds * RewardSpawner::kRoundDelay - rt.time.fixedDeltaTime - 0.001);
    EXPECT_EQ(spawner->RunningRoutineCount(), 1u) << "each round waits at least 0.03 s";
    // A wait can end only on a step, so each round may run over by up to one step. This limit
    // allows that for every round.
    world.Until(start + rounds * (RewardSpawner::kRoundDelay + rt.time.fixedDeltaTime) + 0.001);
    EXPECT_EQ(spawner->RunningRoutineCount(), 0u);
    EXPECT_TRUE(world.Named("Gold").empty());
  }
}

// The one-entry list above keeps a routine waiting, whereas here none may be left running straight
// after the call.
TEST_F(Spawner, AnEmptyListOrANonPositiveMaximumCreatesNothing) {
  RewardSpawner* spawner = RewardSpawner::instance();
  for (int max : {0, -3}) {
    spawner->SpawnRewards({0, 0}, max);
    EXPECT_EQ(spawner->RunningRoutineCount(), 0u) << max;
  }
  // The maximum is valid this time, so the empty list alone has to stop the spawn.
  spawner->collectables.clear();
  spawner->SpawnRewards({0, 0}, 10);
  EXPECT_EQ(spawner->RunningRoutineCount(), 0u);
  world.Seconds(0.1f);
  EXPECT_TRUE(world.Named("Gold").empty());
  EXPECT_TRUE(world.Named("Apple").empty());
}

// The enemy only has to be alive until it is hit.
class StandState : public EnemyState {
  ENGINE_CLASS(StandState)
 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

// What an enemy's death left behind, after the spawn rounds are over.
struct Drop {
  std::vector<std::pair<std::string, Vec2>> items;
  // Names, positions and their order must all match exactly, with no tolerance, so two equal runs
  // have to draw the same numbers in the same order.
  bool operator==(const Drop&) const = default;
};

// Each call builds its own world from the seed, so a second run inherits nothing from the first.
Drop KillAnEnemy(uint64_t seed) {
  EconomyWorld world(seed);
  world.Floor({-30, -30}, {30, 30});
  GameObject* go = world.rt.CreateObject("Goblin");
  // The enemy is put together while inactive, so its state, difficulty and health are in place
  // before it wakes.
  go->SetActive(false);
  go->transform().SetPosition({1, 2, 0});
  go->AddComponent<StandState>();
  auto* enemy = go->AddComponent<EnemyController>();
  enemy->difficulty = 10;
  // One point of health makes the single hit below fatal.
  enemy->health = 1;
  go->SetActive(true);
  world.Seconds(0.1f);
  enemy->TakeDamage(1);
  world.Seconds(0.5f);
  // Names and positions are copied out as values because the world and its objects end with this
  // function.
  Drop d;
  for (GameObject* g : world.rt.AllObjects())
    if ((g->name == "Gold" || g->name == "Apple") && !g->isPendingDestroy())
      d.items.emplace_back(g->name, g->transform().position().xy());
  return d;
}

TEST(SpawnerDeath, AnEnemysDeathSpawnsTheSameRewardsForTheSameSeed) {
  int seedsWithGold = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const Drop first = KillAnEnemy(seed);
    EXPECT_EQ(KillAnEnemy(seed), first);
    bool gold = false;
    for (auto& [name, at] : first.items) gold = gold || name == "Gold";
    seedsWithGold += gold ? 1 : 0;
  }
  // Two empty drops are equal too, so the comparison alone would pass if no enemy ever left
  // anything. At least one seed must give gold.
  EXPECT_GT(seedsWithGold, 0) << "half of the deaths ask the spawner for up to 8 rewards";
}

}  // namespace
}  // namespace economy_test
