// Transforms, smoothing and the random generator's draw rules.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesAreKeptAsWritten) {
  Runtime rt;
  auto* go = rt.CreateObject("a");
  go->transform().SetEulerAngles({0, 180, 0});
  EXPECT_EQ(go->transform().eulerAngles(), Vec3(0, 180, 0));
  go->transform().SetEulerAngles({0, -180, 370});
  EXPECT_EQ(go->transform().eulerAngles(), Vec3(0, -180, 370));
}

TEST(TransformTest, YawOf180MirrorsChildrenInX) {
  Runtime rt;
  auto* hero = rt.CreateObject("hero");
  hero->transform().SetPosition({10, 5, 0});
  auto* sword = rt.CreateObject("sword", &hero->transform());
  sword->transform().SetLocalPosition({1.5f, 0.25f, 0});
  ExpectNear(sword->transform().position(), {11.5f, 5.25f, 0});
  ExpectNear(hero->transform().right(), {1, 0, 0});
  hero->transform().SetEulerAngles({0, 180, 0});
  ExpectNear(sword->transform().position(), {8.5f, 5.25f, 0});
  ExpectNear(hero->transform().right(), {-1, 0, 0});
  EXPECT_TRUE(sword->transform().IsMirroredX());
  ExpectNear(sword->transform().eulerAngles(), {0, 180, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
  Runtime rt;
  auto* a = rt.CreateObject("a");
  a->transform().SetPosition({3, 4, 0});
  a->transform().SetEulerAngles({0, 0, 90});
  auto* b = rt.CreateObject("b");
  b->transform().SetPosition({5, 4, 0});
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {5, 4, 0});
  ExpectNear(b->transform().localPosition(), {0, -2, 0});
  b->transform().SetParent(nullptr);
  ExpectNear(b->transform().position(), {5, 4, 0});
  EXPECT_EQ(rt.activeScene()->roots().back(), b);
  ExpectNear(a->transform().InverseTransformPoint(a->transform().TransformPoint({1, 2, 0})), {1, 2, 0});
}

TEST(TransformTest, SmoothDampFollowsTheCriticallyDampedSpring) {
  // One step by hand: omega = 2/0.04 = 50, x = 50/60, e = 1/(1 + x + 0.48x^2 + 0.235x^3).
  float rate = 0;
  float dt = 1.f / 60.f;
  float x = 50.f * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = 4.f;
  float temp = (0 + 50.f * change) * dt;
  float expected = 0 + (change + temp) * e;
  float got = mathf::SmoothDamp(4.f, 0.f, rate, 0.04f, dt);
  EXPECT_NEAR(got, expected, 1e-6f);
  EXPECT_NEAR(rate, (0 - 50.f * temp) * e, 1e-5f);
  Vec2 r2;
  Vec2 v = {4, 0};
  for (int i = 0; i < 60; ++i) v = mathf::SmoothDamp(v, {0, 0}, r2, 0.04f, dt);
  EXPECT_LT(v.Length(), 1e-3f);
  Vec3 r3;
  EXPECT_NEAR(mathf::SmoothDamp(Vec3{4, 0, 0}, Vec3{}, r3, 0.04f, dt).x, expected, 1e-6f);
}

TEST(TransformTest, MoveTowardsStopsAtTheTarget) {
  EXPECT_EQ(Vec2::MoveTowards({0, 0}, {3, 4}, 1), Vec2(0.6f, 0.8f));
  EXPECT_EQ(Vec2::MoveTowards({0, 0}, {3, 4}, 10), Vec2(3, 4));
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 2}, 0.5f), Vec3(0, 0, 0.5f));
}

TEST(RandomTest, DrawRules) {
  Random r(42);
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-4, 4);
    EXPECT_GE(v, -4);
    EXPECT_LT(v, 4);
    float f = r.Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
