// Blood from its pool, splats where drops land, and the effects that grow, remove a piece of
// ground or remove themselves; the enemies' hits and deaths bleed through the pool.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/combat/CombatServices.h"
#include "game/effects/BloodSpawner.h"
#include "game/effects/BloodSplat.h"
#include "game/effects/GrowthEffects.h"
#include "game/effects/SelfRemovingEffects.h"
#include "game/effects/SplatParticles.h"
#include "game/hazards/AutoDesactivate.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

// Counts medium shakes; the other two kinds leave no trace, so a test reading `medium` cannot tell
// whether one of them was asked for.
class Shakes : public Component, public ICameraShaker {
  ENGINE_CLASS(Shakes)
 public:
  int medium = 0;
  void ShakeVerticalCameraSmooth() override {}
  void ShakeVerticalCameraMedium() override { ++medium; }
  void ShakeVerticalCameraHeavy() override {}
};

struct BloodTest : ::testing::Test, test_support::GameTestWorld {
  BloodTest() : GameTestWorld({.seed = 5, .standInHud = true}) {}

  // A spawner of our own with `n` entries in each list, each hiding itself after `life` s.
  BloodSpawner* Spawner(int n, float life) {
    GameObject* go = rt.CreateObject("BloodSpawner");
    auto* s = go->AddComponent<BloodSpawner>();
    auto fill = [&](std::vector<Ref<GameObject>>& list, const char* name) {
      for (int i = 0; i < n; ++i) {
        GameObject* e = rt.CreateObject(name, &go->transform());
        // Entries start switched off because an active one counts as in use: GetObject would find
        // nothing to hand out.
        e->SetActive(false);
        e->AddComponent<AutoDesactivate>()->activeDuration = life;
        list.emplace_back(e);
      }
    };
    fill(s->bloodSplats, "spurt");
    fill(s->dieEffects, "die");
    fill(s->bloodGround, "ground");
    return s;
  }
  static int Active(const std::vector<Ref<GameObject>>& list) {
    int n = 0;
    for (auto& r : list) n += r->activeSelf();
    return n;
  }
};

TEST_F(BloodTest, TheSpawnerShowsIdleEntriesOnlyAndReusesThemOnceTheyAreDone) {
  BloodSpawner* s = Spawner(2, 0.5f);
  // Taken after the pool is filled, so an equal count after the requests shows that nothing was
  // created beyond the 2 entries per list.
  const size_t objects = rt.AllObjects().size();
  s->SpawnBloodSplat({3, 4}, 180);
  s->SpawnBloodSplat({3, 4}, 180);
  EXPECT_EQ(Active(s->bloodSplats), 2);
  EXPECT_EQ(Active(s->bloodGround), 2);
  for (auto& g : s->bloodGround) {
    const Vec3 p = g->transform().position();
    // Each axis is shifted by 0 or by a whole unit, so from (3, 4) the possible points are (3, 4),
    // (2, 4), (3, 3) and (2, 3); whole numbers keep the == comparison exact.
    EXPECT_TRUE((p.x == 3 || p.x == 2) && (p.y == 4 || p.y == 3)) << "up to a unit down-left";
    EXPECT_EQ(g->transform().eulerAngles().y, 180);
  }
  EXPECT_EQ(s->GetObject(s->bloodSplats, {0, 0}, 0), nullptr) << "all in use: nothing new";
  EXPECT_EQ(rt.AllObjects().size(), objects);

  // 0.6 s outlasts the 0.5 s life given to the entries, so AutoDesactivate has switched them off
  // and they are idle again.
  Seconds(0.6f);
  EXPECT_EQ(Active(s->bloodSplats), 0);
  // Membership in this set proves reuse: the object handed out must be one of the two built by
  // Spawner, whichever of them it is.
  std::set<GameObject*> pool;
  for (auto& r : s->bloodSplats) pool.insert(r.Get());
  GameObject* again = s->GetObject(s->bloodSplats, {1, 1}, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(pool.count(again));
  EXPECT_EQ(again->transform().position(), Vec3(1, 1, 0));
  s->SpawnDieEffect({5, 5}, 0);
  EXPECT_EQ(Active(s->dieEffects), 1);
}

TEST_F(BloodTest, AnEnemyBleedsWhereTheSwordLandsAndBurstsWhenItDies) {
  Floor({-5, -5}, {5, 5});
  GameObject* goblin = rt.Instantiate("Enemies/Goblin", {0, 0, 0});
  ASSERT_NE(goblin, nullptr);
  auto* enemy = goblin->GetComponent<EnemyBehaviour>();
  Frames(2);
  enemy->TakeDamage(10, {0.5f, 0.7f});
  BloodSpawner* blood = BloodSpawner::instance();
  ASSERT_NE(blood, nullptr) << "made from its template";
  ASSERT_EQ(Active(blood->bloodSplats), 1);
  for (auto& r : blood->bloodSplats) {
    if (!r->activeSelf()) continue;
    EXPECT_EQ(r->transform().position(), Vec3(0.5f, 0.7f, 0));
  }
  EXPECT_EQ(Active(blood->bloodGround), 1);
  Seconds(0.5f);
  EXPECT_GT(Named("Splat").size(), 0u) << "drops of the spurt landed on the floor";
  // Hits two and three bring the damage dealt to 30. The burst is counted 0.3 s later and must be
  // a single one, however many hits came before it.
  enemy->TakeDamage(10, {0.5f, 0.7f});
  enemy->TakeDamage(10, {0.5f, 0.7f});
  Seconds(0.3f);
  EXPECT_EQ(Active(blood->dieEffects), 1);
}

TEST_F(BloodTest, BurstDropsLeaveSplatsOnlyWhereTheyLandOnGround) {
  // The ground begins at x = 0, where the burst also stands, so drops flying left meet no floor.
  // Of 30 drops more than 3 but fewer than 28 must therefore leave a splat, all of them at x >= 0.
  Floor({0, -5}, {5, 5});
  GameObject* holder = rt.CreateObject("Splats");
  GameObject* go = rt.CreateObject("Burst");
  // Switched off while it is set up, so the first activation below already finds the burst, the
  // layers, the prefab name and the holder in place.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  // With no steady emission the 30 drops of the burst at time 0 are all there are, and a lifetime
  // of exactly 0.3 s means the 0.4 s wait outlasts them.
  ps->rateOverTime = 0;
  ps->bursts = {{0, 30}};
  ps->lifetime = {0.3f, 0.3f};
  ps->speed = {1, 2};
  ps->collisionLayers = {"Ground"};
  auto* sp = go->AddComponent<SplatParticles>();
  sp->splatPrefab = "Blood/Splat";
  sp->SetHolder(holder);
  go->SetActive(true);
  Seconds(0.4f);
  const std::vector<GameObject*> splats = Named("Splat");
  ASSERT_GT(splats.size(), 3u);
  EXPECT_LT(splats.size(), 28u);
  for (GameObject* s : splats) {
    EXPECT_GE(s->transform().position().x, 0.f);
    EXPECT_EQ(s->transform().parent(), &holder->transform());
    const float scale = s->transform().localScale().x;
    EXPECT_TRUE(scale >= 0.35f && scale <= 0.7f) << scale;
  }
  // Switched on again (a pooled effect taken once more), it bleeds again.
  go->SetActive(false);
  go->SetActive(true);
  Seconds(0.4f);
  EXPECT_GT(Named("Splat").size(), splats.size());
}

TEST_F(BloodTest, ADropSticksOnGroundAndIsRemovedOnSpikesWithoutGroundUnderIt) {
  Floor({-1, -1}, {1, 1});
  GameObject* bed = rt.CreateObject("SpikeBed");
  bed->tag = "Spikes";
  bed->SetLayer(Layers::NameToLayer("Spikes"));
  bed->transform().SetPosition(Vec2{5, 0});
  auto* bedBox = bed->AddComponent<BoxCollider2D>();
  // A trigger reports the overlap without pushing the drop out, so the drop can rest inside the
  // bed.
  bedBox->isTrigger = true;
  bedBox->Refresh();
  auto drop = [this](Vec2 at) {
    GameObject* go = rt.CreateObject("Drop");
    go->transform().SetPosition(at);
    // No gravity, so the drop stays at the given point and the outcome depends on what lies there,
    // not on a fall.
    go->AddComponent<Rigidbody2D>()->gravityScale = 0;
    go->AddComponent<CircleCollider2D>()->radius = 0.05f;
    auto* s = go->AddComponent<BloodSplat>();
    // The mask holds the Ground bit alone. The bed is on the Spikes layer, centred 4 units beyond
    // the floor's edge at x = 1, so the drop at (5, 0) touches spikes with no ground under it.
    s->groundMask.value = 1u << Layers::NameToLayer("Ground");
    return Ref<GameObject>(go);
  };
  Ref<GameObject> onGround = drop({0, 0});
  Ref<GameObject> onSpikes = drop({5, 0});
  Seconds(0.8f);
  ASSERT_TRUE(onGround);
  EXPECT_EQ(onGround->GetComponent<Rigidbody2D>(), nullptr) << "stuck where it is";
  EXPECT_FALSE(onSpikes);
}

TEST_F(BloodTest, InitializeGivesASplatOneOfItsSpritesATurnAndASizeAndTintsABackgroundOne) {
  GameObject* go = rt.CreateObject("Splat");
  auto* r = go->AddComponent<SpriteRenderer>();
  // A value other than 0, so that the 0 checked below must have been written by Initialize.
  r->sortingOrder = 7;
  auto* s = go->AddComponent<BloodSplat>();
  s->backgroundTint = Color{0.5f, 0, 0, 1};
  s->Initialize(SplatLocation::Background);
  EXPECT_EQ(s->spriteRenderer.Get(), r);
  EXPECT_EQ(r->color.r, 0.5f);
  EXPECT_EQ(r->sortingOrder, 0);
  const float k = go->transform().localScale().x;
  EXPECT_TRUE(k >= 0.8f && k <= 1.5f);
  EXPECT_EQ(go->transform().localScale().y, k);
  EXPECT_LE(std::fabs(go->transform().localEulerAngles().z), 360.f);
}

TEST_F(BloodTest, GrowUpEndsAboveItsHeightAndFireGrowsThenGoes) {
  auto* grow = rt.CreateObject("Grow")->AddComponent<GrowUpEffect>();
  Frames(1);
  std::vector<float> heights{grow->transform().localScale().y};
  Seconds(0.25f);  // samples halfway between the steps
  for (int i = 0; i < 6; ++i) {
    Seconds(0.5f);
    heights.push_back(grow->transform().localScale().y);
  }
  // The height gains 0.23 per step, the first on the first frame and then one every 0.5 s. Samples
  // taken halfway between steps read 0.46, 0.69, 0.92 and 1.15 = 5 * 0.23, and the two repeats at
  // the end show that growth has stopped.
  const std::vector<float> expected{0.23f, 0.46f, 0.69f, 0.92f, 1.15f, 1.15f, 1.15f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 1e-4) << i;

  GameObject* fireGo = rt.CreateObject("Fire");
  fireGo->transform().SetLocalScale({1, 1.9f, 1});
  auto* fire = fireGo->AddComponent<CombatSystem2D::FireEffect>();
  fire->growSpeed = 6;
  Ref<GameObject> ref(fireGo);
  Seconds(1);
  EXPECT_FALSE(ref);
}

TEST_F(BloodTest, SelfRemovingEffectsGoOnTimeAndGroundRemovalWaitsForItsEnd) {
  auto* shakes = rt.CreateObject("Camera")->AddComponent<Shakes>();
  GameObject* a = rt.CreateObject("AutoDestroy");
  a->AddComponent<AutoDestroy>();
  GameObject* c = rt.CreateObject("Crash");
  c->AddComponent<CombatSystem2D::CrashEffect>();
  Ref<GameObject> autoRef(a), crashRef(c);
  // The two checks place the end of AutoDestroy between 0.35 s and 0.45 s; CrashEffect must
  // outlive the second and be gone by 1.05 s.
  Seconds(0.35f);
  EXPECT_TRUE(autoRef);
  Seconds(0.1f);
  EXPECT_FALSE(autoRef);
  EXPECT_TRUE(crashRef);
  Seconds(0.6f);
  EXPECT_FALSE(crashRef);

  auto* ground = rt.CreateObject("Ground piece")->AddComponent<RemoveGroundEffect>();
  // The delay is 1 s, but the removal as a whole lasts longer: `removed` still holds at 2.9 s and
  // is cleared by 3.1 s. Until then a further call must not shake the camera again.
  ground->delayDisable = 1;
  ground->RemoveGround();
  EXPECT_TRUE(ground->removed);
  EXPECT_EQ(shakes->medium, 1);
  ground->RemoveGround();
  EXPECT_EQ(shakes->medium, 1) << "again during the removal does nothing";
  Seconds(2.9f);
  EXPECT_TRUE(ground->removed);
  Seconds(0.2f);
  EXPECT_FALSE(ground->removed);
  ground->RemoveGround();
  EXPECT_EQ(shakes->medium, 2);
}

}  // namespace
