// Rewards and the apple: locked for their first 0.4 s, they hang over the floor and drop away
// off it; a reward gives one gold piece, the apple one heart up to the hero's four.
#include "EconomyFixture.h"
#include "game/economy/AppleController.h"
#include "game/economy/RewardController.h"

namespace economy_test {
namespace {

using Rewards = EconomyTest;

// Empty heart slots count as zero. The condition groups as (h && h->activeSelf()) ? 1 : 0, so a
// null entry is never dereferenced.
int ActiveHearts(const HUD& hud) {
  int n = 0;
  for (auto& h : hud.hearts) n += h && h->activeSelf() ? 1 : 0;
  return n;
}

TEST_F(Rewards, ARewardTakenAfterItsLockOutAddsOneGoldAndGoesAtOnce) {
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  rt.StepFixed();
  // Later checks compare with this reading, so they do not depend on what the hero starts with.
  const int gold = hero->gold();

  // One appears on the hero: the touch falls in its lock-out and is not repeated.
  Ref<GameObject> onHero = rt.Instantiate("Rewards/Gold", {0, 0.1f, 0});
  // Two units away, this one stays untouched until the hero is moved onto it, by which time its
  // lock-out has run out.
  Ref<GameObject> aside = rt.Instantiate("Rewards/Gold", {2, 0, 0});
  ASSERT_TRUE(onHero);
  ASSERT_TRUE(aside);
  EXPECT_FALSE(onHero->GetComponent<RewardController>()->powerUpCanBeTaken);
  // After 0.6 s the reward on the hero is unlocked, yet it is still there and the gold is
  // unchanged. Standing on it is not enough, as taking it needs a contact that begins after the
  // lock-out.
  world.Seconds(0.6f);
  ASSERT_TRUE(onHero);
  EXPECT_TRUE(onHero->GetComponent<RewardController>()->powerUpCanBeTaken);
  EXPECT_EQ(hero->gold(), gold);

  // Moving onto the second reward makes such a new contact, and a single step must be enough to
  // pay out and remove it.
  hero->GetComponent<Rigidbody2D>()->MovePosition({2, 0});
  rt.StepFixed();
  EXPECT_FALSE(aside) << "destroyed at once, without the base's delay";
  EXPECT_EQ(hero->gold(), gold + 1);
  // The extra wait would reveal a second payment for the same reward.
  world.Seconds(0.3f);
  EXPECT_EQ(hero->gold(), gold + 1);
}

// Only the kept reward starts on the floor, which reaches 2 units each way. The other four start
// beyond its right edge and must fall.
TEST_F(Rewards, AThrownRewardHangsOverTheFloorAndOffItFallsAndVanishesInAFifthToHalfASecond) {
  world.Floor({-2, -2}, {2, 2});
  Ref<GameObject> kept = rt.Instantiate("Rewards/Gold", {0, 0, 0});
  kept->GetComponent<Rigidbody2D>()->AddForce({3, 4}, ForceMode2D::Impulse);
  std::vector<std::pair<Ref<GameObject>, float>> off;
  // The positions run (4, 5), (5, 4), (6, 3), (7, 2). Each starting height is stored beside its
  // handle so the drop can be measured later.
  for (int i = 0; i < 4; ++i) off.emplace_back(rt.Instantiate("Rewards/Gold", {4.f + i, 5.f - i, 0}), 5.f - i);
  const double start = rt.time.time;
  rt.StepFixed();
  for (auto& [r, y] : off) EXPECT_TRUE(r->GetComponent<RewardController>()->isFalling);
  world.Until(start + 0.2 - 0.02);
  for (auto& [r, y] : off) {
    ASSERT_TRUE(r);
    EXPECT_LT(r->transform().position().y, y) << "gravity pulls it down the screen";
  }
  // By now the thrown reward has also finished its flight, so the checks on it below see its
  // resting state.
  world.Until(start + 0.5 + 0.04);
  for (auto& [r, y] : off) EXPECT_FALSE(r);

  ASSERT_TRUE(kept);
  auto* rb = kept->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->velocity().x, 0);
  EXPECT_EQ(rb->velocity().y, 0);
  EXPECT_FALSE(kept->GetComponent<RewardController>()->isFalling);
  EXPECT_GT(kept->transform().position().y, 0) << "it flew before it stopped";
}

// The floor lies under both the hero and the reward, so the changed layer mask alone makes the
// reward fall.
TEST_F(Rewards, ARewardThatStartsFallingInItsLockOutCannotBeTaken) {
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  Ref<GameObject> r = rt.Instantiate("Rewards/Gold", {3, 0, 0});
  // Its ground is a layer nothing lies on: it starts falling at once, as off the floor.
  r->GetComponent<RewardController>()->layerGt = LayerMask{1u << Layers::NameToLayer("Water")};
  rt.StepFixed();
  ASSERT_TRUE(r->GetComponent<RewardController>()->isFalling);
  hero->GetComponent<Rigidbody2D>()->MovePosition({3, 0});
  // The hero arrives during the lock-out, and 0.1 s is less than the shortest fall of 0.2 s. The
  // reward is therefore still there to be touched, and the missing gold cannot be put down to it
  // having vanished.
  world.Seconds(0.1f);
  EXPECT_EQ(hero->gold(), 0);
}

// Each row gives the health before, whether the hero is dead, and the health after. One heart is
// added up to 4, so 3 becomes 4 and 4 stays 4, while a dead hero stays at 0. The apple is used up
// in all four cases.
TEST_F(Rewards, TheAppleGivesOneHeartBackUpToFour) {
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  rt.StepFixed();
  struct Case {
    int before;
    bool dead;
    int after;
  };
  for (Case c : {Case{1, false, 2}, Case{3, false, 4}, Case{4, false, 4}, Case{0, true, 0}}) {
    SCOPED_TRACE(c.before);
    hero->health = c.before;
    hero->died = c.dead;
    // Health is written directly here, so the display is brought into line by hand. Otherwise
    // ActiveHearts could count what the previous case left behind.
    world.hud->UpdateHearts(c.before);
    Ref<GameObject> apple = rt.Instantiate("Apple/Apple", {0, 0.1f, 0});
    ASSERT_TRUE(apple);
    world.Seconds(0.1f);
    EXPECT_FALSE(apple) << "taken at the first touch";
    EXPECT_EQ(hero->health, c.after);
    EXPECT_EQ(ActiveHearts(*world.hud), c.after);
  }
  hero->died = false;
}

// The object has an enemy's tag, a body and a collider but no enemy behaviour, so the test is
// about who touches the apple and nothing else.
TEST_F(Rewards, AnEnemyDoesNotTakeAHerosPickUp) {
  world.Floor({-10, -10}, {10, 10});
  GameObject* enemy = rt.CreateObject("Enemy");
  enemy->tag = "Enemy";
  enemy->SetLayer(Layers::NameToLayer("Default"));
  auto* rb = enemy->AddComponent<Rigidbody2D>();
  // Without gravity the body stays on the apple instead of dropping away from it.
  rb->gravityScale = 0;
  enemy->AddComponent<CircleCollider2D>()->radius = 0.3f;
  Ref<GameObject> apple = rt.Instantiate("Apple/Apple", {0, 0, 0});
  // A hero on the same spot takes the apple within 0.1 s, so 0.2 s is long enough for a wrong
  // pick-up to show.
  world.Seconds(0.2f);
  EXPECT_TRUE(apple);
  EXPECT_FALSE(apple->GetComponent<AppleController>()->powerUpWasTaken);
}

}  // namespace
}  // namespace economy_test
