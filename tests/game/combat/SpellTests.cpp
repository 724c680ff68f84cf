// Spells and summons against real Box2D contacts: the summon round's timing and its guard,
// the warning and harmful phases, the nearest-enemy choice, templates without the component
// the summoner needs, projectile summons, the spell activator and its parts.
#include "CombatFixture.h"
#include "engine/core/Log.h"
#include "game/combat/SpellActivatorController.h"
#include "game/combat/SpellSummoners.h"
#include "game/combat/SummonObjectController.h"

namespace combat_test {
namespace {

// Records how it is launched.
class LaunchRecorder : public ProjectileGameObject {
  ENGINE_CLASS(LaunchRecorder)
 public:
  // Holds one entry for each Attack call, so comparing the whole list checks both the delay that
  // was handed over and that the launch came exactly once.
  std::vector<float> launches;
  void Attack(float delay) override { launches.push_back(delay); }

 protected:
  void OnTargetHit() override {}
};

// Registers three templates by name and builds summoners that use them. A test picks a template
// and a number of points through Summoner, calls Attack, then reads summonedAt for the times and
// spawned for the objects.
class SpellTest : public CombatTest {
 protected:
  SpellTest() {
    // The lambda captures the fixture, not the values, so circleWarning and circleToNearest are
    // read each time a circle is built. A test has to set them before the summon that should use
    // them.
    builders["Circle"] = [this](GameObject* go) {
      go->SetLayer(L("EnemyProjectile"));
      auto* rb = go->AddComponent<Rigidbody2D>();
      // Box2D makes no contact between a kinematic body and a static one, so whatever this circle
      // is meant to hurt must have a dynamic body.
      rb->bodyType = RigidbodyType2D::Kinematic;
      auto* c = go->AddComponent<CircleCollider2D>();
      c->radius = 0.4f;
      c->isTrigger = true;
      auto* s = go->AddComponent<SummonObjectController>();
      s->feedbackDuration = circleWarning;
      s->aliveDuration = 0.8f;
      s->putInNearestEnemy = circleToNearest;
      // Both children start switched off, so a test that finds one of them active knows that the
      // controller's phase turned it on.
      GameObject* warning = rt.CreateDormant("Warning", &go->transform(), nullptr);
      warning->SetActive(false);
      GameObject* spell = rt.CreateDormant("Spell", &go->transform(), nullptr);
      spell->SetActive(false);
      s->feedBackEffectObject = warning;
      s->spellObject = spell;
      // Runs once per circle built, so the size of this list is the number of summons and each
      // entry is the game time of one.
      summonedAt.push_back(rt.time.time);
    };
    builders["Empty"] = [](GameObject*) {};
    builders["Missile"] = [](GameObject* go) { go->AddComponent<LaunchRecorder>(); };
  }

  // Builds a summoner of type S with its points on a child object. Targets and damage are fixed at
  // Player and 3, and tests rely on finding these values again in what is summoned. Other fields
  // can still be changed on the returned component before Attack.
  template <class S>
  S* Summoner(const std::string& prefab, int points) {
    GameObject* go = rt.CreateObject("summoner");
    GameObject* holder = rt.CreateObject("points", &go->transform());
    auto* sp = holder->AddComponent<SummonPoints>();
    // Point i stands at (2i, 5), so five points run from (0, 5) to (8, 5).
    for (int i = 0; i < points; ++i) rt.CreateObject("p", &holder->transform())->transform().SetPosition(Vec2{2.f * i, 5});
    auto* s = go->AddComponent<S>();
    s->summonPoints = sp;
    s->summonObjectPrefab = prefab;
    s->targetTags = TagList{"Player"};
    s->damagePoints = 3;
    return s;
  }

  float circleWarning = 0.2f;
  bool circleToNearest = false;
  std::vector<double> summonedAt;
};

// The half-second gap is the summoner's own default, as nothing here sets it. The round lasts one
// gap per point, 5 x 0.5 = 2.5 s, and so ends half a second after the fifth summon, not with it.
TEST_F(SpellTest, FivePointsAtHalfASecondSummonAtZeroToTwoAndTheSummonerIsIdleAtTwoAndAHalf) {
  auto* s = Summoner<SpellSummonController>("Circle", 5);
  const double start = rt.time.time;
  s->Attack();
  EXPECT_TRUE(s->isShooting) << "set at the start of the round";
  Step(6);
  s->Attack();  // ignored: a second round would interleave and double every summon
  // 2.4 s lies between the last summon at 2.0 and the end of the round at 2.5, so all five circles
  // exist while the summoner must still be busy.
  RunUntil(start + 2.4);
  ASSERT_EQ(summonedAt.size(), 5u);
  // A summon can only happen on a fixed step, so it may come up to one step away from its ideal
  // time. The extra one percent absorbs rounding.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(summonedAt[i] - start, 0.5 * static_cast<double>(i), rt.time.fixedDeltaTime * 1.01);
  EXPECT_EQ(spawned["Circle"][4]->transform().position(), Vec3(8, 5, 0));
  EXPECT_TRUE(s->isShooting);
  RunUntil(start + 2.55);
  EXPECT_FALSE(s->isShooting);
  EXPECT_EQ(summonedAt.size(), 5u);
  // No step runs between this call and the check, so the first summon of a round has to happen
  // inside Attack itself.
  s->Attack();
  EXPECT_EQ(summonedAt.size(), 6u) << "a new round after the last";
}

// With no points there is nothing to wait for, so the busy flag must be cleared again. If it
// stayed set, the guard would refuse every later Attack.
TEST_F(SpellTest, NoSummonPointsStopsTheRoundAtOnce) {
  auto* s = Summoner<SpellSummonController>("Circle", 0);
  s->Attack();
  Step(1);
  EXPECT_FALSE(s->isShooting);
  EXPECT_TRUE(summonedAt.empty());
}

// The circle warns for 0.5 s and then lives for 0.8 s, so it turns harmful at 0.5 and goes at 1.3.
// The checks at 0.45 and 0.6 bracket the first change, those at 1.25 and 1.4 the second.
TEST_F(SpellTest, ASummonedSpellIsHarmlessWhileItWarnsThenHurtsWhatStaysInItThenGoes) {
  circleWarning = 0.5f;
  // The hero stands on point 0, so the circle appears on top of him. The overlap begins during the
  // warning and no new touch occurs later, which is the case that could easily lose its damage.
  Target* hero = StaticTarget("hero", {0, 5}, "Player", "Player");
  hero->gameObject()->AddComponent<Rigidbody2D>()->gravityScale = 0;  // a body, so the resting pair has a contact
  auto* s = Summoner<SpellSummonController>("Circle", 1);
  const double start = rt.time.time;
  s->Attack();
  GameObject* circle = spawned["Circle"].at(0).Get();
  auto* spell = circle->GetComponent<SummonObjectController>();
  Step(2);
  EXPECT_FALSE(spell->canApplyDamage);
  EXPECT_TRUE(spell->feedBackEffectObject->activeSelf());
  EXPECT_FALSE(spell->spellObject->activeSelf());
  RunUntil(start + 0.45);
  EXPECT_TRUE(hero->hits.empty()) << "no damage while warning";
  RunUntil(start + 0.6);
  EXPECT_TRUE(spell->canApplyDamage);
  EXPECT_FALSE(spell->feedBackEffectObject->activeSelf());
  EXPECT_TRUE(spell->spellObject->activeSelf());
  ASSERT_FALSE(hero->hits.empty()) << "the contact that went on is reported again";
  // The 3 is the summoner's damagePoints, so this also shows that the figure was passed on to the
  // spell.
  EXPECT_EQ(hero->hits[0], 3);
  // The reference turns false once the object is destroyed. The raw circle pointer cannot tell, so
  // it must not be used beyond this point.
  Ref<GameObject> ref(circle);
  RunUntil(start + 1.25);
  EXPECT_TRUE(ref);
  RunUntil(start + 1.4);
  EXPECT_FALSE(ref);
}

TEST_F(SpellTest, TheNearestEnemyToTheHeroWinsStrictlyWithinItsBound) {
  // chosen is an index into enemies, with -1 for no choice. Three enemies at distance 3 give index
  // 0, because a later one has to be strictly nearer to replace it. The outer bound is strict too:
  // 11110 is accepted and 11111 is not.
  struct Case { const char* what; std::vector<Vec2> enemies; int chosen; };
  const Case cases[] = {
      {"no enemy", {}, -1},
      {"nearer second", {{5, 0}, {0, 2}}, 1},
      {"equals: the first", {{3, 0}, {0, 3}, {-3, 0}}, 0},
      {"too far", {{11111, 0}}, -1},
      {"just inside", {{11110, 0}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SummonObjectController::NearestEnemy({0, 0}, c.enemies), c.chosen) << c.what;
}

TEST_F(SpellTest, PutInNearestEnemyMovesOntoItOrStaysWithoutOne) {
  circleToNearest = true;
  GameObject* hero = rt.CreateObject("hero");
  hero->tag = "Player";
  auto* alone = Summoner<SpellSummonController>("Circle", 1);
  alone->Attack();
  EXPECT_EQ(spawned["Circle"].at(0)->transform().position(), Vec3(0, 5, 0));

  // Seen from the hero at the origin, (-2, 1) and (1, 2) are equally far, about 2.24, and the
  // earlier one wins. Seen from the circle's own point at (0, 5), (1, 2) would be nearest, so the
  // result also proves from where the distance is measured.
  for (Vec2 at : {Vec2{6, 0}, Vec2{-2, 1}, Vec2{1, 2}}) {
    GameObject* e = rt.CreateObject("enemy");
    e->tag = "Enemy";
    e->transform().SetPosition(at);
  }
  // Half a unit from the hero, this would be the nearest of all if its tag did not rule it out.
  GameObject* asleep = rt.CreateObject("asleep");
  asleep->tag = "InactiveEnemy";
  asleep->transform().SetPosition(Vec2{0.5f, 0});
  auto* s = Summoner<SpellSummonController>("Circle", 1);
  s->Attack();
  // Index 1, because the circle of the first summoner is at index 0. The position is read without
  // a step, so the move belongs to the summon itself.
  EXPECT_EQ(spawned["Circle"].at(1)->transform().position(), Vec3(-2, 1, 0));
}

TEST_F(SpellTest, ATemplateWithoutTheComponentItsSummonerNeedsIsSkippedWithOneWarning) {
  LogCapture log;
  auto* spells = Summoner<SpellSummonController>("Empty", 3);
  spells->Attack();
  // Long enough for three points at half-second gaps. The warning must still be logged once, not
  // once per point.
  RunUntil(1.6);
  EXPECT_EQ(log.Count("has no SummonObjectController"), 1);
  EXPECT_TRUE(Live("Empty").empty());
  // The circle template serves as the wrong one here: it has a SummonObjectController but no
  // ProjectileGameObject.
  auto* missiles = Summoner<SummonProjectilesController>("Circle", 2);
  missiles->Attack();
  Step(1);
  EXPECT_EQ(log.Count("has no ProjectileGameObject"), 1);
  EXPECT_TRUE(Live("Circle").empty());
}

TEST_F(SpellTest, ProjectileSummonsGetTheTargetsAndAreLaunchedAfterTheirDelay) {
  auto* s = Summoner<SummonProjectilesController>("Missile", 2);
  s->projectileAttackDelay = 0.75f;
  s->Attack();
  // At 0.6 s both missiles are out and their 0.75 s delay has not passed, yet each was already
  // told to attack. The summoner hands the delay to the projectile and does not wait for it.
  RunUntil(0.6);
  ASSERT_EQ(Live("Missile").size(), 2u);
  for (GameObject* m : Live("Missile")) {
    auto* p = m->GetComponent<LaunchRecorder>();
    EXPECT_EQ(p->launches, std::vector<float>{0.75f});
    EXPECT_EQ(p->damagePoints, 3);
    EXPECT_TRUE(p->targetTags.Contains("Player"));
  }
}

// A minimal part for the activator to arm. It inherits damage and targets, and its own reaction to
// a hit is empty.
class Flame : public CollideableGameObject {
  ENGINE_CLASS(Flame)
 protected:
  void OnTargetHit() override {}
};

TEST_F(SpellTest, TheActivatorArmsItsPartsTurnsTheHolderToItsWielderAndNeverSwitchesItOff) {
  GameObject* wielder = rt.CreateObject("wielder");
  wielder->transform().SetEulerAngles({0, 180, 0});
  // The activator is built dormant so that its holder, targets, damage and wielder are all set
  // before Awaken, which is when it arms its parts.
  GameObject* go = rt.CreateDormant("activator", nullptr, rt.activeScene());
  GameObject* ring = rt.CreateDormant("ring", &go->transform(), nullptr);
  ring->SetActive(false);
  // The ring above this flame is switched off, yet the flame is armed. What counts is the part's
  // own branch below the holder, not the holder's state.
  auto* flame = rt.CreateDormant("flame", &ring->transform(), nullptr)->AddComponent<Flame>();
  GameObject* spare = rt.CreateDormant("spare", &ring->transform(), nullptr);
  spare->SetActive(false);
  auto* unused = spare->AddComponent<Flame>();
  auto* a = go->AddComponent<SpellActivatorController>();
  a->spellHolder = ring;
  a->targetTags = TagList{"Enemy"};
  a->damagePoints = 7;
  a->weaponHolder = wielder;
  rt.Awaken(go);
  ASSERT_EQ(a->impls.size(), 1u);
  EXPECT_EQ(flame->damagePoints, 7);
  EXPECT_TRUE(flame->targetTags.Contains("Enemy"));
  EXPECT_EQ(unused->damagePoints, 10) << "a part switched off in the template is not armed";
  EXPECT_FALSE(ring->activeSelf());

  a->Attack();
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_EQ(ring->transform().eulerAngles(), Vec3(0, 180, 0));
  a->StopAttack();
  Step(2);
  EXPECT_TRUE(ring->activeSelf());

  // With the holder reference empty, Attack has to return without touching it.
  a->spellHolder.Reset();
  a->Attack();  // nothing to switch on
}

TEST_F(SpellTest, ADestructibleCommonSpellStillDealsTheHitThatRemovesIt) {
  Target* enemy = StaticTarget("enemy", {3, 0}, "Enemy", "Enemy");
  GameObject* go = rt.CreateObject("flame");
  go->SetLayer(L("Projectile"));
  go->transform().SetPosition(Vec2{0, 0});
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  auto* c = go->AddComponent<CircleCollider2D>();
  c->radius = 0.2f;
  c->isTrigger = true;
  auto* spell = go->AddComponent<CommonSpell>();
  spell->canBeDestroyed = true;
  spell->InitializeComponent(TagList{"Enemy"}, {}, 4);
  rb->SetVelocity({10, 0});
  Ref<GameObject> ref(go);
  Step(30);
  // The list must be exactly one hit of 4. An empty list would mean the spell was removed before
  // it dealt its damage, a longer one that it struck again.
  EXPECT_EQ(enemy->hits, std::vector<int>{4});
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace combat_test
