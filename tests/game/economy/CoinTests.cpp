// Coins: a launched coin ignores the hero until its launch is over, then homes in; a coin in
// the level is taken by touch; each adds one to the game manager's coins.
#include "EconomyFixture.h"
#include "game/economy/Coin.h"

namespace economy_test {
namespace {

using Coins = EconomyTest;

// The launch has two parts. In the burst the collider is off, then the coin is held still with its
// collider on while isLaunching remains set. Only after that does it home in.
TEST_F(Coins, ALaunchedCoinTouchedWhileLaunchingIsNotTakenButHomesInLater) {
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  rt.StepFixed();
  GameObject* go = rt.Instantiate("Coins/LaunchedCoin", {0.5f, 0, 0});
  ASSERT_NE(go, nullptr);
  Ref<GameObject> coinObject = go;
  auto* coin = go->GetComponent<Coin>();
  const double start = rt.time.time;
  coin->LaunchCoin();
  // LaunchCoin draws the speed, so only its range can be checked.
  EXPECT_GE(coin->speed, 17);
  EXPECT_LE(coin->speed, 20);
  EXPECT_FALSE(go->GetComponent<Collider2D>()->enabled());

  world.Until(start + 0.45);
  ASSERT_TRUE(go->GetComponent<Collider2D>()->enabled()) << "the burst lasts at most 0.4 s";
  EXPECT_TRUE(go->GetComponent<Rigidbody2D>()->isKinematic());
  EXPECT_TRUE(coin->isLaunching);
  // Put it right on the hero while it is still held: the touch does not take it.
  go->transform().SetPosition(hero->transform().position() + Vec3{0, 0.12f, 0});
  // Still inside the holding phase, with the coin lying on the hero for about 0.6 s and its
  // collider on. Only the launching flag keeps it from being taken.
  world.Until(start + 1.05);
  ASSERT_TRUE(coinObject);
  EXPECT_EQ(world.gm->totalCoins, 0);

  // Moves the coin about 3.6 units away, so the old overlap cannot explain the pick-up. At a speed
  // of 17 that distance takes about 0.2 s.
  go->transform().SetPosition({3, 2, 0});
  world.Until(start + 1.45);
  EXPECT_FALSE(coinObject) << "homing brought it within reach";
  EXPECT_EQ(world.gm->totalCoins, 1);
}

TEST_F(Coins, ACoinInTheLevelIsTakenByTouchOnceAndAnEditorHomingCoinComesToTheHero) {
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  rt.StepFixed();
  Ref<GameObject> lying = rt.Instantiate("Coins/Coin", {2, 0, 0});
  ASSERT_TRUE(lying);
  world.Seconds(0.2f);
  EXPECT_EQ(world.gm->totalCoins, 0);

  // Moves the hero's body onto the coin, so the pick-up comes from a physics contact.
  hero->GetComponent<Rigidbody2D>()->MovePosition({2, -0.05f});
  world.Seconds(0.1f);
  EXPECT_FALSE(lying);
  EXPECT_EQ(world.gm->totalCoins, 1);
  EXPECT_EQ(hero->gold(), 1) << "a coin is the hero's gold too: saved and spent";
  world.Seconds(0.2f);
  EXPECT_EQ(world.gm->totalCoins, 1) << "taken once";
  EXPECT_EQ(hero->gold(), 1);

  GameObject* far = rt.Instantiate("Coins/Coin", {-4, 3, 0});
  Ref<GameObject> homing = far;
  // Set by hand, this skips the launch. The coin is about 6.7 units from the hero, which takes
  // roughly 0.67 s at speed 10, within the 0.8 s allowed.
  far->GetComponent<Coin>()->goToPlayer = true;
  far->GetComponent<Coin>()->speed = 10;
  world.Seconds(0.8f);
  EXPECT_FALSE(homing);
  EXPECT_EQ(world.gm->totalCoins, 2);
  EXPECT_EQ(hero->gold(), 2);
}

TEST_F(Coins, AHomingCoinWithoutAHeroKeepsItsVelocity) {
  GameObject* go = rt.Instantiate("Coins/LaunchedCoin", {0, 0, 0});
  auto* coin = go->GetComponent<Coin>();
  coin->LaunchCoin();
  // Long enough for the launch to end and homing to begin. With no hero to steer towards, the coin
  // keeps the zero velocity it was held at.
  world.Seconds(1.6f);
  EXPECT_TRUE(coin->goToPlayer);
  EXPECT_FALSE(coin->isLaunching);
  Vec2 v = go->GetComponent<Rigidbody2D>()->velocity();
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(world.gm->totalCoins, 0);
}

}  // namespace
}  // namespace economy_test
