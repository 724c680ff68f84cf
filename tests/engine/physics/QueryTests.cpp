/*
 * Checks the Physics2D queries against small worlds with known geometry: rays, circles, boxes,
 * areas and points, each limited by a layer mask. A test places colliders through the fixture and
 * queries them, often with no step in between. Where a transform is edited or a body is given a
 * velocity, a Step comes before the query that looks for the new place. The later tests compare
 * the two ways a query can search, and follow a collider through layer changes, switching off and
 * destruction.
 */
#include <array>
#include <random>

#include "PhysicsFixture.h"

namespace physics_test {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, EachQueryKindHitsAndMisses) {
  GameObject* wall = Box("Wall", {5, 0}, {1, 4});
  wall->tag = "Untagged";
  uint32_t walls = M({"Wall"});
  // Queries are stored as callables, so each runs inside the loop, where a failure is reported
  // with its own description.
  struct Case {
    const char* what;
    std::function<Collider2D*()> query;
    bool hits;
  };
  // The wall spans x 4.5 to 5.5 and y -2 to 2, and the near misses are measured from that. A ray
  // of length 4 stops at x = 4. A circle at 3.8 reaches 4.6 with radius 0.8 but only 4.4 with 0.6.
  // The area starting at x = 5.4 shares a 0.1 wide strip with the wall, the one at 5.6 shares
  // nothing.
  const Case cases[] = {
      {"ray towards", [&] { return Physics2D::Raycast({0, 0}, {1, 0}, 10, walls).collider.Get(); }, true},
      {"ray too short", [&] { return Physics2D::Raycast({0, 0}, {1, 0}, 4, walls).collider.Get(); }, false},
      {"ray away", [&] { return Physics2D::Raycast({0, 0}, {-1, 0}, 10, walls).collider.Get(); }, false},
      {"circle touching", [&] { return Physics2D::OverlapCircle({3.8f, 0}, 0.8f, walls); }, true},
      {"circle short", [&] { return Physics2D::OverlapCircle({3.8f, 0}, 0.6f, walls); }, false},
      {"box touching", [&] { return Physics2D::OverlapBox({4, 1.9f}, {1.2f, 0.4f}, 0, walls); }, true},
      {"box rotated clear", [&] { return Physics2D::OverlapBox({3.6f, 0}, {1.6f, 0.1f}, 90, walls); }, false},
      {"area overlapping", [&] { return Physics2D::OverlapArea({5.4f, -3}, {7, -1.9f}, walls); }, true},
      {"area beside", [&] { return Physics2D::OverlapArea({5.6f, -3}, {7, 3}, walls); }, false},
      {"point inside", [&] { return Physics2D::OverlapPoint({5.2f, 1.5f}, walls); }, true},
      {"point outside", [&] { return Physics2D::OverlapPoint({5.2f, 2.5f}, walls); }, false},
      {"other layer", [&] { return Physics2D::OverlapCircle({5, 0}, 1, M({"Enemy", "Player"})); }, false},
  };
  for (const Case& c : cases) {
    Collider2D* hit = c.query();
    EXPECT_EQ(hit != nullptr, c.hits) << c.what;
    if (hit) {
      EXPECT_EQ(hit->gameObject(), wall) << c.what;
    }
  }
}

TEST_F(QueryTest, RayReportsTheNearestHitRecord) {
  // The far box is created first, so a query that answered in order of creation would fail here.
  Box("Far", {8, 0}, {1, 1});
  GameObject* near = Box("Near", {4, 0}, {2, 2});
  // The direction has length 2 on purpose. Distance is still in world units: the near box spans x
  // 3 to 5, so the hit is at 3, not at 1.5 direction lengths, and the fraction is 3 / 10 = 0.3 of
  // the ray.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10, M({"Wall"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_NEAR(hit.point.x, 3, 1e-4);
  EXPECT_NEAR(hit.distance, 3, 1e-4);
  EXPECT_NEAR(hit.fraction, 0.3f, 1e-4);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  // Box adds no Rigidbody2D, so the hit has a collider but no body to report.
  EXPECT_EQ(hit.rigidbody(), nullptr);

  std::array<RaycastHit2D, 4> all;
  // The return value is the number of hits written, here 2 of 4 slots, and they are ordered from
  // nearest to farthest.
  ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, all, M({"Wall"})), 2);
  EXPECT_EQ(all[0].gameObject(), near);
  EXPECT_EQ(all[1].gameObject()->name, "Far");
}

// A zero or NaN direction and a zero or negative length give an empty hit. The box begins at x =
// 0.5, so a valid ray along x would reach it. An infinite length is valid and means no limit.
TEST_F(QueryTest, DegenerateRaysReportNothing) {
  Box("Wall", {1, 0}, {1, 1});
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 5, M({"Wall"})));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 0, M({"Wall"})));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -3, M({"Wall"})));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {NAN, 0}, 5, M({"Wall"})));
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, INFINITY, M({"Wall"})));
}

TEST_F(QueryTest, RayStartingInsideAColliderHitsItAtTheOrigin) {
  GameObject* floor = Box("Floor", {0, 0}, {4, 4}, "Ground", true);
  // The ray runs from y = 0.5 to 0.3, well inside the floor, and crosses no edge. The hit
  // therefore comes from the starting point alone: distance 0 and the origin itself as the point.
  RaycastHit2D hit = Physics2D::Raycast({0.5f, 0.5f}, {0, -1}, 0.2f, M({"Ground"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, Vec2(0.5f, 0.5f));
  // With the setting off, a collider that contains the origin is skipped, so the same ray finds
  // nothing.
  physics.queriesStartInColliders = false;
  EXPECT_FALSE(Physics2D::Raycast({0.5f, 0.5f}, {0, -1}, 0.2f, M({"Ground"})));
}

TEST_F(QueryTest, TriggerVisibilityFollowsTheSetting) {
  Box("Zone", {0, 0}, {2, 2}, "Trigger", true);
  EXPECT_TRUE(Physics2D::queriesHitTriggers());
  EXPECT_NE(Physics2D::OverlapCircle({0, 0}, 0.5f, M({"Trigger"})), nullptr);
  EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, 10, M({"Trigger"})));
  // Takes effect at once, with no step needed, and for overlaps and rays alike. The zone is still
  // there, it is only filtered out of the answers.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f, M({"Trigger"})), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 10, M({"Trigger"})));
}

TEST_F(QueryTest, ExactShapesNotBoundingBoxes) {
  GameObject* go = rt.CreateObject("Ring");
  go->SetLayer(L("Wall"));
  auto* ring = go->AddComponent<CircleCollider2D>();
  ring->radius = 1;
  ring->Refresh();
  // Inside the circle's box, outside the circle.
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}, M({"Wall"})), nullptr);
  // The centre is about 1.34 from the origin, so a probe of radius 0.2 stays some 0.14 outside the
  // ring although their bounding boxes overlap.
  EXPECT_EQ(Physics2D::OverlapCircle({0.95f, 0.95f}, 0.2f, M({"Wall"})), nullptr);
  // (0.7, 0.7) is about 0.99 from the origin, just inside the ring.
  EXPECT_NE(Physics2D::OverlapCircle({0.7f, 0.7f}, 0.1f, M({"Wall"})), nullptr);
}

TEST_F(QueryTest, AllVariantsFillTheCallersBufferOncePerCollider) {
  Box("A", {0, 0}, {1, 1});
  Box("B", {1, 0}, {1, 1});
  GameObject* cap = rt.CreateObject("Capsule");  // three fixtures, one collider
  cap->SetLayer(L("Wall"));
  cap->transform().SetPosition({0.5f, 1.5f});
  cap->AddComponent<CapsuleCollider2D>()->size = {0.5f, 2};
  std::array<Collider2D*, 8> found{};
  // Two boxes and the capsule make 3. Counting fixtures would give 5, because the capsule alone
  // has three.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0.5f}, 1.2f, found, M({"Wall"})), 3);
  std::array<Collider2D*, 2> small{};
  // With a full buffer the result is the number written, not the number that overlap. A caller
  // cannot tell from a full buffer whether more were found.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0.5f}, 1.2f, small, M({"Wall"})), 2);
}

// A collider without a Rigidbody2D on its own object attaches to the one on an ancestor, and moves
// with it. Hits still name the object that carries the collider, which keeps its own layer and
// tag.
TEST_F(QueryTest, ChildColliderBelongsToTheAncestorBodyButKeepsItsObject) {
  GameObject* hero = Ball("Hero", {0, 0}, 0.3f, RigidbodyType2D::Dynamic, "Player");
  GameObject* sword = rt.CreateObject("Sword", &hero->transform());
  sword->SetLayer(L("Weapon"));
  sword->tag = "Sword";
  sword->transform().SetLocalPosition({1, 0, 0});
  auto* blade = sword->AddComponent<BoxCollider2D>();
  blade->size = {0.5f, 0.2f};
  blade->isTrigger = true;
  blade->Refresh();
  EXPECT_EQ(blade->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
  Collider2D* hit = Physics2D::OverlapPoint({1, 0}, M({"Weapon"}));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject(), sword);
  // Two colliders but one body: the sword must not get a body of its own while the hero has one.
  EXPECT_EQ(physics.bodyCount(), 1u);

  // The blade moves with the body.
  hero->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
  // At 6 units per second, ten steps of 1/60 s move the hero by 1, which carries the blade from x
  // = 1 to x = 2.
  Step(10);
  EXPECT_NEAR(hero->transform().position().x, 1, 1e-3);
  EXPECT_NE(Physics2D::OverlapPoint({2, 0}, M({"Weapon"})), nullptr);

  // Without the body the blade keeps a static body of its own.
  rt.Destroy(hero->GetComponent<Rigidbody2D>());
  // The blade must stay where the body had carried it, at x = 2, and still be found there after
  // its body is gone.
  Step();
  EXPECT_EQ(blade->attachedRigidbody(), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({2, 0}, M({"Weapon"})), nullptr);
}

TEST_F(QueryTest, FacingLeftMirrorsColliderOffsets) {
  GameObject* hero = Ball("Hero", {0, 0}, 0.3f, RigidbodyType2D::Dynamic, "Player");
  auto* box = hero->AddComponent<BoxCollider2D>();
  box->offset = {1, 0.5f};
  box->size = {0.4f, 0.4f};
  box->Refresh();
  EXPECT_NE(Physics2D::OverlapPoint({1, 0.5f}, M({"Player"})), nullptr);
  // Half a turn about the y axis is how a sprite faces left. It maps the offset (1, 0.5) to (-1,
  // 0.5), and the step lets the physics side pick up the new pose.
  hero->transform().SetEulerAngles({0, 180, 0});
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0.5f}, M({"Player"})), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({-1, 0.5f}, M({"Player"})), nullptr);
  // A probe ray is cast in world space whatever the facing.
  Box("Wall", {3, 0}, {1, 1});
  // The hero is still turned, yet the ray goes towards +x and meets the wall's face at x = 2.5.
  // The mask leaves out the hero's own layer.
  EXPECT_TRUE(Physics2D::Raycast(hero->transform().position().xy(), {1, 0}, 5, M({"Wall"})));
}

TEST_F(QueryTest, MovingATransformTeleportsItsBody) {
  GameObject* ball = Ball("Ball", {0, 0}, 0.5f, RigidbodyType2D::Dynamic);
  // Written to the transform, not to the body. The next step has to carry it over to the body
  // without leaving a shape behind at the old place, which the two point queries check.
  ball->transform().SetPosition({10, 3});
  Step();
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().x, 10, 1e-4);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, M({"Enemy"})), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({10, 3}, M({"Enemy"})), nullptr);
  // A static collider follows its transform too.
  GameObject* wall = Box("Wall", {0, 0}, {1, 1});
  wall->transform().SetPosition({-4, 0});
  Step();
  EXPECT_NE(Physics2D::OverlapPoint({-4, 0}, M({"Wall"})), nullptr);
}

TEST_F(QueryTest, BadShapesAreReportedNotFatal) {
  // Has to exist before the first Refresh, so that no message is written before capturing starts.
  LogCapture captured;
  GameObject* go = rt.CreateObject("Bad");
  // Three shapes that cannot be built: a polygon of two points, a circle with a negative radius
  // and an edge with a single point. Each is reported in the log, and the step below has to run
  // normally with all three still on the object.
  go->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}};
  go->GetComponent<PolygonCollider2D>()->Refresh();
  go->AddComponent<CircleCollider2D>()->radius = -1;
  go->GetComponent<CircleCollider2D>()->Refresh();
  go->AddComponent<EdgeCollider2D>()->points = {{0, 0}};
  go->GetComponent<EdgeCollider2D>()->Refresh();
  Step();
  EXPECT_TRUE(captured.Contains("PolygonCollider2D on 'Bad': needs at least 3 points"));
  EXPECT_TRUE(captured.Contains("circle radius must be positive"));
  EXPECT_TRUE(captured.Contains("EdgeCollider2D on 'Bad': needs at least 2 points"));
}

TEST_F(QueryTest, ConcavePolygonsAreSplitExactly) {
  GameObject* go = rt.CreateObject("L");
  go->SetLayer(L("Wall"));
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // an L
  poly->Refresh();
  EXPECT_NE(Physics2D::OverlapPoint({0.5f, 1.5f}, M({"Wall"})), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({1.5f, 0.5f}, M({"Wall"})), nullptr);
  // (1.5, 1.5) lies in the notch of the L. The bounding box covers it, so only a shape that
  // follows the inner corner at (1, 1) leaves it free.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}, M({"Wall"})), nullptr);
}

// The hero's layer holds a few colliders, which queries test one by one; with a crowded layer
// in the mask the same queries walk Box2D's tree. Colliders of the crowded layer lie far
// off, so both must give the same answer, in the same order, wherever the query lands.
// Also for a body that moved: pushed through steps, or teleported by its transform.
TEST_F(QueryTest, QueriesOfAThinLayerAnswerAsTheTreeDoes) {
  GameObject* hero = Ball("Hero", {0, 0}, 0.4f, RigidbodyType2D::Dynamic, "Player");
  Box("Shield", {0.8f, 0.2f}, {0.3f, 1}, "Player", true);
  GameObject* cap = rt.CreateObject("Tall");
  cap->SetLayer(L("Player"));
  cap->transform().SetPosition({-1, 0.5f});
  cap->AddComponent<CapsuleCollider2D>()->size = {0.4f, 1.6f};
  // Twenty boxes at y = 100 make the Enemy layer crowded. Queries land within a few units of the
  // hero, so these boxes never appear in an answer.
  for (int i = 0; i < 20; ++i) Box("Far", {static_cast<float>(i), 100}, {0.5f, 0.5f}, "Enemy");
  Step();
  const uint32_t thin = M({"Player"}), crowded = M({"Player", "Enemy"});
  // The fixed seed repeats the same probes in each run, so the index printed on a failure leads
  // back to the same query.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> at(-2.5f, 2.5f), len(0.05f, 1.5f), turn(0, 90);
  auto* body = hero->GetComponent<Rigidbody2D>();
  // Pose 0 is the starting place, pose 1 follows seven steps of movement and pose 2 a jump by
  // transform. Colliders that were left at an old pose would make the two searches disagree.
  for (int pose = 0; pose < 3; ++pose) {
    if (pose == 1) {
      body->SetVelocity({3, -2});
      Step(7);
    } else if (pose == 2) {
      hero->transform().SetPosition({1.3f, 0.9f, 0});
      Step();
    }
    // The shield is a trigger, so it may be found in the first pass and must be ignored by both
    // searches in the second.
    for (bool triggers : {true, false}) {
      physics.queriesHitTriggers = triggers;
      for (int i = 0; i < 400; ++i) {
        // Probes are centred on the hero's current position, so both hits and misses keep
        // occurring after it has moved.
        Vec2 p = hero->transform().position().xy() + Vec2{at(gen), at(gen)};
        float r = len(gen), w = len(gen), h = len(gen), a = turn(gen);
        // Collider pointers are compared, not just hit or miss. Where several colliders overlap
        // the probe, both searches must pick the same one.
        EXPECT_EQ(Physics2D::OverlapCircle(p, r, thin), Physics2D::OverlapCircle(p, r, crowded)) << i;
        EXPECT_EQ(Physics2D::OverlapBox(p, {w, h}, a, thin), Physics2D::OverlapBox(p, {w, h}, a, crowded)) << i;
        EXPECT_EQ(Physics2D::OverlapPoint(p, thin), Physics2D::OverlapPoint(p, crowded)) << i;
        // The Player layer holds three colliders, so four slots never cut an answer short and the
        // counts can be compared directly.
        std::array<Collider2D*, 4> a1{}, a2{};
        int n1 = Physics2D::OverlapCircleAll(p, r, a1, thin), n2 = Physics2D::OverlapCircleAll(p, r, a2, crowded);
        ASSERT_EQ(n1, n2) << i;
        for (int k = 0; k < n1; ++k) EXPECT_EQ(a1[static_cast<size_t>(k)], a2[static_cast<size_t>(k)]) << i;
      }
    }
  }
}

TEST_F(QueryTest, ThinLayerQueriesFollowLayerChangesAndRemovals) {
  GameObject* hero = Ball("Hero", {0, 0}, 0.4f, RigidbodyType2D::Dynamic, "Player");
  Step();
  ASSERT_EQ(Physics2D::OverlapCircle({0, 0}, 0.2f, M({"Player"}))->gameObject(), hero);
  // Re-layered between steps: the object's layer counts at once, and after the next sync.
  hero->SetLayer(L("Enemy"));
  // No step has run since the layer changed, so the query has to look at the object's present
  // layer and not at the one it was filed under.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.2f, M({"Player"})), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, M({"Enemy"}))->gameObject(), hero);
  // The step may file the collider under its new layer, and the answers must be the same as before
  // it.
  Step();
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.2f, M({"Player"})), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, M({"Enemy"}))->gameObject(), hero);
  // Switched off, then destroyed: gone from the layer's list, not left dangling in it.
  hero->GetComponent<CircleCollider2D>()->SetEnabled(false);
  // Switching off also counts at once. Switching on again is checked only after a step.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, M({"Enemy"})), nullptr);
  hero->GetComponent<CircleCollider2D>()->SetEnabled(true);
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, M({"Enemy"}))->gameObject(), hero);
  rt.Destroy(hero);
  Step();
  // Both layers are searched, the old and the new, so an entry left behind in either would show
  // up.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, M({"Enemy", "Player"})), nullptr);
  // A new collider at the same place shows that the layer still takes entries after the removal.
  GameObject* next = Ball("Next", {0, 0}, 0.4f, RigidbodyType2D::Kinematic, "Enemy");
  Step();
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, M({"Enemy"}))->gameObject(), next);
}

}  // namespace physics_test
