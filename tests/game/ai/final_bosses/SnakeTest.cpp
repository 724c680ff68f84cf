// The snake's body: free segments trail their leader by their range, constrained ones stay in
// their rectangle, and the body container is built and destroyed once.
#include <cmath>

#include "game/ai/final_bosses/snake/SnakeHeadController.h"
#include "tests/game/ai/final_bosses/BossFixture.h"

namespace bosses_test {
namespace {

struct Snake : BossTest {
  SnakeHeadController* head = nullptr;
  std::vector<SnakeBodyController*> parts;  // parts[0] is on the head

  // A head and `n` segments in a row to its left, each following the one before.
  void Build(int n, bool free, float range, Vec2 size = {}, Vec2 offsetSize = {}) {
    GameObject* h = rt.CreateObject("Snake");
    head = h->AddComponent<SnakeHeadController>();
    parts.push_back(h->AddComponent<SnakeBodyController>());
    for (int i = 1; i <= n; ++i) {
      GameObject* s = rt.CreateObject("Segment" + std::to_string(i), &h->transform());
      s->SetActive(false);
      s->transform().SetPosition({-range * static_cast<float>(i), 0, 0});
      auto* part = s->AddComponent<SnakeBodyController>();
      part->canMoveFree = free;
      part->movementRange = range;
      part->nextBodyPart = parts.back();
      part->size = size;
      part->offsetSize = offsetSize;
      part->moveOffset = {range, 0};
      s->SetActive(true);
      parts.push_back(part);
      head->snakeBodyParts.emplace_back(part);
    }
    head->BuildSnakeBody();
  }
  Vec2 At(int i) const { return parts[i]->transform().position().xy(); }
};

TEST_F(Snake, FreeSegmentsTrailTheirLeaderWithinTheirRange) {
  Build(4, true, 0.8f);
  Transform& h = head->transform();
  // The head swims a circle; every segment keeps about its range behind the one before.
  for (int frame = 0; frame < 600; ++frame) {
    const float a = static_cast<float>(frame) / 120.f;
    h.SetPosition({4 * std::cos(a), 4 * std::sin(a), 0});
    h.SetEulerAngles({0, 0, a * 57.2958f + 90});
    rt.StepFixed();
    if (frame <= 120) continue;
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(Vec2::Distance(At(i), At(i - 1)), 0.8f, 0.25f) << "segment " << i;
  }
  EXPECT_GT(parts[1]->transform().eulerAngles().z, 0) << "segments turn as their leader turns";
}

TEST_F(Snake, AConstrainedSegmentNeverLeavesItsRectangle) {
  Build(1, false, 1, {0.5f, 0.5f}, {0.25f, 0});
  const Vec2 home = At(1);
  Transform& h = head->transform();
  for (Vec2 to : {Vec2{10, 10}, Vec2{-10, 3}, Vec2{0, -10}, Vec2{0.5f, 0.2f}}) {
    h.SetPosition({to.x, to.y, 0});
    for (int frame = 0; frame < 90; ++frame) {
      rt.StepFixed();
      EXPECT_LE(std::fabs(At(1).x - home.x), 0.75f + 1e-3f);
      EXPECT_LE(std::fabs(At(1).y - home.y), 0.5f + 1e-3f);
    }
  }
  // Inside the rectangle it takes the head's position less its offset.
  EXPECT_NEAR(At(1).x, 0.5f - 1, 0.05f);
  EXPECT_NEAR(At(1).y, 0.2f, 0.05f);
}

TEST_F(Snake, TheBodyIsBuiltOnceAndDestroyedOnce) {
  Build(2, true, 0.5f);
  GameObject* body = head->snakeBody.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->name, "SnakeBody");
  EXPECT_EQ(parts[1]->transform().parent(), &body->transform());
  head->BuildSnakeBody();
  EXPECT_EQ(head->snakeBody.Get(), body);

  Ref<SnakeBodyController> segment = parts[2];
  head->DestroySnakeBody();
  head->DestroySnakeBody();
  rt.StepFixed();
  EXPECT_FALSE(segment);
  EXPECT_TRUE(head->destroyed);
  head->BuildSnakeBody();
  EXPECT_FALSE(head->snakeBody) << "a destroyed snake grows no new body";
  EXPECT_EQ(Named("SnakeBody").size(), 0u);
}

}  // namespace
}  // namespace bosses_test
