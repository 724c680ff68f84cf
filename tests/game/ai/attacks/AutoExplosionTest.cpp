// The self-destruct: the fuse, the explosion that does the damage, and what a kill before the
// end of the fuse changes.
#include "game/ai/states/attacks/EnemyAutoExplosionState.h"
#include "game/effects/DamageFeedbackEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace attacks_test {
namespace {

using AI::States::EnemyAutoExplosionState;

// Fixture for a spike ball whose fuse is lit by seeing the hero. SetUp places the hero at the
// origin. The test body calls Make itself, because the starting distance decides whether the fuse
// lights.
struct AutoExplosion : AttackTest {
  PlayerController* hero = nullptr;
  GameObject* body = nullptr;
  EnemyAutoExplosionState* fuse = nullptr;
  EnemyController* enemy = nullptr;
  DamageFeedbackEffect* blink = nullptr;

  void SetUp() override {
    world.Floor({-10, -10}, {10, 10});
    hero = world.SpawnHero({0, 0});
  }
  // The states, the controller and the caller's overrides are all in place before SetActive(true),
  // so the enemy wakes up fully configured. The configure callback runs last and can therefore
  // replace the defaults set here.
  void Make(Vec2 at, const std::function<void(EnemyController&)>& configure = {}) {
    body = world.Body("SpikeBall", at);
    GameObject* sprite = rt.CreateObject("Sprite", &body->transform());
    sprite->AddComponent<SpriteRenderer>();
    blink = sprite->AddComponent<DamageFeedbackEffect>();
    fuse = body->AddComponent<EnemyAutoExplosionState>();
    fuse->initialState = true;
    fuse->explosionPrefab = "Combat/Explosion";
    fuse->destroyDuration = 1;
    // The probe looks for the hero within 2 units: a body made at 0.8 sees him at once, one at 3.5
    // or 4 does not.
    fuse->enemyActivationVision = world.Probe(body, "Player", 2);
    auto* e = body->AddComponent<EnemyController>();
    e->enemyAwakeMode = EnemyAwakeMode::AlwaysAwake;
    e->damageFeedbackEffect = blink;
    e->health = 10;
    e->difficulty = 4;
    if (configure) configure(*e);
    body->SetActive(true);
    enemy = e;
  }
};

TEST_F(AutoExplosion, TheFuseBlinksThenAnExplosionReplacesTheEnemyAndHurtsTheHero) {
  Make({0.8f, 0});
  Ref<GameObject> alive = body;
  const int score = world.gm->totalScore;
  const int health = hero->health;
  ASSERT_TRUE(world.StepUntil([&] { return fuse->awakening; }));  // awake after 0.1 s, then seen
  const double lit = rt.time.time;
  EXPECT_TRUE(blink->playBlinkEffect);
  // The two checks bracket the 1 s destroyDuration: at 0.95 s the enemy must still be there, at
  // 1.02 s it must be gone with one explosion in its place.
  world.Until(lit + 0.95);
  EXPECT_TRUE(alive);
  EXPECT_TRUE(world.Named("Explosion").empty());
  world.Until(lit + 1.02);
  EXPECT_FALSE(alive);
  std::vector<GameObject*> blasts = world.Named("Explosion");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_NEAR(blasts[0]->transform().position().x, 0.8f, 1e-4f);
  EXPECT_NEAR(blasts[0]->transform().position().y, 0.2f, 1e-4f) << "at the mass centre";
  world.Seconds(0.1f);
  EXPECT_EQ(hero->health, health - 1);
  EXPECT_EQ(world.gm->totalScore, score) << "the explosion is no death";
}

TEST_F(AutoExplosion, AFarHeroDoesNotLightTheFuse) {
  Make({4, 0});
  world.Seconds(2);
  EXPECT_FALSE(fuse->awakening);
  EXPECT_TRUE(world.Named("Explosion").empty());
}

TEST_F(AutoExplosion, AKillBeforeTheFuseEndsIsAnOrdinaryDeathUnlessTheBodyOutlivesTheFuse) {
  // The clip must last longer than the 1 s fuse, so that the dying body is still present when the
  // fuse runs out.
  static const AnimationClip longDeath{"Die", {0}, 0.5f, false, {}};  // 2 s
  struct Case {
    const char* name;
    bool canReborn;
    const AnimationClip* dieClip;
    bool explodes;
  };
  for (const Case& k : {Case{"removed at once", false, nullptr, false}, Case{"can reborn", true, nullptr, true},
                        Case{"long death clip", false, &longDeath, true}}) {
    SCOPED_TRACE(k.name);
    // At 3.5 units the enemy is out of its own 2 unit sight. Moving the hero to x 2 leaves 1.5
    // units between them, which lights the fuse at a moment the test controls.
    Make({3.5f, 0}, [&](EnemyController& e) {
      e.canReborn = k.canReborn;
      e.dieClip = k.dieClip;
    });
    Ref<GameObject> alive = body;
    hero->GetComponent<Rigidbody2D>()->MovePosition({2, 0});
    world.Seconds(0.3f);
    ASSERT_TRUE(fuse->awakening);
    const int score = world.gm->totalScore;
    // The damage equals the health of 10 set in Make, so this one hit kills, at most 0.3 s into
    // the 1 s fuse.
    enemy->TakeDamage(10);
    world.Seconds(0.2f);
    // The 4 points match the difficulty set in Make.
    EXPECT_EQ(world.gm->totalScore, score + 4) << "the death sequence ran";
    EXPECT_EQ(alive.Get() != nullptr, k.explodes);
    // This reaches at least 1.2 s after the fuse was lit but still only 1.2 s after the kill, so
    // the 2 s death clip cannot be what removed the body in the last case.
    world.Seconds(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(world.Named("Explosion").size(), k.explodes ? 1u : 0u);
    world.Seconds(1);  // the explosion fades; the hero walks back
    hero->GetComponent<Rigidbody2D>()->MovePosition({0, 0});
    world.Seconds(1.2f);
  }
}

}  // namespace
}  // namespace attacks_test
