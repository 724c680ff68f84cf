// Melee weapons: the timed hit window, one hit until re-armed, registered targets, the
// listener, and the stand-alone sword; against real trigger contacts.
#include "CombatFixture.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/combat/SwordController.h"

namespace combat_test {
namespace {

// Checks when a melee hit box opens, whom it damages and how often. MeleeTest hangs a kinematic
// trigger box under a wielder and puts an enemy across it from the start, so nothing has to move:
// a hit depends on the collider being switched on and on the weapon's target rules. Each test
// calls Attack, steps the clock past the window and reads the receivers' hits. Sfx counts sound
// requests for the stand-alone sword.
class Sfx : public Component, public ISfxPlayer {
  ENGINE_CLASS(Sfx)
 public:
  int played = 0;
  void PlaySfx(const AudioClipHandle&) override { ++played; }
};

class MeleeTest : public CombatTest {
 protected:
  MeleeTest() {
    wielder = rt.CreateObject("wielder");
    GameObject* box = rt.CreateObject("hitbox", &wielder->transform());
    box->SetLayer(L("Weapon"));
    auto* rb = box->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    hitBox = box->AddComponent<BoxCollider2D>();
    hitBox->isTrigger = true;
    hitBox->size = {1, 1};
    weapon = box->AddComponent<CombatMeeleGameObject>();
    weapon->targetTags = TagList{"Enemy"};
    weapon->damagePoints = 4;
    weapon->weaponHolder = wielder;
    // The enemy spans x from 0 to 1 and the hit box from -0.5 to 0.5, so they overlap as soon as
    // the box opens.
    enemy = StaticTarget("enemy", {0.5f, 0}, "Enemy", "Enemy");
  }
  // Times at which the hit box was open, sampled once per frame.
  std::pair<double, double> OpenWindow(double until) {
    // -1 means the box was never seen open. Two openings before `until` would be merged into one
    // span, so call this for a single swing.
    double first = -1, last = -1;
    while (rt.time.time < until) {
      Step();
      if (hitBox->enabled()) {
        if (first < 0) first = rt.time.time;
        last = rt.time.time;
      }
    }
    return {first, last};
  }

  GameObject* wielder;
  BoxCollider2D* hitBox;
  CombatMeeleGameObject* weapon;
  Target* enemy;
};

TEST_F(MeleeTest, DefaultSwingOpensFromPointFourToPointSeven) {
  EXPECT_FALSE(hitBox->enabled());
  weapon->Attack();
  auto [open, close] = OpenWindow(1.0);
  const double step = rt.time.fixedDeltaTime;
  EXPECT_NEAR(open, 0.4, step * 1.01);
  EXPECT_NEAR(close, 0.7, step * 1.01);
  EXPECT_EQ(enemy->hits, std::vector<int>{4});
}

TEST_F(MeleeTest, OneHitUntilReArmed) {
  weapon->Attack(0.2f, 0.5f);
  RunUntil(1);
  weapon->Attack(0.2f, 0.5f);
  RunUntil(2);
  EXPECT_EQ(enemy->hits.size(), 1u);  // the swing does not re-arm

  // Given at 2 s, so the box is open and has hit by 2.2 and has closed again by 2.5.
  weapon->Attack(0.3f);  // re-arms and opens at once
  RunUntil(2.2);
  EXPECT_EQ(enemy->hits.size(), 2u);
  RunUntil(2.5);
  EXPECT_FALSE(hitBox->enabled());
}

TEST_F(MeleeTest, ForceEnableForeverHitsEverySwingAndIgnoresStop) {
  weapon->forceEnableForever = true;
  for (int i = 0; i < 3; ++i) {
    weapon->Attack(0, 0.2f);
    // Waiting 0.4 s lets each 0.2 s swing finish before the next. Three swings then give three
    // hits, where an ordinary weapon would stop at one.
    RunUntil(rt.time.time + 0.4);
  }
  EXPECT_EQ(enemy->hits.size(), 3u);
  weapon->EnableCollider();
  weapon->StopAttack();
  RunUntil(rt.time.time + 0.2);
  EXPECT_TRUE(hitBox->enabled());
}

TEST_F(MeleeTest, RegisteredTargetOnlyButTheListenerHearsEveryContact) {
  GameObject* listenerObject = rt.CreateObject("listener");
  auto* listener = listenerObject->AddComponent<Target>();
  weapon->Initialize(listener, wielder);
  weapon->takeFromTarget = true;
  // Touches the left half of the hit box while the enemy touches the right, so both make contact
  // and only the registration tells them apart.
  Target* other = StaticTarget("other", {-0.5f, 0}, "Enemy", "Enemy");
  weapon->SetTargetDamage(other->gameObject());
  weapon->Attack(0, 0.2f);
  RunUntil(0.3);
  EXPECT_TRUE(enemy->hits.empty());
  EXPECT_EQ(other->hits, std::vector<int>{4});
  // The listener gets 1 for each contact, not the weapon's 4, and that includes the enemy, which
  // took no damage.
  EXPECT_EQ(listener->hits, (std::vector<int>{1, 1}));
  // The registration is empty after the swing; another swing at the same target needs
  // SetTargetDamage again.
  EXPECT_FALSE(weapon->targetDamage);
}

TEST_F(MeleeTest, DamageEffectGoesToTheTargetOrTheDamagedObject) {
  GameObject* fx = rt.CreateObject("fx", &hitBox->transform());
  fx->SetActive(false);
  weapon->damageEffect = fx;
  weapon->putEffectOnTarget = true;
  weapon->damageOffset = {0, 1};
  weapon->Attack(0, 0.2f);
  RunUntil(0.3);
  ASSERT_EQ(enemy->hits.size(), 1u);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_EQ(fx->transform().parent(), nullptr);
  // The enemy's position (0.5, 0) plus damageOffset (0, 1). The effect was detached to the root,
  // and OnLoadSceneStart puts it back under the hit box.
  EXPECT_EQ(fx->transform().position(), Vec3(0.5f, 1, 0));
  weapon->OnLoadSceneStart();
  EXPECT_EQ(fx->transform().parent(), &hitBox->transform());
}

TEST_F(MeleeTest, TargetsByLayerIgnoreTheTag) {
  // The fixture lists "Enemy", and a matching tag would be enough for a hit, so the list has to be
  // emptied first.
  weapon->targetTags = TagList::None();
  weapon->targetLayerMask = M({"Prop"});
  Target* prop = StaticTarget("prop", {0.2f, 0.3f}, "Untagged", "Prop");
  weapon->Attack(0, 0.2f);
  RunUntil(0.3);
  EXPECT_EQ(prop->hits.size(), 1u);
  EXPECT_TRUE(enemy->hits.empty());
}

TEST_F(MeleeTest, SwordControllerHitsItsTagAndPlaysWithoutAReceiver) {
  auto* sfx = rt.CreateObject("audio")->AddComponent<Sfx>();
  GameObject* box = rt.CreateObject("sword");
  auto* rb = box->AddComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  auto* c = box->AddComponent<CircleCollider2D>();
  c->isTrigger = true;
  c->radius = 2;
  auto* sword = box->AddComponent<SwordController>();
  sword->targetTag = TagId::Enemy;
  sword->damagePoints = 6;
  sword->damageSfx = AudioClip::FromSamples("hit", std::vector<float>(10, 0.f), 1);
  GameObject* bare = rt.CreateObject("bare");
  bare->tag = "Enemy";
  bare->transform().SetPosition(Vec2{-1, 0});
  bare->AddComponent<BoxCollider2D>()->Refresh();
  EXPECT_FALSE(c->enabled());
  sword->Attack(0.1f, 0.2f);
  RunUntil(0.5);
  EXPECT_EQ(enemy->hits, std::vector<int>{6});
  // The sound follows the tag match, not the damage: the bare object has no receiver and still
  // plays it.
  EXPECT_EQ(sfx->played, 2);  // the enemy and the bare object
  EXPECT_FALSE(c->enabled());
}

}  // namespace
}  // namespace combat_test
