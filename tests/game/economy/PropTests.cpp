// Breakable props: two hits whatever the damage, parts that scatter, hang and drop off the
// floor, and the hero's sword reaching props and chests from their templates.
#include "EconomyFixture.h"
#include "game/economy/Chest.h"
#include "game/economy/PropContainerController.h"
#include "game/economy/PropPart.h"

namespace economy_test {
namespace {

using Props = EconomyTest;

// A fresh barrel is broken for each damage value. Damage 0 and damage 250 must both lower health
// by exactly one, from 2 to 1 to 0, so the amount passed in never reaches the counter.
TEST_F(Props, SurviveTheFirstHitAndBreakOnTheSecondWhateverTheDamage) {
  world.Floor({-10, -10}, {10, 10});
  for (int damage : {0, 1, 250}) {
    SCOPED_TRACE(damage);
    GameObject* go = rt.Instantiate("Props/Barrel", {0, 0, 0});
    ASSERT_NE(go, nullptr);
    Ref<GameObject> barrel = go;
    auto* prop = go->GetComponent<PropContainerController>();
    ASSERT_NE(prop, nullptr);
    ASSERT_EQ(prop->propParts.size(), 4u);
    // These handles are copied before the first hit because the prop and its propParts list are
    // gone once the barrel breaks. A Ref turns false when its object is destroyed, so it can still
    // be tested then, unlike a raw pointer.
    std::vector<Ref<GameObject>> parts(prop->propParts.begin(), prop->propParts.end());

    prop->TakeDamage(damage);
    EXPECT_EQ(prop->health, 1);
    EXPECT_EQ(go->tag, "Breakable");
    for (auto& p : parts) EXPECT_FALSE(p->activeSelf());
    // Time passes between the hits so that a delayed destruction started by the first one would
    // show up in the check below.
    world.Seconds(0.1f);
    ASSERT_TRUE(barrel);

    prop->TakeDamage(damage, {0.3f, 0.2f});
    EXPECT_EQ(prop->health, 0);
    EXPECT_EQ(go->tag, "InactiveEnemy");
    EXPECT_FALSE(prop->spriteHolder->gameObject()->activeSelf());
    prop->TakeDamage(damage);  // a third hit on a broken prop changes nothing
    EXPECT_EQ(prop->health, 0);
    // The step carries out the destruction requested by the second hit. From here on the raw
    // pointers go and prop must not be used, only barrel and parts.
    rt.StepFixed();
    EXPECT_FALSE(barrel);
    for (auto& p : parts) {
      ASSERT_TRUE(p) << "parts are detached before the prop goes";
      EXPECT_TRUE(p->activeInHierarchy());
      EXPECT_EQ(p->transform().parent(), nullptr);
      Vec2 v = p->GetComponent<Rigidbody2D>()->velocity();
      EXPECT_GT(v.y, 0) << "thrown upwards";
      EXPECT_GT(std::fabs(v.x), 0);
    }
    // The flight is over well within 0.6 s. The floor reaches 10 units each way, so every part
    // comes to rest above it, with gravity still off and isFalling never set.
    world.Seconds(0.6f);
    for (auto& p : parts) {
      ASSERT_TRUE(p) << "over the floor a part hangs where its flight ended";
      auto* rb = p->GetComponent<Rigidbody2D>();
      EXPECT_EQ(rb->velocity().x, 0);
      EXPECT_EQ(rb->velocity().y, 0);
      EXPECT_EQ(rb->gravityScale, 0);
      EXPECT_FALSE(p->GetComponent<PropPart>()->isFalling);
      // Resting parts would otherwise stay in the world and lie around the next barrel, which is
      // created at the same spot.
      rt.Destroy(p.Get());
    }
    rt.StepFixed();
  }
}

// The floor is a strip that ends at y = 1, so a part placed at y = 5 is off it whatever its x.
TEST_F(Props, APartOffTheFloorFallsAndVanishesWithinAFifthToHalfASecond) {
  world.Floor({-10, -1}, {10, 1});
  GameObject* go = rt.Instantiate("Props/Pot", {0, 0, 0});
  ASSERT_NE(go, nullptr);
  auto* prop = go->GetComponent<PropContainerController>();
  std::vector<Ref<GameObject>> parts(prop->propParts.begin(), prop->propParts.end());
  ASSERT_FALSE(parts.empty());
  prop->TakeDamage(1);
  prop->TakeDamage(1);
  // Carry the parts off the floor as a long throw would, at the end of their flight.
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i]->transform().SetPosition({static_cast<float>(i), 5, 0});
    // Zero velocity stands for the end of the throw, and the next fixed step then finds no floor
    // below and starts the fall.
    parts[i]->GetComponent<Rigidbody2D>()->SetVelocity({});
  }
  // The clock is read before the step in which the fall begins, so both limits below count from
  // that moment.
  const double start = rt.time.time;
  std::vector<float> startY;
  for (auto& p : parts) startY.push_back(p->transform().position().y);
  rt.StepFixed();
  for (auto& p : parts) {
    EXPECT_TRUE(p->GetComponent<PropPart>()->isFalling);
    EXPECT_EQ(p->GetComponent<Rigidbody2D>()->gravityScale, 1);
  }
  // 0.18 s is still short of the shortest fall, so every part must exist. The later limit of 0.54
  // s lies past the longest one, with 0.04 s to spare because time moves in whole steps.
  world.Until(start + 0.2 - 0.02);
  for (size_t i = 0; i < parts.size(); ++i) {
    ASSERT_TRUE(parts[i]);
    EXPECT_LT(parts[i]->transform().position().y, startY[i]) << "gravity pulls it down the screen";
  }
  world.Until(start + 0.5 + 0.04);
  for (auto& p : parts) EXPECT_FALSE(p);
}

// The barrel stands 0.75 to the right and the chest 0.8 to the left of a hero who starts out
// facing right, so each swing can reach only one of them.
TEST_F(Props, TheHerosSwordBreaksABarrelInTwoSwingsAndOpensACoinChestInOne) {
  world.Floor({-10, -10}, {10, 10});
  PlayerController* hero = world.SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  rt.StepFixed();
  Ref<GameObject> barrel = rt.Instantiate("Props/Barrel", {0.75f, 0.1f, 0});
  GameObject* chestObject = rt.Instantiate("Chests/CoinChest", {-0.8f, 0.1f, 0});
  ASSERT_TRUE(barrel);
  ASSERT_NE(chestObject, nullptr);
  auto* chest = chestObject->GetComponent<Chest>();
  world.Seconds(0.2f);

  world.Press("Fire1");
  // The wait lets one swing finish before the next press, so that each press counts as a swing of
  // its own and costs the barrel one health.
  world.Seconds(0.8f);
  ASSERT_TRUE(barrel);
  EXPECT_EQ(barrel->GetComponent<PropContainerController>()->health, 1);
  EXPECT_FALSE(chest->isOpen) << "the chest is behind the hero";

  world.Press("Fire1");
  world.Seconds(0.8f);
  EXPECT_FALSE(barrel) << "the second swing breaks it";

  // Turn left and swing at the chest.
  world.input->SetAxis("Horizontal", -1);
  world.Seconds(0.05f);
  // The axis is held for only 0.05 s, enough to turn the hero without walking far from the chest.
  world.input->SetAxis("Horizontal", 0);
  world.Seconds(0.3f);
  world.Press("Fire1");
  world.Seconds(0.8f);
  EXPECT_TRUE(chest->isOpen);
  // A launched coin may touch the hero before this check, so coins still lying about and coins
  // already collected are added up. Three on the floor and one taken also make 4.
  EXPECT_EQ(world.Named("LaunchedCoin").size() + static_cast<size_t>(world.gm->totalCoins), 4u);
}

}  // namespace
}  // namespace economy_test
