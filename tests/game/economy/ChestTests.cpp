// Chests: the collectables chest throws 7 to 10 items once; the coin chest lets its coins out
// once; an empty list and templates without a body are not a crash.
#include <cmath>
#include <set>

#include "EconomyFixture.h"
#include "engine/anim/Animator.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestController.h"
#include "game/economy/Coin.h"
#include "game/economy/RewardController.h"

namespace economy_test {
namespace {

using Chests = EconomyTest;

// Each seed gets a new chest, whose item count is compared with a prediction from the same
// generator state.
TEST_F(Chests, ACollectablesChestThrowsSevenToTenItemsOnceForEverySeed) {
  world.Floor({-30, -30}, {30, 30});
  std::set<size_t> counts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    rt.random.Seed(seed);
    // A copy of the generator, so drawing from it leaves the world's own untouched. The prediction
    // holds only while the item count is the first number drawn after seeding. A draw added
    // earlier, in building or opening the chest, would break this test.
    Random replica = rt.random;
    // The draw is rounded up: 7.2 gives 8 and 9.6 gives 10, while 7 needs a draw of exactly 7.
    const size_t expected = static_cast<size_t>(std::ceil(replica.Range(7.f, 10.f)));

    GameObject* go = rt.Instantiate("Chests/Chest", {0, 0, 0});
    ASSERT_NE(go, nullptr);
    auto* chest = go->GetComponent<ChestController>();
    // With a single entry in the list everything thrown has the same name, so counting Gold counts
    // all the items.
    chest->collectables = {"Rewards/Gold"};
    chest->TakeDamage(3, {0.1f, 0.1f});
    EXPECT_TRUE(chest->destroyed);
    EXPECT_EQ(go->tag, "InactiveEnemy");
    EXPECT_EQ(go->GetComponent<Animator>()->currentState(), "Open");
    std::vector<GameObject*> thrown = world.Named("Gold");
    EXPECT_EQ(thrown.size(), expected);
    EXPECT_GE(thrown.size(), 7u);
    EXPECT_LE(thrown.size(), 10u);
    counts.insert(thrown.size());
    // Each item must leave upwards and with some sideways speed, so none goes straight up and
    // lands back on the chest.
    for (GameObject* g : thrown) {
      Vec2 v = g->GetComponent<Rigidbody2D>()->velocity();
      EXPECT_GT(v.y, 0);
      EXPECT_NE(v.x, 0);
    }
    // A second hit and a direct Die are two further ways into the opening, and neither may throw
    // again.
    chest->TakeDamage(1);
    chest->Die();
    EXPECT_EQ(world.Named("Gold").size(), thrown.size()) << "opened once";
    // Named searches the whole world, so this seed's items and chest must be gone before the next
    // count. The step gives the destruction time to take effect.
    for (GameObject* g : thrown) rt.Destroy(g);
    rt.Destroy(go);
    rt.StepFixed();
  }
  // A fixed count of 8 would pass the range checks above, so at least two different counts must
  // turn up among the twelve seeds.
  EXPECT_GT(counts.size(), 1u) << "the count follows the generator";
}

TEST_F(Chests, ACoinChestHitTwiceCreatesItsCoinsOnce) {
  GameObject* go = rt.Instantiate("Chests/CoinChest", {2, 1, 0});
  ASSERT_NE(go, nullptr);
  auto* chest = go->GetComponent<Chest>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->originalLayer, Layers::NameToLayer("Prop"));
  // Damage is dealt through the interface, found by component lookup, because that is how a weapon
  // reaches the chest without knowing its type.
  IDamageReporter* asTarget = go->GetComponent<IDamageReporter>();
  ASSERT_EQ(asTarget, static_cast<IDamageReporter*>(chest)) << "the sword finds the chest";

  asTarget->TakeDamage(10, {2, 1});
  EXPECT_TRUE(chest->isOpen);
  // Opening moves the chest from its Prop layer to layer 0.
  EXPECT_EQ(go->layer(), 0);
  EXPECT_EQ(go->GetComponent<Animator>()->currentState(), "OpenChest");
  std::vector<GameObject*> coins = world.Named("LaunchedCoin");
  ASSERT_EQ(coins.size(), 4u);
  for (GameObject* c : coins) EXPECT_TRUE(c->GetComponent<Coin>()->isLaunching);

  // Tries damage, Die and ForceDie on the open chest. The coin count must stay at four after all
  // of them.
  asTarget->TakeDamage(10);
  chest->Die();
  chest->ForceDie();
  EXPECT_EQ(world.Named("LaunchedCoin").size(), 4u);
}

// Stands in for templates a level author might get wrong: a coin and a reward without a body.
void InstallBareTemplates(Runtime& rt) {
  // Replaces the runtime's template lookup. The two bare paths are built here with a trigger
  // circle and their component but no Rigidbody2D, and every other path goes on to the normal
  // content, so the chests themselves still load.
  rt.SetTemplateInstantiator([&rt](const std::string& path, Transform* parent, std::string* error) -> GameObject* {
    if (path == "Bare/Coin" || path == "Bare/Reward") {
      // The path doubles as the object's name, which is what the later searches by name rely on.
      GameObject* go = rt.CreateDormant(path, parent, rt.activeScene());
      auto* c = go->AddComponent<CircleCollider2D>();
      c->radius = 0.2f;
      c->isTrigger = true;
      if (path == "Bare/Coin")
        go->AddComponent<Coin>();
      else
        go->AddComponent<RewardController>();
      return go;
    }
    return Content::BuildTemplate(rt, path, parent, rt.activeScene(), error);
  });
}

TEST_F(Chests, AnEmptyListOrTemplatesWithoutABodyAreNoCrash) {
  world.Floor({-10, -10}, {10, 10});
  InstallBareTemplates(rt);

  GameObject* empty = rt.Instantiate("Chests/Chest", {0, 0, 0});
  auto* emptyChest = empty->GetComponent<ChestController>();
  emptyChest->collectables.clear();
  {
    // The capture sits in its own block, so it ends before the next chests are opened.
    LogCapture log;
    emptyChest->TakeDamage(1);
    EXPECT_TRUE(log.Contains("no collectables"));
  }
  EXPECT_TRUE(emptyChest->destroyed);
  EXPECT_EQ(empty->tag, "InactiveEnemy");

  GameObject* bare = rt.Instantiate("Chests/Chest", {3, 0, 0});
  auto* bareChest = bare->GetComponent<ChestController>();
  bareChest->collectables = {"Bare/Reward"};
  bareChest->TakeDamage(1);
  const std::vector<GameObject*> rewards = world.Named("Bare/Reward");
  EXPECT_GE(rewards.size(), 7u);
  // The chest stands at x = 3, and a reward without a body has nothing to take the throw, so it
  // stays exactly there.
  for (GameObject* r : rewards) EXPECT_EQ(r->transform().position().x, 3) << "not pushed, and no body added";

  GameObject* coinChest = rt.Instantiate("Chests/CoinChest", {-3, 0, 0});
  coinChest->GetComponent<Chest>()->coinPrefab = "Bare/Coin";
  coinChest->GetComponent<Chest>()->OpenChest();
  const std::vector<GameObject*> coins = world.Named("Bare/Coin");
  ASSERT_EQ(coins.size(), 4u);
  for (GameObject* c : coins) {
    auto* rb = c->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr) << "a launched coin gets a body";
    EXPECT_EQ(rb->gravityScale, 0) << "one that does not fall off the top-down floor";
  }
  // Half a second is longer than a coin's launch burst, after which the added body must be held
  // still like that of a normal coin.
  world.Seconds(0.5f);
  for (GameObject* c : coins) EXPECT_TRUE(c->GetComponent<Rigidbody2D>()->isKinematic());

  GameObject* missing = rt.Instantiate("Chests/CoinChest", {-6, 0, 0});
  // The path names no template. The chest still counts as open, and the short run afterwards shows
  // that later steps cope with the absent coins.
  missing->GetComponent<Chest>()->coinPrefab = "Coins/NoSuchCoin";
  LogCapture log;
  missing->GetComponent<Chest>()->OpenChest();
  EXPECT_TRUE(missing->GetComponent<Chest>()->isOpen);
  world.Seconds(0.1f);
}

}  // namespace
}  // namespace economy_test
