// Ranged weapons: aim and fan angles, launch rates at a fixed step, ammunition, the external
// force rule and the camera shake by weight. Projectiles are real bodies from a template.
#include <cmath>

#include "CombatFixture.h"
#include "game/combat/AutomaticLauncherController.h"
#include "game/combat/MultiCannonGunController.h"
#include "game/combat/MultiCombatRangedGameObject.h"
#include "game/combat/OneShootController.h"
#include "game/combat/SemiAutomaticLauncherController.h"

namespace combat_test {
namespace {

// Fires weapons hung under a common holder and checks how many bullets leave, when, at which angle
// and with what velocity. Weapon<W>() builds a weapon that launches the Bullet template; each
// launch passes through the fixture's instantiator and lands in `spawned`, which Fired, Angles and
// Live read. Since that record, the clock and the shaker last for a whole test, cases that follow
// one another must destroy their bullets or clear the record, and count time from the current
// moment.
class RangedTest : public CombatTest {
 protected:
  RangedTest() {
    holder = rt.CreateObject("holder");
    shaker = rt.CreateObject("camera")->AddComponent<ShakeCounter>();
  }

  template <class W>
  W* Weapon(float zAngle = 0) {
    // As a child of the holder the weapon turns with it, and zAngle is its own tilt on top of
    // that.
    GameObject* go = rt.CreateObject("weapon", &holder->transform());
    go->transform().SetLocalEulerAngles({0, 0, zAngle});
    auto* w = go->AddComponent<W>();
    w->projectilePrefab = "Bullet";
    w->weaponHolder = holder;
    return w;
  }
  // Flight angles (degrees, in [0, 360)) of the bullets fired so far, in firing order.
  std::vector<float> Angles() {
    std::vector<float> out;
    for (GameObject* b : Live("Bullet")) {
      Vec2 v = b->GetComponent<ProjectileGameObject>()->velocity();
      // atan2 gives -180 to 180, so -60 becomes 300. Rounding to whole degrees lets the tests
      // compare lists exactly.
      float a = std::atan2(v.y, v.x) * mathf::kRad2Deg;
      out.push_back(std::round(a < 0 ? a + 360 : a));
    }
    return out;
  }
  // Counts launches, including bullets already destroyed; Angles sees just the living ones.
  size_t Fired() { return spawned["Bullet"].size(); }

  GameObject* holder;
  ShakeCounter* shaker;
};

TEST_F(RangedTest, FanAnglesFollowTheHolderFacing) {
  struct Case {
    const char* what;
    float holderY, weaponZ;
    int cannons;
    float initial, delta;
    std::vector<float> angles;
  } cases[] = {
      {"defaults facing right", 0, 0, 2, -60, 12, {300, 312}},
      {"defaults facing left", 180, 0, 2, -60, 12, {240, 228}},
      {"five cannons from a tilted weapon", 0, 30, 5, -20, 10, {10, 20, 30, 40, 50}},
      {"tilted weapon facing left", 180, 30, 3, 0, 15, {150, 135, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holder->transform().SetEulerAngles({0, c.holderY, 0});
    auto* w = Weapon<MultiCannonGunController>(c.weaponZ);
    w->cannonsNumber = c.cannons;
    w->initialAngle = c.initial;
    w->deltaAngle = c.delta;
    w->Attack();
    // Facing right, shot i flies at weaponZ + initial + i * delta: 30 - 20 + 10 * i gives 10, 20
    // and so on. Facing left mirrors that as 180 minus the angle, so -60 becomes 240 and -48
    // becomes 228.
    EXPECT_EQ(Angles(), c.angles);
    for (GameObject* b : Live("Bullet")) rt.Destroy(b);
    rt.Destroy(w->gameObject());
    Step();
  }
}

TEST_F(RangedTest, NotTakingTheHolderRotationAimsUnmirrored) {
  holder->transform().SetEulerAngles({0, 180, 0});
  auto* w = Weapon<OneShootController>();
  // The holder faces left, which would normally give 180; with the flag set the shot keeps its
  // unmirrored angle of 0.
  w->notTakeRotationYHolder = true;
  w->Attack();
  EXPECT_EQ(Angles(), std::vector<float>{0});
}

TEST_F(RangedTest, RandomLauncherSweepsCannonsMinusOneShots) {
  for (int cannons : {1, 2, 4}) {
    SCOPED_TRACE(cannons);
    spawned.clear();
    auto* w = Weapon<RandomLauncherController>();
    w->cannonsNumber = cannons;
    w->shootRate = 1;
    w->Attack();
    RunUntil(rt.time.time + 0.5);
    std::vector<float> expected;
    // The sweep begins at index 1, so the initial angle itself is skipped: four cannons give 312,
    // 324 and 336, and a single cannon fires nothing but is still busy for its cool-down.
    for (int i = 1; i < cannons; ++i) expected.push_back(360.f - 60.f + 12.f * static_cast<float>(i));
    EXPECT_EQ(Angles(), expected);
    EXPECT_TRUE(w->isShooting);
    RunUntil(rt.time.time + 1.0);
    EXPECT_FALSE(w->isShooting);
    for (GameObject* b : Live("Bullet")) rt.Destroy(b);
    rt.Destroy(w->gameObject());
    Step();
  }
}

TEST_F(RangedTest, OneShotIgnoresAttackDuringItsCoolDown) {
  auto* w = Weapon<OneShootController>();
  w->shootRate = 0.5f;
  w->Attack();
  // Ten steps are about 0.17 s, well inside the 0.5 s cool-down, so the second Attack must be
  // dropped rather than queued.
  Step(10);
  w->Attack();
  w->StopAttack();  // cannot be interrupted either
  EXPECT_EQ(Fired(), 1u);
  EXPECT_TRUE(w->isShooting);
  RunUntil(0.55);
  EXPECT_FALSE(w->isShooting);
  w->Attack();
  EXPECT_EQ(Fired(), 2u);
}

TEST_F(RangedTest, AutomaticRateDoublesWithASecondAttackAndStopsAtOnce) {
  auto* w = Weapon<AutomaticLauncherController>();
  w->shootRate = 0.25f;
  w->Attack();  // shots at 0, .25, .5, .75 (and 1.0)
  RunUntil(0.9);
  EXPECT_EQ(Fired(), 4u);
  // Starts a second loop beside the first. Up to 1.85 s the first fires at 1.0, 1.25, 1.5 and
  // 1.75, the second at 0.9, 1.15, 1.4 and 1.65: eight more. One StopAttack must end both.
  w->Attack();
  RunUntil(1.85);
  EXPECT_EQ(Fired(), 4u + 2 * 4u);
  w->StopAttack();
  RunUntil(3);
  EXPECT_EQ(Fired(), 12u);
  EXPECT_FALSE(w->isShooting);
}

TEST_F(RangedTest, BurstPatterns) {
  auto* automatic = Weapon<AutomaticLauncherController>();
  automatic->shootRate = 0.1f;
  automatic->deltaSecond = 1;
  automatic->shootsPerDeltaSecond = 3;
  automatic->Attack();  // bursts at 0, .1, .2 then 1.3, 1.4, 1.5
  // The pause is one shootRate plus deltaSecond after the last shot: 0.2 + 0.1 + 1 = 1.3, so 1.25
  // is just before the second burst.
  RunUntil(1.25);
  EXPECT_EQ(Fired(), 3u);
  RunUntil(1.55);
  EXPECT_EQ(Fired(), 6u);
  automatic->StopAttack();
  rt.Destroy(automatic->gameObject());
  Step();
  // Fired counts from the start of the test, so the record is emptied before the next weapon.
  spawned.clear();

  auto* semi = Weapon<MultiCannonSemiAutomaticGunController>();
  semi->shootRate = 0.1f;
  semi->shootsPerDeltaSecond = 2;
  semi->activationDelay = 0.5f;
  semi->cannonsNumber = 3;
  double t0 = rt.time.time;
  semi->Attack();  // volleys at 0 and .1, cool-down until .7
  RunUntil(t0 + 0.65);
  // Two volleys of three cannons. The cool-down ends at 0.1 + 0.1 + 0.5 = 0.7 s, so the Attack at
  // 0.65 is ignored.
  EXPECT_EQ(Fired(), 6u);
  semi->Attack();
  EXPECT_EQ(Fired(), 6u);
  EXPECT_TRUE(semi->isShooting);
  RunUntil(t0 + 0.75);
  EXPECT_FALSE(semi->isShooting);
  rt.Destroy(semi->gameObject());
  Step();
  spawned.clear();

  auto* machinegun = Weapon<MultiCannonMachinegunController>();
  machinegun->shootRate = 0.1f;
  machinegun->Attack();  // deltaSecond 0: one volley only
  RunUntil(rt.time.time + 1);
  EXPECT_EQ(Fired(), 2u);
  EXPECT_FALSE(machinegun->isShooting);
}

TEST_F(RangedTest, BaseLoopFiresOnlyWhileSomethingElseBeganShooting) {
  auto* w = Weapon<CombatRangedGameObject>();
  w->shootRate = 0.2f;
  w->Attack();
  RunUntil(0.5);
  EXPECT_EQ(Fired(), 0u);
  w->BeginShoot();
  w->Attack();  // first shot after one shootRate
  EXPECT_EQ(Fired(), 0u);
  // Shots fall at about 0.7, 0.9 and 1.1 s. Three rather than six shows that a single loop is
  // running, so the first Attack left none behind.
  RunUntil(1.15);
  EXPECT_EQ(Fired(), 3u);
}

TEST_F(RangedTest, GroupFiresAndStopsItsWeapons) {
  auto* group = Weapon<MultiCombatRangedGameObject>();
  auto* a = Weapon<AutomaticLauncherController>();
  auto* b = Weapon<AutomaticLauncherController>();
  a->shootRate = b->shootRate = 0.5f;
  // The empty entry must be skipped both when the group fires and when it stops.
  group->combatRanngedObjects = {a, b, nullptr};
  group->Attack();
  EXPECT_TRUE(group->isShooting);
  EXPECT_EQ(Fired(), 2u);
  group->StopAttack();
  RunUntil(2);
  // At a rate of 0.5 s, a weapon that missed the stop would have fired again long before 2 s.
  EXPECT_EQ(Fired(), 2u);
  EXPECT_FALSE(a->isShooting || b->isShooting || group->isShooting);
}

TEST_F(RangedTest, LimitedAmmunitionRunsOut) {
  auto* w = Weapon<MultiCannonMachinegunController>();
  w->amountAmmoType = AmountAmmoType::HasLimit;
  w->ammoNumber = 5;
  w->cannonsNumber = 2;
  w->shootRate = 0.1f;
  w->deltaSecond = 0.1f;
  w->Attack();
  RunUntil(2);
  EXPECT_EQ(Fired(), 5u);  // the third volley had one projectile left
  EXPECT_EQ(w->ammoNumber, 0);
  EXPECT_FALSE(w->HasAmmo());

  auto* infinite = Weapon<AutomaticLauncherController>();
  // The count matters only under HasLimit; this weapon fires with 0 left, bringing the total from
  // 5 to 6.
  infinite->ammoNumber = 0;
  infinite->Attack();
  EXPECT_EQ(Fired(), 6u);
  EXPECT_TRUE(infinite->HasAmmo());
}

TEST_F(RangedTest, ExternalForceAddsOnlyWhenFartherThanOneFromTheAim) {
  struct Case {
    Vec2 force;
    float vx, vy;
  } cases[] = {
      {{0, 0}, 22, 0},      // distance exactly 1
      {{2, 0}, 22, 0},      // distance exactly 1 again, along the aim
      {{1, 0}, 22, 0},      // distance 0
      {{2.5f, 0}, 24.5f, 0},
      {{0, 1.5f}, 22, 1.5f},    // distance sqrt(1 + 2.25) > 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.force.x << "," << c.force.y);
    // Leaves this case's bullet as the first entry, which the checks below read by index.
    spawned.clear();
    auto* w = Weapon<OneShootController>();
    w->SetExternForce(c.force);
    w->Attack();
    ASSERT_EQ(Live("Bullet").size(), 1u);
    Vec2 v = Live("Bullet")[0]->GetComponent<ProjectileGameObject>()->velocity();
    EXPECT_NEAR(v.x, c.vx, 1e-4);
    EXPECT_NEAR(v.y, c.vy, 1e-4);
    rt.Destroy(Live("Bullet")[0]);
    rt.Destroy(w->gameObject());
    Step();
  }
}

TEST_F(RangedTest, CameraShakesByWeight) {
  struct Case {
    WeaponWeight weight;
    int smooth, medium, heavy;
  } cases[] = {
      {WeaponWeight::Light, 0, 0, 0},
      {WeaponWeight::Midle, 3, 0, 0},
      {WeaponWeight::Heavy, 0, 3, 0},
      {WeaponWeight::VeryHeavy, 0, 0, 3},
  };
  for (const Case& c : cases) {
    shaker->smooth = shaker->medium = shaker->heavy = 0;
    auto* w = Weapon<MultiCannonGunController>();
    w->cannonsNumber = 3;
    // The weight picks one shake method, called once per projectile, so three cannons shake three
    // times and a light weapon not at all.
    w->weaponWeight = c.weight;
    w->Attack();
    EXPECT_EQ(shaker->smooth, c.smooth);
    EXPECT_EQ(shaker->medium, c.medium);
    EXPECT_EQ(shaker->heavy, c.heavy);
    rt.Destroy(w->gameObject());
    for (GameObject* b : Live("Bullet")) rt.Destroy(b);
    Step();
  }
}

TEST_F(RangedTest, ProjectilesInheritTheWeaponTargetsAndDamage) {
  auto* w = Weapon<OneShootController>();
  w->targetTags = TagList{"Enemy"};
  w->targetLayerMask = M({"Prop"});
  w->damagePoints = 7;
  w->Attack();
  auto* p = Live("Bullet")[0]->GetComponent<ProjectileGameObject>();
  EXPECT_TRUE(p->targetTags.SharesWith(w->targetTags));
  EXPECT_EQ(p->targetLayerMask, w->targetLayerMask);
  EXPECT_EQ(p->damagePoints, 7);
  // Projectiles share the weapon's tag list instead of copying it, so a change made after the shot
  // reaches bullets already in flight.
  w->targetTags.items()->push_back("Breakable");
  EXPECT_TRUE(p->targetTags.Contains("Breakable"));
}

TEST_F(RangedTest, NoHolderMeansTheHeroOrAStillborn) {
  auto* w = Weapon<OneShootController>();
  w->weaponHolder.Reset();
  EXPECT_EQ(w->CalculateShootDirection(0), Vec3());
  w->Attack();  // zero velocity: the bullet removes itself at once
  ASSERT_EQ(Fired(), 1u);
  EXPECT_TRUE(Live("Bullet").empty());

  GameObject* hero = rt.CreateObject("hero");
  hero->tag = "Player";
  // Turned to face left, so the direction taken from this hero must be -1 on x.
  hero->transform().SetEulerAngles({0, 180, 0});
  auto* unheld = Weapon<OneShootController>();
  unheld->weaponHolder.Reset();
  Step();  // the first frame takes the hero as holder
  EXPECT_EQ(unheld->weaponHolder.Get(), hero);
  EXPECT_NEAR(unheld->CalculateShootDirection(0).x, -1, 1e-6);
}

TEST_F(RangedTest, MissingOrBadTemplatesFireNothing) {
  auto* w = Weapon<OneShootController>();
  w->projectilePrefab = "";
  w->Attack();
  // Nothing was launched, yet the weapon still goes into its cool-down.
  EXPECT_TRUE(w->isShooting);
  // Has a body but no projectile controller, so it is created but never thrown. With gravity off,
  // a move away from the weapon could only come from the shot.
  builders["Rock"] = [](GameObject* go) { go->AddComponent<Rigidbody2D>()->gravityScale = 0; };
  auto* rock = Weapon<OneShootController>();
  rock->projectilePrefab = "Rock";
  rock->Attack();
  ASSERT_EQ(spawned["Rock"].size(), 1u);
  Step(10);
  EXPECT_EQ(spawned["Rock"][0]->transform().position(), rock->transform().position());
}

}  // namespace
}  // namespace combat_test
