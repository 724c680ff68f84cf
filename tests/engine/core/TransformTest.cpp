// Transforms, smoothing and the random generator's draw rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Checks transform poses and angles, the smoothing helpers and the random generator's ranges.
// Poses worked out by hand are compared through this helper with a tolerance, component by
// component. The long randomised test instead recomputes each pose from local values up the parent
// chain and demands exact equality, so it catches a cached pose that missed an edit. The smoothing
// and random tests need no runtime.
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
  // Angles are not wrapped into 0 to 360: -180 and 370 read back as they were set.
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
  // The child's offset (1.5, 0.25) put it at x 11.5. A yaw of 180 negates the offset's x and keeps
  // its y, giving 10 - 1.5 = 8.5 and 5.25.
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
  // In world space b lies (2, 0) from a. Undoing a's rotation of 90 degrees about z turns that
  // into (0, -2).
  ExpectNear(b->transform().localPosition(), {0, -2, 0});
  b->transform().SetParent(nullptr);
  ExpectNear(b->transform().position(), {5, 4, 0});
  // Detaching puts the object at the end of the scene's root list.
  EXPECT_EQ(rt.activeScene()->roots().back(), b);
  ExpectNear(a->transform().InverseTransformPoint(a->transform().TransformPoint({1, 2, 0})), {1, 2, 0});
}

// The world pose from the local values up the chain, with nothing remembered.
struct Pose {
  Mat3 linear;
  Vec3 position;
};
// The products are grouped from the root down. Float products depend on their grouping and the
// caller compares exactly, so regrouping them here could fail the test in the last bits.
Pose FromScratch(const Transform& t) {
  Mat3 local = Mat3::FromEuler(t.localEulerAngles()) * Mat3::Scale(t.localScale());
  if (!t.parent()) return {local, t.localPosition()};
  Pose p = FromScratch(*t.parent());
  return {p.linear * local, p.position + p.linear * t.localPosition()};
}

// World angles as the product of every rotation up the chain, right to left.
Vec3 AnglesFromScratch(const Transform& t) {
  // A root's angles are returned as written. Sending them through a matrix and back could give a
  // different but equivalent set.
  if (!t.parent()) return t.localEulerAngles();
  Mat3 r = Mat3::FromEuler(t.localEulerAngles());
  // Each ancestor's rotation goes on the left, nearest parent first. Scale is left out, so uneven
  // scaling does not skew the angles.
  for (const Transform* p = t.parent(); p; p = p->parent()) r = Mat3::FromEuler(p->localEulerAngles()) * r;
  return r.ToEuler();
}

// Remembered world poses and rotations must follow every edit of any ancestor, reparenting,
// detaching and an ancestor's destruction, to the last bit; a change stamp that reads as
// before promises the pose read with it, even for a new transform where a destroyed one lived.
TEST(TransformTest, RememberedWorldPosesFollowEveryEdit) {
  Runtime rt;
  // The fixed seed repeats the same edits on each run, so a failing step number can be reproduced.
  Random r(3);
  struct Seen {
    uint64_t stamp;
    Pose pose;
  };
  std::unordered_map<const Transform*, Seen> seen;
  std::vector<GameObject*> objs;
  // The upper bound of Range is exclusive, so object i hangs below one of the objects made before
  // it and object 0 stays a root.
  for (int i = 0; i < 8; ++i)
    objs.push_back(rt.CreateObject("o" + std::to_string(i), i ? &objs[static_cast<size_t>(r.Range(0, i))]->transform() : nullptr));
  for (int step = 0; step < 3000; ++step) {
    Transform& t = objs[static_cast<size_t>(r.Range(0, static_cast<int>(objs.size())))]->transform();
    // Yields 0 to 8. The value 8 has no case of its own and reaches default, which destroys an
    // object about one time in four while more than three remain.
    switch (r.Range(0, 9)) {
      case 0: t.SetLocalPosition({r.Range(-5.f, 5.f), r.Range(-5.f, 5.f), 0}); break;
      case 1: t.SetLocalEulerAngles({0, r.Range(0, 2) * 180.f, r.Range(0.f, 360.f)}); break;
      case 2: t.SetLocalScale({r.Range(0.5f, 2.f), r.Range(0.5f, 2.f), 1}); break;
      case 3: t.SetPosition({r.Range(-9.f, 9.f), r.Range(-9.f, 9.f), 0}); break;
      case 4: t.SetEulerAngles({0, 0, r.Range(0.f, 360.f)}); break;
      case 5: t.Translate({0.25f, -0.5f, 0}); break;
      case 7:  // the value it already holds, as characters rewrite their rotation every frame
        t.SetLocalEulerAngles(t.localEulerAngles());
        t.SetLocalPosition(t.localPosition());
        t.SetEulerAngles(t.eulerAngles());
        break;
      case 6: {
        Transform& p = objs[static_cast<size_t>(r.Range(0, static_cast<int>(objs.size())))]->transform();
        // Parenting t below its own descendant would close a loop, so it is detached instead. p
        // can also be t itself, so this relies on IsChildOf being true for the transform itself.
        t.SetParent(p.IsChildOf(&t) ? nullptr : &p, r.Range(0, 2) == 1);
        break;
      }
      default:
        if (objs.size() > 3 && r.Range(0, 4) == 0) {
          GameObject* gone = t.gameObject();
          // Drops gone and its descendants before the destruction, which takes the children along.
          // Afterwards the pointers would dangle and the parent links could no longer be followed.
          std::erase_if(objs, [gone](GameObject* g) { return g->transform().IsChildOf(&gone->transform()); });
          rt.DestroyImmediate(gone);
          // The list can be empty here if gone was an ancestor of all the others. The new
          // transform may land at a freed address that seen still knows.
          objs.push_back(rt.CreateObject("new", objs.empty() ? nullptr : &objs.front()->transform()));
        }
        break;
    }
    // Read only some of them, so that stale values have a chance to linger.
    for (size_t i = static_cast<size_t>(step % 3); i < objs.size(); i += 3) {
      const Transform& q = objs[i]->transform();
      Pose want = FromScratch(q);
      ASSERT_EQ(q.position(), want.position) << "step " << step << ", " << objs[i]->name;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) ASSERT_EQ(q.WorldLinear().m[a][b], want.linear.m[a][b]) << "step " << step;
      ASSERT_EQ(q.eulerAngles(), AnglesFromScratch(q)) << "step " << step << ", " << objs[i]->name;
      const uint64_t stamp = q.changeStamp();
      // Entries of destroyed transforms are kept in seen on purpose: a new transform at the same
      // address that repeated an old stamp would be compared with the old pose and fail.
      if (auto it = seen.find(&q); it != seen.end() && it->second.stamp == stamp) {
        ASSERT_EQ(it->second.pose.position, want.position) << "step " << step << ": stamp kept over a move";
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) ASSERT_EQ(it->second.pose.linear.m[a][b], want.linear.m[a][b]) << "step " << step;
      }
      seen[&q] = {stamp, want};
    }
  }
}

TEST(TransformTest, MinusZeroOverZeroIsANewValue) {
  Runtime rt;
  Transform& root = rt.CreateObject("root")->transform();
  EXPECT_FALSE(std::signbit(root.position().x));
  // -0 and +0 compare equal, so a setter that skips unchanged values by == would lose this write.
  // signbit tells the two apart.
  root.SetPosition({-0.f, 0, 0});
  EXPECT_TRUE(std::signbit(root.position().x));
  root.SetLocalPosition({0, 0, 0});
  EXPECT_FALSE(std::signbit(root.position().x));
}

TEST(TransformTest, SmoothDampFollowsTheCriticallyDampedSpring) {
  // One step by hand: omega = 2/0.04 = 50, x = 50/60, e = 1/(1 + x + 0.48x^2 + 0.235x^3).
  float rate = 0;
  float dt = 1.f / 60.f;
  float x = 50.f * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = 4.f;
  // With x = 0.833, e is about 0.434. temp is 50 * 4 / 60 = 3.333, so the value moves from 4 to (4
  // + 3.333) * 0.434, about 3.18, and the rate becomes about -72.4.
  float temp = (0 + 50.f * change) * dt;
  float expected = 0 + (change + temp) * e;
  float got = mathf::SmoothDamp(4.f, 0.f, rate, 0.04f, dt);
  EXPECT_NEAR(got, expected, 1e-6f);
  EXPECT_NEAR(rate, (0 - 50.f * temp) * e, 1e-5f);
  Vec2 r2;
  Vec2 v = {4, 0};
  // r2 carries the velocity from one call to the next and must not be reset between steps. Sixty
  // steps are one second, 25 times the smoothing time.
  for (int i = 0; i < 60; ++i) v = mathf::SmoothDamp(v, {0, 0}, r2, 0.04f, dt);
  EXPECT_LT(v.Length(), 1e-3f);
  Vec3 r3;
  EXPECT_NEAR(mathf::SmoothDamp(Vec3{4, 0, 0}, Vec3{}, r3, 0.04f, dt).x, expected, 1e-6f);
}

TEST(TransformTest, MoveTowardsStopsAtTheTarget) {
  // The target is 5 away, so one unit along the way is (0.6, 0.8). A limit of 10 exceeds the
  // distance and gives the target itself, without overshoot.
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
    // Unlike the integer form, the float form may return its upper bound.
    EXPECT_LE(f, 2.5f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed integer range gives its first argument.
  EXPECT_EQ(r.Range(7, 3), 7);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
