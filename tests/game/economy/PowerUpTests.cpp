// Power-ups: taken by touch into the hero's hand, counted and timed on the hero's owner, shown on
// the HUD's panel, fired with Fire1 at an enemy, and dropped when used up, timed out or replaced.
#include "EconomyFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PowerUpOwnerController.h"
#include "game/economy/PowerUpPickUpController.h"
#include "game/economy/PowerUpProvederController.h"
#include "game/ui/PowerUpDisplay.h"

namespace economy_test {
namespace {

using namespace game::CombatSystem2D;

// An awake enemy that records the damage it takes.
class Target : public Component, public IDamageReporter {
  ENGINE_CLASS(Target)
 public:
  // Filled by both forms of TakeDamage, so a test need not know which one a projectile uses.
  std::vector<int> hits;
  void TakeDamage(int d) override { hits.push_back(d); }
  void TakeDamage(int d, Vec2) override { hits.push_back(d); }
  void Die() override {}
};

// Gives each test a floor, a hero with his power-up owner, and a small hand-built HUD display to
// read the results from.
struct PowerUps : EconomyTest {
  PlayerController* hero = nullptr;
  PowerUpOwnerController* owner = nullptr;
  PowerUpDisplay* display = nullptr;

  // A failed assertion here ends the set-up, and GoogleTest then skips the test body, so the tests
  // may use hero and owner without checking them.
  void SetUp() override {
    world.Floor({-20, -20}, {20, 20});
    hero = world.SpawnHero({0, 0});
    ASSERT_NE(hero, nullptr);
    owner = hero->GetComponent<PowerUpOwnerController>();
    ASSERT_NE(owner, nullptr);
    GameObject* panel = rt.CreateObject("PowerUpPanel");
    display = panel->AddComponent<PowerUpDisplay>();
    // The panel is a child of the object that carries the display. It can be switched off while
    // the display itself stays active to switch it on again.
    display->panel = rt.CreateObject("Panel", &panel->transform());
    display->icon = display->panel->AddComponent<Image>();
    display->amountText = display->panel->AddComponent<Text>();
    display->durationText = rt.CreateObject("Duration", &panel->transform())->AddComponent<Text>();
    rt.StepFixed();
  }

  // A pick-up far from the hero, with the amount and duration set as a draw and the template could.
  PowerUpPickUpController* PickUp(const std::string& id, int amount, int duration) {
    GameObject* go = rt.Instantiate("PowerUps/" + id, {10, 10, 0});
    EXPECT_NE(go, nullptr) << id;
    auto* p = go->GetComponent<PowerUpPickUpController>();
    // Overwrites whatever was drawn when the template was built, which makes the sums in the tests
    // exact. In both fields -1 stands for unlimited.
    p->amount = amount;
    p->powerUpDuration = duration;
    return p;
  }
  // Hands the pick-up straight to the owner, so the test needs no contact and no wait.
  void Take(PowerUpPickUpController* p) { owner->ChangePowerUp(p->powerUpGameObject, p); }

  GameObject* Enemy(Vec2 at) {
    GameObject* go = rt.CreateObject("Dummy");
    go->tag = "Enemy";
    go->SetLayer(Layers::NameToLayer("Enemy"));
    go->transform().SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.2f};
    go->AddComponent<Target>();
    return go;
  }
};

TEST_F(PowerUps, ATouchPutsTheHolderInTheHandShowsThePanelAndFire1HitsAnEnemy) {
  Ref<GameObject> pick = rt.Instantiate("PowerUps/FireBall", {1.5f, 0, 0});
  ASSERT_TRUE(pick);
  // Read before the touch, since the pick-up is gone by the time the count is compared.
  const int amount = pick->GetComponent<PowerUpPickUpController>()->amount;
  EXPECT_GE(amount, 2);
  EXPECT_LE(amount, 6);
  GameObject* enemy = Enemy({5, 0.4f});
  world.Seconds(0.2f);

  hero->GetComponent<Rigidbody2D>()->MovePosition({1.5f, 0});
  world.Seconds(0.3f);
  EXPECT_FALSE(pick) << "taken, then gone after its short delay";
  ASSERT_TRUE(owner->HasPowerUp());
  EXPECT_EQ(owner->currentPowerUpId, PowerUpId::FireBall);
  // The holder must hang under the hero's Hand for its shots to start from him and follow his
  // moves.
  EXPECT_EQ(owner->powerUpGameObject->transform().parent(), hero->transform().Find("Hand"));
  EXPECT_TRUE(display->panel->activeSelf());
  EXPECT_TRUE(display->icon->sprite);
  EXPECT_EQ(display->amountText->text, "x" + std::to_string(amount));

  world.Press("Fire1");
  world.Seconds(1.0f);
  EXPECT_FALSE(enemy->GetComponent<Target>()->hits.empty()) << "the fire ball reached the enemy";
  // One shot costs one use, and the panel must follow: a draw of 4 shows x4 first and x3 after
  // firing.
  EXPECT_EQ(owner->powerUpAmount(), amount - 1);
  EXPECT_EQ(display->amountText->text, "x" + std::to_string(amount - 1));
}

TEST_F(PowerUps, TakingTheSameOneAgainAddsAndUnlimitedStaysUnlimited) {
  // amount and seconds are the expected results. In the first case 3 + 4 = 7 uses and 10 + 5 = 15
  // s. In the other two a -1 on either side gives -1, where a plain sum of -1 and 3 would wrongly
  // give 2.
  struct Case {
    int heldAmount, addedAmount, amount;
    int heldSeconds, addedSeconds;
    float seconds;
  };
  const Case cases[] = {
      {3, 4, 7, 10, 5, 15},    // plain sums
      {-1, 3, -1, -1, 5, -1},  // an unlimited amount or time stays unlimited
      {3, -1, -1, 10, -1, -1}, // an unlimited pick-up makes it unlimited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heldAmount << " + " << c.addedAmount << ", " << c.heldSeconds << " s + "
                                    << c.addedSeconds << " s");
    Take(PickUp("Knife", c.heldAmount, c.heldSeconds));
    // Kept only to compare identity. It must not be dereferenced once the Axe has replaced this
    // holder.
    Component* holder = owner->powerUpGameObject.Get();
    Take(PickUp("Knife", c.addedAmount, c.addedSeconds));
    EXPECT_EQ(owner->powerUpAmount(), c.amount);
    EXPECT_FLOAT_EQ(owner->powerUpDuration(), c.seconds);
    EXPECT_EQ(owner->powerUpGameObject.Get(), holder) << "no new holder for the same power-up";
    // This also resets the table for the next case: with an Axe in hand, the next Knife starts
    // from its own figures and is not added to the last ones.
    Take(PickUp("Axe", 2, -1));  // a different one replaces it, its own figures unchanged
    EXPECT_EQ(owner->currentPowerUpId, PowerUpId::Axe);
    EXPECT_EQ(owner->powerUpAmount(), 2);
    EXPECT_FLOAT_EQ(owner->powerUpDuration(), -1);
    EXPECT_NE(owner->powerUpGameObject.Get(), holder);
    rt.StepFixed();
  }
}

TEST_F(PowerUps, TheTimeRunsOutOnAFixedStepReportingWholeSeconds) {
  Take(PickUp("Thunders", -1, 2));
  EXPECT_EQ(display->durationText->text, "2s");
  Ref<GameObject> holder = owner->powerUpGameObject->gameObject();
  // About 1.5 s remain and the text says 1s, so the remaining time is not rounded up.
  world.Seconds(0.5f);
  EXPECT_EQ(display->durationText->text, "1s");
  EXPECT_TRUE(owner->HasPowerUp());
  // 0.5 + 1.45 = 1.95 s have passed here, and the 0.1 s below brings it to 2.05, so the two checks
  // bracket the end.
  world.Seconds(1.45f);
  EXPECT_TRUE(owner->HasPowerUp()) << "a step short of two seconds";
  world.Seconds(0.1f);
  EXPECT_FALSE(owner->HasPowerUp());
  EXPECT_EQ(owner->currentPowerUpId, PowerUpId::None);
  EXPECT_FLOAT_EQ(owner->powerUpDuration(), 0);
  EXPECT_FALSE(display->panel->activeSelf());
  // The owner lets go at once, but the holder object itself needs one more step to disappear.
  rt.StepFixed();
  EXPECT_FALSE(holder);
}

TEST_F(PowerUps, UsesAreCountedDownToTheLastAndUnlimitedUsesNeverEnd) {
  Take(PickUp("Ice", 1, -1));
  // The drop happens within this call, as the next check runs without a step.
  owner->Attack();
  EXPECT_FALSE(owner->HasPowerUp()) << "the last use drops it";
  EXPECT_EQ(owner->powerUpAmount(), 0);

  Take(PickUp("Ice", -1, -1));
  // The pause spreads the uses over about seven seconds. The count must still read -1 afterwards,
  // so an unlimited amount is never decremented.
  for (int i = 0; i < 20; ++i) {
    owner->Attack();
    world.Seconds(0.35f);
  }
  EXPECT_TRUE(owner->HasPowerUp());
  EXPECT_EQ(owner->powerUpAmount(), -1);
  EXPECT_EQ(display->amountText->text, "x\u221e");
}

TEST_F(PowerUps, AfterRemoveWeaponTheSamePowerUpBringsANewHolder) {
  Take(PickUp("Shadow", 3, -1));
  owner->RemoveWeapon();
  EXPECT_FALSE(owner->HasPowerUp());
  // The id outlives the holder here. Taking the same power-up again must therefore look at whether
  // something is held and not at the id alone, or the amount would become 3 + 4 = 7.
  EXPECT_EQ(owner->currentPowerUpId, PowerUpId::Shadow);
  Take(PickUp("Shadow", 4, -1));
  EXPECT_TRUE(owner->HasPowerUp());
  EXPECT_EQ(owner->powerUpAmount(), 4) << "not added: nothing was held";
}

TEST_F(PowerUps, AWrongTagLandsThePickUpButDoesNotTakeIt) {
  Ref<GameObject> pick = rt.Instantiate("PowerUps/RedPotion", {-3, 0, 0});
  world.Seconds(0.1f);
  auto* rb = pick->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic) << "it came to rest on the floor";
  GameObject* stranger = Enemy({-3, 0});
  // The enemy helper is used just for its body and box. The tag is changed before any step runs,
  // so no contact is ever seen with the Enemy tag.
  stranger->tag = "Untagged";
  world.Seconds(0.3f);
  EXPECT_TRUE(pick);
  EXPECT_FALSE(pick->GetComponent<PowerUpPickUpController>()->powerUpWasTaken);
}

TEST_F(PowerUps, TheCrateDropsItsChoiceWhenHitAndOnlyOnceUnlessKept) {
  Ref<GameObject> crate = rt.Instantiate("PowerUps/PowerUpBox", {-4, -4, 0});
  auto* provider = crate->GetComponent<PowerUpProvederController>();
  // Replaces the crate's random choice, so every drop can be counted by name.
  provider->pickUpGameObject = "PowerUps/Storm";
  provider->avoidDestroy = true;
  provider->TakeDamage(1);
  provider->TakeDamage(1);
  world.Frames(1);
  EXPECT_EQ(world.Named("Storm").size(), 2u) << "a kept crate drops again on every hit";
  // The setting is read at the time of the hit. This third hit still drops its Storm, which makes
  // three, and then the crate goes.
  provider->avoidDestroy = false;
  provider->TakeDamage(1);
  world.Frames(1);
  EXPECT_FALSE(crate);
  EXPECT_EQ(world.Named("Storm").size(), 3u);
}

// Uses its own world with a fixed seed, so the same 3000 draws come up on each run and the test
// cannot fail by chance.
TEST(PowerUpProvider, TheDropIsDrawnTwoInThirteenPowerUpsAndThirtyThreeIn182Gold) {
  EconomyWorld world(11);
  int powerUps = 0, gold = 0, nothing = 0;
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    Ref<GameObject> crate = world.rt.Instantiate("PowerUps/PowerUpBox", {50, 50, 0});
    // The choice is drawn when the crate is built, so no hit is needed to read it. This reference
    // points into the crate, so the tally has to come before the crate is destroyed.
    const std::string& drop = crate->GetComponent<PowerUpProvederController>()->pickUpGameObject;
    (drop.empty() ? nothing : drop == "Rewards/Gold" ? gold : powerUps) += 1;
    world.rt.Destroy(crate.Get());
  }
  // Over the common denominator the shares are 28, 33 and 121 of 182, which add up to the whole.
  // The tolerances are more than three standard deviations wide for 3000 draws; for 2 in 13 one
  // deviation is about 0.0066.
  EXPECT_NEAR(powerUps / double(n), 2.0 / 13, 0.025);
  EXPECT_NEAR(gold / double(n), 33.0 / 182, 0.025);
  EXPECT_NEAR(nothing / double(n), 121.0 / 182, 0.03);
}

}  // namespace
}  // namespace economy_test
