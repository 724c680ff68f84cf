// Projectiles against real Box2D bodies: targets by tag and layer, "Block", lifetimes,
// slow-down, the throw's turn and flips, and the bullet's double hit in one step.
#include <cmath>

#include "CombatFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/combat/BasicProjectileController.h"

namespace combat_test {
namespace {

// Throws bullets at static boxes and checks who is damaged, what happens to the bullet afterwards
// and how it turns, flies and expires. Fire takes the fixture's Bullet template through the order
// the game code needs: instantiate, set targets and damage, then shoot. Tests that must change
// fields before the throw go through the same steps by hand. Because bullets remove themselves,
// tests watch them through a Ref and test it before using the raw pointer again.
class ProjectileTest : public CombatTest {
 protected:
  // A bullet at `pos` thrown with `v`, aimed at the given targets.
  BasicProjectileController* Fire(Vec2 pos, Vec2 v, TagList tags, LayerMask mask = {}) {
    GameObject* go = rt.Instantiate("Bullet", pos);
    auto* p = go->GetComponent<BasicProjectileController>();
    p->InitializeComponent(tags, mask, 3);
    // A slow throw marks the object for destruction inside Shoot, so the returned pointer may
    // belong to a dying bullet.
    p->Shoot(v);
    return p;
  }
};

// Damage and the bullet's end are separate columns, since a hit can end a bullet without hurting
// anything, as the wall test below shows.
struct TargetCase {
  const char* what;
  std::vector<std::string> tags;
  std::vector<std::string_view> maskLayers;
  const char* targetTag;
  const char* targetLayer;
  bool damaged;
  bool bulletStops;  // hit hooks ran: the bullet is gone shortly after
};

TEST_F(ProjectileTest, TargetsByTagOrLayer) {
  const TargetCase cases[] = {
      {"listed tag, any layer", {"Enemy"}, {}, "Enemy", "Wall", true, true},
      {"inactive enemy passes", {"Enemy"}, {}, "InactiveEnemy", "Enemy", false, false},
      {"masked layer, any tag", {}, {"Enemy"}, "Untagged", "Enemy", true, true},
      {"unlisted tag, unmasked layer", {"Player"}, {"Wall"}, "Enemy", "Enemy", false, false},
      {"nothing to match", {}, {}, "Enemy", "Enemy", false, false},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    Target* t = StaticTarget("target", {3, 0}, c.targetTag, c.targetLayer);
    TagList tags;
    for (auto& s : c.tags) tags.items()->push_back(s);
    LayerMask mask{0};
    // A mask holds one bit per layer number, so layer n sets the bit 1 << n. An empty list leaves
    // 0, which matches no layer.
    for (auto n : c.maskLayers) mask.value |= 1u << L(std::string(n).c_str());
    auto* p = Fire({0, 0}, {20, 0}, tags, mask);
    Ref<GameObject> bullet(p->gameObject());
    // The target's near edge is at 2.5 and the bullet's radius is 0.1, so at speed 20 they touch
    // after 0.12 s. Thirty steps, about half a second, also leave time for the bullet to vanish.
    Step(30);
    EXPECT_EQ(t->hits, c.damaged ? std::vector<int>{3} : std::vector<int>{});
    EXPECT_EQ(!bullet, c.bulletStops);
    // The cases share one runtime: a bullet that flew past, or the old target, would disturb the
    // next case. The extra step lets the destruction finish.
    if (bullet) rt.Destroy(bullet.Get());
    rt.Destroy(t->gameObject());
    Step();
  }
}

TEST_F(ProjectileTest, UntaggedWallOnATargetLayerStopsTheBulletWithoutDamage) {
  GameObject* wall = rt.CreateObject("wall");
  wall->SetLayer(L("Block"));
  wall->transform().SetPosition(Vec2{3, 0});
  wall->AddComponent<BoxCollider2D>()->Refresh();
  auto* p = Fire({0, 0}, {20, 0}, TagList{"Enemy"}, M({"Block"}));
  Ref<GameObject> bullet(p->gameObject());
  Step(10);  // reaches the wall at about 0.12 s
  ASSERT_TRUE(p->CollideableGameObject::hitted);
  // Set although the wall has no receiver, so it tells that the hit was dealt with, not that
  // something took damage.
  EXPECT_TRUE(p->appliedDamage);
  Step(8);
  EXPECT_FALSE(bullet);
}

TEST_F(ProjectileTest, ChaserStopsDeadOnBlock) {
  builders["Chaser"] = [](GameObject* go) {
    go->SetLayer(L("EnemyProjectile"));
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = 0.1f;
    c->isTrigger = true;
    go->AddComponent<TargetChaser>();
  };
  GameObject* wall = rt.CreateObject("wall");
  wall->tag = "Block";
  wall->transform().SetPosition(Vec2{2, 0});
  wall->AddComponent<BoxCollider2D>()->Refresh();
  GameObject* go = rt.Instantiate("Chaser", Vec2{0, 0});
  auto* p = go->GetComponent<TargetChaser>();
  p->InitializeComponent(TagList{"Player", "Block"}, {}, 1);
  p->Shoot({10, 0});
  Step(30);
  ASSERT_TRUE(go->IsAlive());
  // Unlike a bullet, which flies on for a moment and vanishes, this one halts where it touched: at
  // about x = 1.4, the wall's edge at 1.5 less its radius.
  EXPECT_EQ(p->velocity(), Vec2(0, 0));
  EXPECT_LT(go->transform().position().x, 2.f);
  // The hit stopped its lifetime too: it stays until it leaves the view.
  RunUntil(5);
  EXPECT_TRUE(go->IsAlive() && !go->isPendingDestroy());
}

TEST_F(ProjectileTest, BulletDamagesATaggedTargetOnceThenVanishes) {
  // Three units wide, so the bullet is still inside when it vanishes. A collider left on would
  // have the chance to hit again.
  Target* t = StaticTarget("enemy", {2, 0}, "Enemy", "Enemy", {3, 3});
  auto* p = Fire({0, 0}, {10, 0}, TagList{"Enemy"});
  Ref<GameObject> bullet(p->gameObject());
  auto* col = p->GetComponent<Collider2D>();
  while (t->hits.empty() && rt.time.time < 1) Step();
  double hitAt = rt.time.time;
  ASSERT_EQ(t->hits, std::vector<int>{3});
  EXPECT_FALSE(col->enabled());
  // The bullet goes about 0.1 s after its hit; 0.05 and 0.12 stand on either side of that.
  RunUntil(hitAt + 0.05);
  ASSERT_TRUE(bullet);
  EXPECT_GT(p->velocity().x, 9.f);  // keeps flying through with its collider off
  RunUntil(hitAt + 0.12);
  EXPECT_FALSE(bullet);
  EXPECT_EQ(t->hits.size(), 1u);
}

TEST_F(ProjectileTest, TwoHitsInOneStepDamageBothAndLeaveTheColliderOff) {
  Target* a = StaticTarget("a", {1, 0.2f}, "Enemy", "Enemy", {0.5f, 0.5f});
  Target* b = StaticTarget("b", {1, -0.2f}, "Enemy", "Enemy", {0.5f, 0.5f});
  // Created inside both: one step reports both entries.
  GameObject* go = rt.Instantiate("Bullet", Vec2{1, 0});
  auto* p = go->GetComponent<BasicProjectileController>();
  p->InitializeComponent(TagList{"Enemy"}, {}, 2);
  go->GetComponent<CircleCollider2D>()->radius = 0.3f;
  p->Shoot({5, 0});
  // Both entries come from the same step, so switching the collider off for the first must not
  // cancel the second, and handling the second must not switch it on again.
  Step();
  EXPECT_EQ(a->hits, std::vector<int>{2});
  EXPECT_EQ(b->hits, std::vector<int>{2});
  EXPECT_FALSE(go->GetComponent<Collider2D>()->enabled());
  Step(3);  // still overlapping both, but nothing more reaches them
  EXPECT_EQ(a->hits.size() + b->hits.size(), 2u);
  // About four steps at speed 5 cover a third of a unit from x = 1, which shows that the hits did
  // not stop it.
  EXPECT_GT(go->transform().position().x, 1.2f);
  Ref<GameObject> bullet(go);
  RunUntil(rt.time.time + 0.12);
  EXPECT_FALSE(bullet);
}

TEST_F(ProjectileTest, ThrowTurnsAndFlipsLeftwardFlight) {
  struct Case {
    bool flipX, flipY;
    float deltaAngle;
    Vec2 v;
    float angle;
    bool spriteFlipX, spriteFlipY;
  } cases[] = {
      {false, true, 0, {-10, 0}, 180, false, true},
      {true, false, 180, {-10, 0}, 360, true, false},
      {true, true, 90, {10, 10}, 45, false, false},  // rightward: no flip, no extra angle
  };
  for (const Case& c : cases) {
    GameObject* go = rt.Instantiate("Bullet", Vec2{0, 0});
    // Added before Shoot, because the turn and the flips are applied inside that call; no step
    // runs in this test.
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* p = go->GetComponent<BasicProjectileController>();
    p->canFlipX = c.flipX;
    p->canFlipY = c.flipY;
    p->deltaAngle = c.deltaAngle;
    p->Shoot(c.v);
    // Leftward flight is 180 degrees plus deltaAngle, and the sum is not wrapped: 180 + 180 reads
    // as 360.
    EXPECT_FLOAT_EQ(go->transform().eulerAngles().z, c.angle);
    EXPECT_EQ(sr->flipX, c.spriteFlipX);
    EXPECT_EQ(sr->flipY, c.spriteFlipY);
    rt.Destroy(go);
  }
}

TEST_F(ProjectileTest, VelocityGivenRightAfterInstantiateIsKept) {
  auto* p = Fire({0, 0}, {6, 8}, TagList{});
  Step(30);
  EXPECT_NEAR(p->velocity().x, 6, 1e-3);
  // Thirty steps make about 0.5 s, so (6, 8) leads to (3, 4). The tolerances each allow 0.025 s of
  // flight, roughly one and a half steps.
  EXPECT_NEAR(p->transform().position().x, 3, 0.15);
  EXPECT_NEAR(p->transform().position().y, 4, 0.2);
}

TEST_F(ProjectileTest, SlowThrowsVanishUnlessExemptThenTheLifetimeEnds) {
  auto* slow = Fire({0, 0}, {0.1f, 0}, TagList{});
  EXPECT_TRUE(slow->gameObject()->isPendingDestroy());

  GameObject* go = rt.Instantiate("Bullet", Vec2{0, 5});
  auto* exempt = go->GetComponent<BasicProjectileController>();
  // Must be set before Shoot, which is where a speed of 0.1 gets a bullet removed. The 4 s
  // lifetime still applies to it.
  exempt->notDestroyOnZeroSpeed = true;
  exempt->Shoot({0.1f, 0});
  Ref<GameObject> ref(go);
  RunUntil(3.9);
  EXPECT_TRUE(ref);
  RunUntil(4.1);
  EXPECT_FALSE(ref);
}

TEST_F(ProjectileTest, LeavingEveryCameraRemovesIt) {
  RenderSystem render(rt);
  GameObject* cam = rt.CreateObject("cam");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 2;
  auto* p = Fire({0, 0}, {30, 0}, TagList{});
  p->gameObject()->AddComponent<SpriteRenderer>()->sprite = Sprite::FromTexture(Texture::White(), 16);
  Ref<GameObject> ref(p->gameObject());
  Step(2);
  ASSERT_TRUE(ref);
  // Only about half a second has passed, far less than the 4 s lifetime, so the removal must come
  // from leaving the view.
  Step(30);  // 15 units away, far outside a 4-unit-high view
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace combat_test
