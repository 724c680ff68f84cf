// Explosive projectiles and their blasts, the hero-chasing missile, and contact damage.
#include "CombatFixture.h"
#include "engine/core/Log.h"
#include "game/combat/DamageDeliver.h"
#include "game/combat/ExplosionController.h"
#include "game/combat/ExplosiveProjectileGameObject.h"
#include "game/combat/PlayerChaserProjectile.h"

namespace combat_test {
namespace {

// Puts bombs, blasts, hero-seeking missiles and touch-damage bodies through real physics contacts
// at a fixed step. ExplosionTest registers two templates: a Bomb names Blast as its
// explosionPrefab, so a burst comes back through the fixture's instantiator, where the Blast
// builder notes the game time. ChaserTest registers a Missile and hands its controller to the
// test. Tests place receivers, run the clock past a known moment, then read the hits or look at a
// Ref that turns empty once its object is destroyed.
class ExplosionTest : public CombatTest {
 protected:
  ExplosionTest() {
    builders["Blast"] = [this](GameObject* go) {
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->bodyType = RigidbodyType2D::Kinematic;
      auto* c = go->AddComponent<CircleCollider2D>();
      c->isTrigger = true;
      c->radius = 1;
      auto* e = go->AddComponent<ExplosionController>();
      // Either rule is enough for damage: in the area test the hero qualifies by tag and the
      // barrel by its Prop layer.
      e->targetDamageTags = TagList{"Player"};
      e->targetDamageLayerMask = M({"Prop"});
      e->damagePoints = 5;
      blastTimes.push_back(rt.time.time);
    };
    builders["Bomb"] = [](GameObject* go) {
      go->SetLayer(L("EnemyProjectile"));
      go->AddComponent<Rigidbody2D>()->gravityScale = 0;
      auto* c = go->AddComponent<CircleCollider2D>();
      c->isTrigger = true;
      c->radius = 0.2f;
      go->AddComponent<ExploitableProjectileController>()->explosionPrefab = "Blast";
    };
  }
  std::vector<double> blastTimes;
};

TEST_F(ExplosionTest, ThreePivotsBurstAPointOneApart) {
  // The init-capture copies the current builder before the assignment replaces it. Capturing by
  // reference would leave the new builder calling itself without end.
  builders["Bomb"] = [base = builders["Bomb"]](GameObject* go) {
    base(go);
    auto* p = go->GetComponent<ExploitableProjectileController>();
    for (int i = 0; i < 3; ++i) {
      GameObject* pivot = go->runtime().CreateDormant("pivot", &go->transform(), nullptr);
      // Local offsets (0, 2), (1, 2) and (2, 2): with the bomb at x = 10, the third burst must
      // appear at (12, 2).
      pivot->transform().SetLocalPosition({static_cast<float>(i), 2, 0});
      p->pivots.emplace_back(pivot);
    }
  };
  GameObject* bomb = rt.Instantiate("Bomb", Vec2{10, 0});
  Ref<GameObject> ref(bomb);
  RunUntil(0.45);
  ASSERT_EQ(blastTimes.size(), 3u);
  const double step = rt.time.fixedDeltaTime;
  // Bursts are due at 0.2, 0.3 and 0.4 s but can happen only on a step, hence a tolerance of one
  // step plus a little for rounding.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(blastTimes[static_cast<size_t>(i)], 0.2 + 0.1 * i, step * 1.01);
  EXPECT_EQ(spawned["Blast"][2]->transform().position(), Vec3(12, 2, 0));
  EXPECT_TRUE(ref);
  EXPECT_FALSE(bomb->GetComponent<ExploitableProjectileController>()->exploded);
  RunUntil(0.52);
  EXPECT_FALSE(ref);
}

TEST_F(ExplosionTest, HitsDoNotStopTheBombAndWithoutAPrefabItJustVanishes) {
  Target* hero = StaticTarget("hero", {1, 0}, "Player", "Player");
  GameObject* bomb = rt.Instantiate("Bomb", Vec2{0, 0});
  auto* p = bomb->GetComponent<ExploitableProjectileController>();
  p->InitializeComponent(TagList{"Player"}, {}, 2);
  p->Shoot({10, 0});
  Step(6);
  // It flies on through, hitting again on each step of the overlap (the receiver's own
  // recovery is what limits that).
  ASSERT_FALSE(hero->hits.empty());
  EXPECT_EQ(hero->hits[0], 2);
  EXPECT_GT(p->velocity().x, 9.f);
  RunUntil(0.25);
  EXPECT_EQ(blastTimes.size(), 1u);

  GameObject* dud = rt.Instantiate("Bomb", Vec2{-20, 0});
  // Cleared on this instance, so the template keeps its blast. The burst count must stay at the
  // one made by the first bomb.
  dud->GetComponent<ExploitableProjectileController>()->explosionPrefab.clear();
  Ref<GameObject> ref(dud);
  RunUntil(0.5);
  EXPECT_FALSE(ref);
  EXPECT_EQ(blastTimes.size(), 1u);
}

TEST_F(ExplosionTest, BlastDamagesEachTargetOncePerEntryWithinItsArea) {
  Target* hero = StaticTarget("hero", {0.5f, 0}, "Player", "Player", {0.5f, 0.5f});
  Target* barrel = StaticTarget("barrel", {-0.5f, 0.5f}, "Untagged", "Prop", {0.5f, 0.5f});
  // Inside the radius of 1 like the hero and the barrel, yet neither its tag nor its layer is
  // listed. The next target has the right tag, but its near edge is 3.5 away.
  Target* enemy = StaticTarget("enemy", {0, -0.5f}, "Enemy", "Enemy", {0.5f, 0.5f});
  Target* far = StaticTarget("far", {4, 0}, "Player", "Player");
  GameObject* blast = rt.Instantiate("Blast", Vec2{0, 0});
  Ref<GameObject> ref(blast);
  RunUntil(0.8);  // standing still inside for most of its life
  EXPECT_EQ(hero->hits, std::vector<int>{5});
  EXPECT_EQ(barrel->hits, std::vector<int>{5});
  EXPECT_TRUE(enemy->hits.empty());
  EXPECT_TRUE(far->hits.empty());
  // Stepping while the hero stands outside lets the contact end. Without that, the return would
  // not count as a new entry.
  hero->transform().SetPosition(Vec2{3, 0});
  Step(2);
  hero->transform().SetPosition(Vec2{0.5f, 0});
  Step(2);
  EXPECT_EQ(hero->hits.size(), 2u);  // a second entry
  RunUntil(1.05);
  EXPECT_FALSE(ref);
}

class ChaserTest : public CombatTest {
 protected:
  ChaserTest() {
    builders["Missile"] = [](GameObject* go) {
      go->SetLayer(L("EnemyProjectile"));
      go->AddComponent<Rigidbody2D>()->gravityScale = 0;
      auto* c = go->AddComponent<CircleCollider2D>();
      c->isTrigger = true;
      c->radius = 0.2f;
      auto* m = go->AddComponent<PlayerChaserProjectile>();
      m->goUp = true;
      m->force = 5;
      m->goUpDuration = 0.5f;
    };
  }
  PlayerChaserProjectile* Missile(Vec2 at) {
    return rt.Instantiate("Missile", at)->GetComponent<PlayerChaserProjectile>();
  }
};

TEST_F(ChaserTest, RisesThenWaitsForAttackThenChasesTheHero) {
  GameObject* hero = rt.CreateObject("hero");
  hero->tag = "Player";
  hero->transform().SetPosition(Vec2{10, 0});
  auto* m = Missile({0, 0});
  RunUntil(0.3);
  EXPECT_EQ(m->velocity(), Vec2(0, 2));
  RunUntil(0.8);
  EXPECT_FALSE(m->goUp);
  // Called at about 0.8 s with a delay of 0.2, so the chase is due at about 1.0: the checks at
  // 0.95 and 1.1 stand on either side.
  m->Attack(0.2f);
  RunUntil(0.95);
  EXPECT_EQ(m->velocity(), Vec2(0, 2));  // nothing has set it since the rise
  RunUntil(1.1);
  Vec2 toHero = (Vec2{10, 0} - m->transform().position().xy()).Normalized();
  EXPECT_NEAR(m->velocity().x, toHero.x * 5, 0.2);
  EXPECT_NEAR(m->velocity().y, toHero.y * 5, 0.2);
}

TEST_F(ChaserTest, AttackDuringTheRiseChasesAtOnce) {
  GameObject* hero = rt.CreateObject("hero");
  hero->tag = "Player";
  hero->transform().SetPosition(Vec2{0, -10});
  auto* m = Missile({0, 0});
  Step(3);
  // Three steps are far short of the 0.5 s rise, and one step later the full force of 5 already
  // points down at the hero.
  m->Attack();
  Step();
  EXPECT_NEAR(m->velocity().y, -5, 1e-3);
}

TEST_F(ChaserTest, WithoutAHeroItKeepsItsLastDirection) {
  auto* m = Missile({0, 0});
  // With no object tagged Player to aim at, velocity is direction times force: (1, 0) * 5.
  m->direction = {1, 0};
  m->Attack();
  Step(5);
  EXPECT_EQ(m->velocity(), Vec2(5, 0));
}

TEST_F(ChaserTest, DamagingRemovesItAndAHitWhileRisingStillExpires) {
  Target* hero = StaticTarget("hero", {0, 1}, "Player", "Player", {0.5f, 0.5f});
  auto* m = Missile({0, 0});
  m->InitializeComponent(TagList{"Player", "Block"}, {}, 1);
  Ref<GameObject> hit(m->gameObject());
  // The hero's lower edge is at y = 0.75 and the missile's radius is 0.2, so at a rise speed of 2
  // they touch after about 0.275 s.
  RunUntil(0.45);
  EXPECT_EQ(hero->hits, std::vector<int>{1});
  EXPECT_FALSE(hit);

  GameObject* wall = rt.CreateObject("wall");
  wall->tag = "Block";
  wall->transform().SetPosition(Vec2{5, 1});
  wall->AddComponent<BoxCollider2D>()->Refresh();
  auto* rising = Missile({5, 0});
  rising->InitializeComponent(TagList{"Player", "Block"}, {}, 1);
  // A rise of 10 s would outlast the checks below, so goUp turning false comes from the hit on the
  // wall.
  rising->goUpDuration = 10;
  Ref<GameObject> ref(rising->gameObject());
  double born = rt.time.time;
  RunUntil(born + 0.5);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(rising->goUp);
  EXPECT_EQ(rising->velocity(), Vec2(0, 0));
  // The lifetime of 4 s runs from birth, and a stopped missile still obeys it.
  RunUntil(born + 3.9);
  EXPECT_TRUE(ref);
  RunUntil(born + 4.1);
  EXPECT_FALSE(ref);
}

class DeliverTest : public CombatTest {};

TEST_F(DeliverTest, ListedTagsHitPerEntryAndForceDieKills) {
  GameObject* body = rt.CreateObject("enemyBody");
  body->SetLayer(L("Enemy"));
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  auto* c = body->AddComponent<CircleCollider2D>();
  c->isTrigger = true;
  auto* d = body->AddComponent<DamageDeliver>();
  // Damage is dealt once per matching list entry, so naming the tag twice gives two hits of 2 from
  // one contact.
  d->targetTags = {TagId::Player, TagId::Player};
  d->damagePoints = 2;
  Target* hero = StaticTarget("hero", {0.5f, 0}, "Player", "Player");
  Target* other = StaticTarget("goblin", {-0.5f, 0}, "Enemy", "Default");
  Step(2);
  EXPECT_EQ(hero->hits, (std::vector<int>{2, 2}));
  EXPECT_TRUE(other->hits.empty());

  d->forceDie = true;
  // Leaving and returning makes a new contact, now under forceDie. Die is called per list entry,
  // and the hit count stays at 2 because no damage is dealt as well.
  body->transform().SetPosition(Vec2{10, 0});
  Step(2);
  body->transform().SetPosition(Vec2{0, 0});
  Step(2);
  EXPECT_EQ(hero->deaths, 2);
  EXPECT_EQ(hero->hits.size(), 2u);
}

TEST_F(DeliverTest, CollisionTagComesFromTheBodyAndDamageFromTheTouchedCollider) {
  // An enemy body tagged "Enemy" whose collider sits on an untagged child without a receiver.
  GameObject* enemy = rt.CreateObject("enemy");
  enemy->tag = "Enemy";
  enemy->SetLayer(L("Enemy"));
  enemy->transform().SetPosition(Vec2{3, 0});
  auto* erb = enemy->AddComponent<Rigidbody2D>();
  erb->gravityScale = 0;
  Target* bodyReceiver = enemy->AddComponent<Target>();
  GameObject* child = rt.CreateObject("hull", &enemy->transform());
  child->SetLayer(L("Enemy"));
  // Neither this collider nor the slug's is made a trigger, so the two meet as a solid collision.
  child->AddComponent<CircleCollider2D>()->radius = 0.5f;

  builders["Slug"] = [](GameObject* go) {
    go->SetLayer(L("Projectile"));
    go->AddComponent<Rigidbody2D>()->gravityScale = 0;
    go->AddComponent<CircleCollider2D>()->radius = 0.2f;
    go->AddComponent<TargetChaser>();
  };
  auto* slug = rt.Instantiate("Slug", Vec2{0, 0})->GetComponent<TargetChaser>();
  slug->InitializeComponent(TagList{"Enemy"}, {}, 9);
  slug->Shoot({10, 0});
  LogCapture log;
  Step(30);
  EXPECT_TRUE(slug->CollideableGameObject::hitted);  // the tag test passed on the body's tag
  EXPECT_TRUE(bodyReceiver->hits.empty());           // the child took it, and has no receiver
  EXPECT_TRUE(log.Contains("oncollision layers " + std::to_string(L("Enemy"))));
}

}  // namespace
}  // namespace combat_test
