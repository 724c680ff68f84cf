/*
 * Puts one probe among real box colliders and checks what each of its kinds reports. The fixture
 * hangs the probe on a carrier object at the origin; tests place boxes around it, call
 * isTouching() to take a new reading, then look at the object, tag, direction and hit point that
 * reading left behind. Those results are remembered, so a move shows up only after another
 * isTouching(). The last test needs no colliders: it writes the probe's fields from JSON through
 * the component registry.
 */
#include "game/player/LayerChecker.h"

#include <gtest/gtest.h>

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

using namespace engine;
using game::LayerChecker;
using game::LayerCheckerType;
using game::TagId;

constexpr int kWall = 10;
constexpr int kEnemy = 9;
// A mask holds one bit per layer number: layer 10 is the value 1024, while kEnemy is 512 and so
// stays outside this mask.
constexpr uint32_t kWallMask = 1u << kWall;

class LayerCheckerTest : public ::testing::Test {
 protected:
  // Sets no probe kind, so a test that reads without choosing one relies on the component's
  // default.
  void SetUp() override {
    rt.fixedStepMode = true;
    carrier = rt.CreateObject("Hero");
    carrier->transform().SetPosition({0, 0, 0});
    GameObject* probeObject = rt.CreateObject("Probe", &carrier->transform());
    probe = probeObject->AddComponent<LayerChecker>();
    probe->targetLayerMask.value = kWallMask;
    probe->distance = 2;
  }

  // The size is the full width and height around the position: a 1x1 box at x = 1.5 starts at x =
  // 1.0. Refresh() comes after position and size so that the collider takes in both; a test that
  // moves the box later has to refresh it again.
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, int layer = kWall, const std::string& tag = "Untagged") {
    GameObject* go = rt.CreateObject(name);
    go->SetLayer(layer);
    go->tag = tag;
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    box->Refresh();
    return go;
  }

  Runtime rt;
  // Declared after the runtime it is built on, so it is constructed second and destroyed first.
  PhysicsSystem physics{rt};
  GameObject* carrier = nullptr;
  LayerChecker* probe = nullptr;
};

struct KindCase {
  LayerCheckerType kind;
  Vec2 wallAt;  // a 1x1 wall that the probe at the origin must find
  Vec2 missAt;  // the same wall where it must not
};

TEST_F(LayerCheckerTest, EveryKindFindsAColliderOfItsMaskAndMissesOneOutOfReach) {
  // Each pair lies just inside and outside the reach. For the rays of length 2, a wall at 1.5
  // starts at 1.0 and is hit, while one at 3.0 starts at 2.5 and is missed.
  const KindCase cases[] = {
      {LayerCheckerType::Ray, {1.5f, 0}, {3.0f, 0}},             // ray of 2 along +X
      {LayerCheckerType::Circle, {0, 2.4f}, {0, 2.6f}},          // radius 2, wall edge at 1.9 / 2.1
      {LayerCheckerType::Square, {1.4f, 0}, {1.6f, 0}},          // box 2x2: edge at 1; wall edge 0.9 / 1.1
      {LayerCheckerType::StaticRayCast, {1.5f, 0}, {3.0f, 0}},
      {LayerCheckerType::AutomaticRayCast, {0, -1.5f}, {0, -3.0f}},  // aims at whatever lies within 2
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    probe->SetLayerCheckerType(c.kind);
    probe->size = {2, 2};
    GameObject* wall = Box("Wall", c.wallAt, {1, 1}, kWall, "Ground");
    EXPECT_TRUE(probe->isTouching());
    EXPECT_EQ(probe->GetCollisionObject(), wall);
    EXPECT_EQ(probe->colliderTouched.Get(), wall->GetComponent<Collider2D>());
    EXPECT_EQ(probe->GetTouchingObjectTagName(), "Ground");
    wall->transform().SetPosition(c.missAt);
    wall->GetComponent<Collider2D>()->Refresh();
    EXPECT_FALSE(probe->isTouching());
    EXPECT_EQ(probe->GetCollisionObject(), nullptr);
    EXPECT_EQ(probe->colliderTouched.Get(), nullptr);
    EXPECT_EQ(probe->GetTouchingObjectTagName(), "");
    // No touched object gives -1, which cannot be mistaken for a real distance.
    EXPECT_EQ(probe->DistanceToObjectTouched(), -1);
    // Without this, the wall the Square case leaves at x = 1.6 would stand in the path of the
    // StaticRayCast case and spoil its miss check.
    rt.DestroyImmediate(wall);
  }
}

TEST_F(LayerCheckerTest, CollidersOutsideTheMaskAreIgnored) {
  Box("Enemy", {1, 0}, {1, 1}, kEnemy, "Enemy");
  for (LayerCheckerType kind : {LayerCheckerType::Ray, LayerCheckerType::Circle, LayerCheckerType::Square,
                                LayerCheckerType::StaticRayCast, LayerCheckerType::AutomaticRayCast}) {
    probe->SetLayerCheckerType(kind);
    // Half of 3 is 1.5, past the enemy's near edge at 0.5, so the square would overlap it if the
    // mask allowed.
    probe->size = {3, 3};
    EXPECT_FALSE(probe->isTouching()) << static_cast<int>(kind);
  }
  // The same enemy is found once its bit is set, which shows that the misses above came from the
  // mask and not from the reach.
  probe->targetLayerMask.value = 1u << kEnemy;
  probe->SetLayerCheckerType(LayerCheckerType::Ray);
  EXPECT_TRUE(probe->isTouching());
}

TEST_F(LayerCheckerTest, RayAnglesAreWorldSpaceWhateverTheCarrierFacing) {
  GameObject* right = Box("Right", {1.5f, 0}, {1, 1});
  GameObject* up = Box("Up", {0, 1.5f}, {1, 1});
  carrier->transform().SetEulerAngles({0, 180, 0});  // facing left
  // If the probe's rotation counted, angle 0 would point up and find the wrong box; if the
  // carrier's did, it would point left, where there is none.
  probe->transform().SetLocalEulerAngles({0, 0, 90});
  for (LayerCheckerType kind : {LayerCheckerType::Ray, LayerCheckerType::StaticRayCast}) {
    probe->SetLayerCheckerType(kind);
    probe->angle = 0;
    ASSERT_TRUE(probe->isTouching());
    EXPECT_EQ(probe->GetCollisionObject(), right);
    EXPECT_NEAR(probe->GetDirection().x, 1, 1e-6);
    probe->angle = 90;
    ASSERT_TRUE(probe->isTouching());
    EXPECT_EQ(probe->GetCollisionObject(), up);
    EXPECT_NEAR(probe->GetDirection().x, 0, 1e-6);
    EXPECT_NEAR(probe->GetDirection().y, 1, 1e-6);
  }
}

TEST_F(LayerCheckerTest, OnlyTheTwoRayCastKindsRefreshTheHitPoint) {
  GameObject* wall = Box("Wall", {1.5f, 0}, {1, 1});
  EXPECT_EQ(probe->GetHitPoint(), Vec3(0, 0, 0));
  for (LayerCheckerType kind : {LayerCheckerType::Ray, LayerCheckerType::Circle, LayerCheckerType::Square}) {
    probe->SetLayerCheckerType(kind);
    probe->size = {4, 4};
    EXPECT_TRUE(probe->isTouching());
    // A touch with a zero hit point is normal for these kinds, so zero cannot be read as "nothing
    // touched".
    EXPECT_EQ(probe->GetHitPoint(), Vec3(0, 0, 0)) << static_cast<int>(kind);
  }
  probe->SetLayerCheckerType(LayerCheckerType::StaticRayCast);
  ASSERT_TRUE(probe->isTouching());
  EXPECT_NEAR(probe->GetHitPoint().x, 1.0f, 1e-4);
  EXPECT_NEAR(probe->GetHitPoint().y, 0.0f, 1e-4);
  EXPECT_EQ(probe->GetHitPoint().z, 0);

  // A later plain ray keeps the earlier ray-cast point.
  probe->SetLayerCheckerType(LayerCheckerType::Ray);
  EXPECT_TRUE(probe->isTouching());
  EXPECT_NEAR(probe->GetHitPoint().x, 1.0f, 1e-4);

  // A ray-cast that misses stores the empty record.
  rt.DestroyImmediate(wall);
  probe->SetLayerCheckerType(LayerCheckerType::StaticRayCast);
  EXPECT_FALSE(probe->isTouching());
  EXPECT_EQ(probe->GetHitPoint(), Vec3(0, 0, 0));
  EXPECT_FALSE(probe->hitImpact);
}

TEST_F(LayerCheckerTest, AutomaticRayCastAimsAtTheColliderInRangeAndHasNoDirectionWithoutOne) {
  probe->SetLayerCheckerType(LayerCheckerType::AutomaticRayCast);
  probe->distance = 3;
  EXPECT_FALSE(probe->isTouching());
  EXPECT_EQ(probe->GetDirection(), Vec2(0, 0));
  EXPECT_EQ(probe->GetHitPoint(), Vec3(0, 0, 0));

  GameObject* target = Box("Target", {1.5f, 1.5f}, {0.5f, 0.5f});
  ASSERT_TRUE(probe->isTouching());
  EXPECT_EQ(probe->GetCollisionObject(), target);
  // The offset (1.5, 1.5) has length 2.1213, which makes each component 0.7071. The ray enters the
  // half-unit box at its near corner, 1.5 - 0.25 = 1.25.
  EXPECT_NEAR(probe->GetDirection().x, 0.70710678f, 1e-5);
  EXPECT_NEAR(probe->GetDirection().y, 0.70710678f, 1e-5);
  EXPECT_NEAR(probe->GetHitPoint().x, 1.25f, 1e-4);
  EXPECT_NEAR(probe->GetHitPoint().y, 1.25f, 1e-4);

  // The aim is normalised in 3D: a depth difference shortens the 2D direction.
  target->transform().SetPosition({0, 1.5f, 1.5f});
  target->GetComponent<Collider2D>()->Refresh();
  ASSERT_TRUE(probe->isTouching());
  EXPECT_NEAR(probe->GetDirection().x, 0, 1e-5);
  // The offset (0, 1.5, 1.5) also has length 2.1213, so y is 0.7071; normalising in 2D would give
  // 1.
  EXPECT_NEAR(probe->GetDirection().y, 0.70710678f, 1e-5);
}

TEST_F(LayerCheckerTest, TagCheckComparesTheExactTagName) {
  GameObject* other = Box("Hero", {1.5f, 0}, {1, 1}, kWall, "Player");
  EXPECT_TRUE(probe->isTouching());
  EXPECT_TRUE(probe->IsTouching(TagId::Player));
  EXPECT_FALSE(probe->IsTouching(TagId::Enemy));
  // Only the case of one letter changes, and the match is lost.
  other->tag = "player";
  EXPECT_FALSE(probe->IsTouching(TagId::Player));
  other->tag = "Enemy";
  EXPECT_TRUE(probe->IsTouching(TagId::Enemy));
  rt.DestroyImmediate(other);
  EXPECT_FALSE(probe->IsTouching(TagId::Enemy));
}

TEST_F(LayerCheckerTest, RememberedResultsKeepTheLastReadAndDistanceGoesToThePivot) {
  // A long wall whose pivot is far from the point the ray touches.
  GameObject* wall = Box("LongWall", {1.5f, 8}, {1, 20});
  EXPECT_TRUE(probe->isTouching());
  // The wall spans y from -2 to 18, so the ray meets it at x = 1, yet the pivot is sqrt(1.5² +
  // 8²), about 8.14, away.
  EXPECT_NEAR(probe->DistanceToObjectTouched(), Vec2::Distance({0, 0}, {1.5f, 8}), 1e-4);
  EXPECT_GT(probe->DistanceToObjectTouched(), probe->distance);

  // Moving away does not change anything until the next read.
  carrier->transform().SetPosition({0, 50, 0});
  EXPECT_EQ(probe->GetCollisionObject(), wall);
  EXPECT_TRUE(probe->_isTouching);
  EXPECT_FALSE(probe->isTouching());
  EXPECT_FALSE(probe->_isTouching);

  // A touched object destroyed later reads as none.
  carrier->transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(probe->isTouching());
  rt.DestroyImmediate(wall);
  // No reading happens after the destruction, so the remembered reference itself must come up
  // empty.
  EXPECT_EQ(probe->GetCollisionObject(), nullptr);
  EXPECT_EQ(probe->DistanceToObjectTouched(), -1);
}

TEST_F(LayerCheckerTest, RegisteredFieldsReadFromTemplatesIncludingLayerNames) {
  const ComponentType* type = ComponentRegistry::Get().Find("LayerChecker");
  ASSERT_NE(type, nullptr);
  // The fields set here hold no object references, so this context refuses any lookup; the comma
  // expression stores the error before returning null.
  struct NoRefs : FieldContext {
    GameObject* ResolveObject(const Json&, std::string* e) override { return *e = "none", nullptr; }
    std::string DescribeObject(const GameObject*) const override { return ""; }
  } ctx;
  auto set = [&](const char* field, const Json& j, std::string* err) {
    const FieldInfo* f = ComponentRegistry::Get().FindField(*type, field);
    EXPECT_NE(f, nullptr) << field;
    // EXPECT_NE does not stop the test, so the null check keeps an unknown field from being
    // dereferenced.
    return f && f->read(*probe, j, ctx, err);
  };
  std::string err;
  // The kind is read as a number, so reordering the enumerators would change what existing
  // templates mean.
  EXPECT_TRUE(set("layerCheckerType", 2, &err)) << err;
  EXPECT_EQ(probe->layerCheckerType, LayerCheckerType::Square);
  EXPECT_TRUE(set("targetLayerMask", Json::array({"Wall", "Enemy"}), &err)) << err;
  EXPECT_EQ(probe->GetTargetLayerMask(), (1u << kWall) | (1u << kEnemy));
  // -1 sets all 32 bits, which selects every layer.
  EXPECT_TRUE(set("targetLayerMask", -1, &err)) << err;
  EXPECT_EQ(probe->GetTargetLayerMask(), 0xFFFFFFFFu);
  EXPECT_TRUE(set("size", Json::array({1, 2}), &err)) << err;
  EXPECT_EQ(probe->size, Vec2(1, 2));

  // An unknown layer name, a bare string instead of a list, a number beyond 32 bits, and a number
  // where a name belongs.
  for (const Json& bad : {Json(Json::array({"NoSuchLayer"})), Json("Wall"), Json(1LL << 33), Json(Json::array({3}))}) {
    err.clear();
    EXPECT_FALSE(set("targetLayerMask", bad, &err)) << bad.dump();
    EXPECT_FALSE(err.empty());
  }
  // The failed reads leave the field as the last good one set it.
  EXPECT_EQ(probe->GetTargetLayerMask(), 0xFFFFFFFFu);
}

}  // namespace
