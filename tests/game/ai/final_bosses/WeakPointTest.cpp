// A boss hurt only through its weak points: direct hits do nothing, each weak point blinks and
// passes its hits on, and a weak point whose boss is gone only blinks.
#include "game/ai/final_bosses/weak_points/WeakPoint.h"
#include "tests/game/ai/final_bosses/BossFixture.h"

namespace bosses_test {
namespace {

using WeakPoints = BossTest;

// The pointers are plain and end with the boss, since the points are its children; a test that
// looks past its death takes a Ref first. points[0] is the left eye and points[1] the right.
struct Armoured {
  FinalBossController* boss = nullptr;
  std::vector<WeakPoint*> points;
};

// Builds the body, its state and both eyes before adding the controller, then steps until the
// fight has begun, so callers get a boss that is past its presentation.
Armoured ArmouredBoss(BossWorld& w, int health) {
  GameObject* go = w.Body();
  w.State(go, "a", true);
  Armoured a;
  for (const char* name : {"LeftEye", "RightEye"}) {
    GameObject* p = w.rt.CreateObject(name, &go->transform());
    p->AddComponent<SpriteRenderer>();
    auto* point = p->AddComponent<WeakPoint>();
    // Each eye gets its own feedback effect, which lets a test see that a hit on one does not make
    // the other blink.
    point->damageFeedbackEffect = p->AddComponent<DamageFeedbackEffect>();
    point->targetDamage = go;
    a.points.push_back(point);
  }
  a.boss = w.Boss(go, [&](FinalBossController& b) {
    b.useWeakPoints = true;
    b.health = health;
  });
  // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one; a
  // timeout here is recorded and the test goes on.
  EXPECT_TRUE(w.StepUntil([&] { return a.boss->Phase() == FinalBossPhase::Fighting; }));
  return a;
}

TEST_F(WeakPoints, TheBossIgnoresDirectHitsAndDiesThroughItsWeakPoints) {
  Armoured a = ArmouredBoss(*this, 4);
  Ref<FinalBossController> boss = a.boss;
  // Both forms of TakeDamage are tried. Together they deal 6 against a health of 4, so the boss
  // would already be dying if direct hits counted.
  boss->TakeDamage(3);
  boss->TakeDamage(3, {4, 0.5f});
  EXPECT_EQ(boss->health, 4);

  // The hits of 1, 2 and 1 take the health from 4 to 3, 1 and 0. The later hit of 5 must leave it
  // at 0, not push it to -5.
  a.points[0]->TakeDamage(1, {4, 0.5f});
  EXPECT_TRUE(a.points[0]->damageFeedbackEffect->playBlinkEffect);
  EXPECT_FALSE(a.points[1]->damageFeedbackEffect->playBlinkEffect);
  EXPECT_EQ(boss->health, 3);
  a.points[1]->TakeDamage(2);
  EXPECT_EQ(boss->health, 1);
  a.points[0]->TakeDamage(1);
  EXPECT_EQ(boss->Phase(), FinalBossPhase::Dying);
  a.points[1]->TakeDamage(5);
  EXPECT_EQ(boss->health, 0) << "a dying boss takes no more hits";
  ASSERT_TRUE(StepUntil([&] { return !boss; }, 4));
  EXPECT_EQ(doors->unlocks, 1);
}

TEST_F(WeakPoints, AWeakPointWithoutItsBossOnlyBlinks) {
  GameObject* lone = rt.CreateObject("Crystal");
  lone->AddComponent<SpriteRenderer>();
  auto* point = lone->AddComponent<WeakPoint>();
  point->damageFeedbackEffect = lone->AddComponent<DamageFeedbackEffect>();
  point->TakeDamage(1);  // no target at all
  EXPECT_TRUE(point->damageFeedbackEffect->playBlinkEffect);

  point->targetDamage = rt.CreateObject("Rock");  // a target that cannot be hurt
  After(0.5f);
  point->TakeDamage(1);
  EXPECT_TRUE(point->damageFeedbackEffect->playBlinkEffect);

  Armoured a = ArmouredBoss(*this, 1);
  Ref<WeakPoint> eye = a.points[0];
  // This is the entry that gets past the block on direct hits; with a health of 1, one call kills
  // the boss.
  a.boss->TakeDamageFromWeakPoint(1);
  ASSERT_TRUE(StepUntil([&] { return !eye; }, 4)) << "the weak points go with their boss";
}

}  // namespace
}  // namespace bosses_test
