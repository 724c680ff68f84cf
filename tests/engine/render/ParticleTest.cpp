/*
 * Steps particle emitters by known amounts of time and compares their counts, bounds, pixels and
 * collision reports with values worked out beforehand. Most tests turn playOnAwake off, set the
 * emitter up, call Play and then advance it with Simulate, so its clock moves only when the test
 * says so. The one-shot test runs whole frames instead, because removing the object is part of
 * what it checks. Fixing spread and giving ranges equal ends takes chance out where an exact
 * position is expected.
 */
#include "RenderFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ParticleSystem.h"
#include "support/ProjectPhysics.h"

namespace rendertest {

namespace {
// Snapshot of the emitter's visible state: its bounds.
WorldRect BoundsOf(const ParticleSystem& ps) {
  // A failure here is recorded but does not stop the test; the caller goes on with whatever b
  // holds.
  WorldRect b;
  EXPECT_TRUE(ps.GetBounds(b));
  return b;
}
}  // namespace

TEST_F(RenderFixture, ParticleBurstsRateAndLifetime) {
  GameObject* go = rt.CreateObject("Dust");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 1;
  ps->rateOverTime = 20;
  ps->bursts = {{0, 5}, {0.5f, 7}};
  ps->lifetime = {2, 2};
  ps->Play();
  // The burst at time 0 comes out of Play itself, before any Simulate.
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Simulate(0.25f);
  // 5 from the first burst plus 0.25 s x 20 per second = 5 more.
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Simulate(0.5f);  // to 0.75 s: 10 more from the rate and the 0.5 s burst
  EXPECT_EQ(ps->particleCount(), 27);
  ps->Simulate(0.5f);  // the duration ends at 1 s: emission stops
  EXPECT_FALSE(ps->isPlaying());
  int atEnd = ps->particleCount();
  // The clock reaches 1.75 s, short of the 2 s lifetime, so no particle has died yet and an equal
  // count means none was added.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), atEnd);
  ps->Simulate(1.f);  // everything emitted by 1 s has lived its 2 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(RenderFixture, ParticlesFallUnderGravityAndFollowTheMirror) {
  GameObject* go = rt.CreateObject("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  ps->spread = 0;
  ps->direction = 0;  // to the right
  ps->speed = {2, 2};
  ps->lifetime = {5, 5};
  ps->size = {0.1f, 0.1f};
  ps->Play();
  ps->Emit(1);
  ps->Simulate(1);
  WorldRect b = BoundsOf(*ps);
  // The middle of the bounds is the particle's centre whatever its size: speed 2 for 1 s gives x =
  // 2.
  EXPECT_NEAR((b.min.x + b.max.x) / 2, 2, 1e-4);
  // Without this the first particle would still be in the bounds and pull their middle away from
  // the second one.
  ps->Clear();
  ps->gravity = 2;
  go->transform().SetEulerAngles({0, 180, 0});  // facing left
  ps->Emit(1);
  ps->Simulate(1);
  b = BoundsOf(*ps);
  EXPECT_NEAR((b.min.x + b.max.x) / 2, -2, 1e-4);
  EXPECT_NEAR((b.min.y + b.max.y) / 2, -2, 1e-4) << "one explicit 1 s step: velocity -2, then position -2";
}

TEST_F(RenderFixture, SameSeedSameParticlesAndTheyDraw) {
  // Reseeding on entry makes a run depend on its seed alone, not on what earlier runs drew from
  // the shared generator. The bounds of the particles serve as the fingerprint to compare.
  auto run = [&](uint64_t seed) {
    rt.random.Seed(seed);
    GameObject* go = rt.CreateObject("Blood");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Play();
    ps->Emit(20);
    ps->Simulate(0.3f);
    WorldRect b = BoundsOf(*ps);
    rt.Destroy(go);
    Frame();
    return b;
  };
  WorldRect a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
  EXPECT_NE(a.min, c.min);
  GameObject* go = rt.CreateObject("Square");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->spread = 0;
  ps->speed = {0, 0};
  ps->size = {2, 2};
  // Equal start and end colours keep the pixel red whatever the particle's age when the frame is
  // drawn.
  ps->startColor = ps->endColor = {1, 0, 0, 1};
  ps->Play();
  ps->Emit(1);
  Frame();
  EXPECT_TRUE(Near(At(0, 0), kRed));
}

TEST_F(RenderFixture, FinishedOneShotEmitterRemovesItsObject) {
  GameObject* go = rt.CreateObject("Puff");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 3}};
  ps->lifetime = {0.2f, 0.2f};
  ps->destroyOnFinish = true;
  // The Ref turns false once the object is gone, while the plain pointer go could not be tested
  // after that.
  Ref<GameObject> ref = go;
  // 30 frames are 0.5 s, enough for the 0.1 s duration plus the 0.2 s lifetime; the loop ends
  // early once the object is gone.
  for (int i = 0; i < 30 && ref; ++i) Frame();
  EXPECT_FALSE(ref);
}

}  // namespace rendertest

namespace rendertest {
namespace {

// Tells which objects particles landed on, and how many landed on each.
class LandingListener : public Component {
  ENGINE_CLASS(LandingListener)
 public:
  std::vector<std::pair<std::string, int>> landings;
  // Reads the events from the emitter on its own object, so it must sit beside a ParticleSystem.
  // Each call adds one entry, so the size of landings counts calls and the second value counts
  // particles.
  void OnParticleCollision(GameObject* other) override {
    std::vector<ParticleCollisionEvent> events;
    int n = GetComponent<ParticleSystem>()->GetCollisionEvents(other, events);
    for (const ParticleCollisionEvent& e : events) EXPECT_GE(e.intersection.x, 0.f) << "inside the pad";
    landings.emplace_back(other->name, n);
  }
};

}  // namespace

TEST_F(RenderFixture, ParticlesEndingOverACollisionLayerLandAndAreReportedOncePerObject) {
  PhysicsSystem physics(rt, test_support::ProjectPhysics());
  GameObject* pad = rt.CreateObject("Pad");
  pad->SetLayer(Layers::NameToLayer("Ground"));
  // The pad covers x from 0 to 5 and the wall x from -5 to 0, so they meet at the emitter.
  pad->transform().SetPosition(Vec2{2.5f, 0});
  auto* box = pad->AddComponent<BoxCollider2D>();
  box->size = {5, 10};
  box->isTrigger = true;
  box->Refresh();
  GameObject* wallGo = rt.CreateObject("Wall");
  wallGo->SetLayer(Layers::NameToLayer("Wall"));
  wallGo->transform().SetPosition(Vec2{-2.5f, 0});
  auto* wall = wallGo->AddComponent<BoxCollider2D>();
  wall->size = {5, 10};
  wall->Refresh();

  GameObject* go = rt.CreateObject("Blood");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 40}};
  ps->lifetime = {0.5f, 0.5f};
  ps->speed = {1, 3};
  ps->collisionLayers = {"Ground"};
  auto* listener = go->AddComponent<LandingListener>();
  ps->Play();
  ps->Simulate(0.25f);
  EXPECT_TRUE(listener->landings.empty()) << "still flying";
  // 0.55 s in total, past the 0.5 s lifetime, so every particle ends within this step.
  ps->Simulate(0.3f);
  ASSERT_EQ(listener->landings.size(), 1u) << "the wall's layer is not listed";
  EXPECT_EQ(listener->landings[0].first, "Pad");
  EXPECT_GT(listener->landings[0].second, 5);
  EXPECT_LT(listener->landings[0].second, 35);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Simulate(0.1f);
  EXPECT_EQ(listener->landings.size(), 1u) << "records are of the last step only";
  // physics is a local and goes before the fixture's rt, so the objects with colliders are removed
  // while it still exists.
  rt.DestroyImmediate(pad);
  rt.DestroyImmediate(wallGo);
  Layers::Reset();
}

}  // namespace rendertest
