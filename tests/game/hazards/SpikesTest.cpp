// Spikes on their show/hide cycle against real Box2D contacts: who they kill, when, and the
// collider reset that hits whoever stays on them again at the next showing; the real hero and
// a real enemy on a spike plate; the deadly block.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/combat/DamageContracts.h"
#include "game/flow/GameManager.h"
#include "game/hazards/Projectile.h"
#include "game/hazards/Spikes.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

// Counts the spikes' kills, and when they came, without dying.
class Mortal : public Component, public IDamage {
  // The spikes reach their victims through the IDamage interface, so a bare component on a physics
  // body is enough to be hit.
  ENGINE_CLASS(Mortal)
 public:
  // Simulation time of each ForceDie call, in call order. The tests read the first entry or count
  // the entries in a window with In.
  std::vector<double> forcedDeaths;
  // Left empty so that an ordinary death leaves no trace: only ForceDie counts as a spike kill
  // here.
  void Die() override {}
  void ForceDie() override { forcedDeaths.push_back(gameObject()->runtime().time.time); }
};

struct SpikesTest : ::testing::Test, test_support::GameTestWorld {
  SpikesTest() : GameTestWorld({.seed = 3, .standInHud = true}) {}

  // A plate is a 0.8 by 0.8 trigger box centred on the given point, with no Animator. showSpikes
  // is written right after the component is added, before any step runs, so the plate starts its
  // first frame with the value asked for.
  Spikes* Plate(Vec2 at, bool startShown = true) {
    GameObject* go = rt.CreateObject("Spikes");
    go->tag = "Spikes";
    go->SetLayer(Layers::NameToLayer("Spikes"));
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {0.8f, 0.8f};
    box->isTrigger = true;
    box->Refresh();
    auto* s = go->AddComponent<Spikes>();
    s->showSpikes = startShown;
    return s;
  }
  // The body has no gravity and a 0.2 radius, so it rests well inside the plate's 0.4 half width.
  // Any second hit must therefore come from the plate and not from movement.
  Mortal* Stander(Vec2 at, const char* tag) {
    GameObject* go = rt.CreateObject(tag);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody2D>()->gravityScale = 0;
    go->AddComponent<CircleCollider2D>()->radius = 0.2f;
    return go->AddComponent<Mortal>();
  }
  // The window is half open: a time equal to the upper bound belongs to the next window, so
  // adjoining windows never count a hit twice. Hits at 0.98 and 1.0 give In(times, 0, 1) = 1.
  static int In(const std::vector<double>& times, double from, double to) {
    int n = 0;
    for (double t : times) n += t >= from && t < to;
    return n;
  }
};

TEST_F(SpikesTest, HarmlessForASecondThenShownAndHiddenInTurnsHittingWhoeverStaysAtEachShowing) {
  Spikes* spikes = Plate({0, 0});
  Mortal* enemy = Stander({0, 0}, "Enemy");
  struct Sample { double at; bool active, harmful; };
  // Sampled in the middle of each one-second phase, where a few frames of drift cannot change the
  // answer. The active flag stays set after the first second; only canApplyDamage alternates.
  const Sample samples[] = {{0.5, false, false}, {1.5, true, true}, {2.5, true, false}, {3.5, true, true}, {4.5, true, false}};
  for (const Sample& s : samples) {
    Until(s.at);
    SCOPED_TRACE(s.at);
    EXPECT_EQ(spikes->active, s.active);
    EXPECT_EQ(spikes->canApplyDamage, s.harmful);
  }
  const double step = rt.time.fixedDeltaTime;
  // A fatal check, because front() on an empty vector is undefined.
  ASSERT_FALSE(enemy->forcedDeaths.empty());
  EXPECT_NEAR(enemy->forcedDeaths.front(), 1.0, 3 * step);
  EXPECT_EQ(In(enemy->forcedDeaths, 0, 1), 0);
  EXPECT_GT(In(enemy->forcedDeaths, 1, 2 + step), 0);
  // Each change of phase waits for the next frame, so the showings drift by a few steps.
  EXPECT_EQ(In(enemy->forcedDeaths, 2.1, 3), 0);
  // Still standing there: the collider reset at the next showing reports the entry again.
  ASSERT_GT(In(enemy->forcedDeaths, 3, 3.1), 0);
}

TEST_F(SpikesTest, OnlyObjectsTaggedPlayerOrEnemyAreKilled) {
  struct Case { const char* tag; bool killed; };
  const Case cases[] = {{"Player", true}, {"Enemy", true}, {"InactiveEnemy", false}, {"Untagged", false}};
  std::vector<Mortal*> standers;
  float x = 0;
  for (const Case& c : cases) {
    Plate({x, 0});
    standers.push_back(Stander({x, 0}, c.tag));
    // Three units between plates 0.8 wide keep each stander within reach of its own plate only.
    x += 3;
  }
  Until(1.2);
  for (size_t i = 0; i < standers.size(); ++i) EXPECT_EQ(!standers[i]->forcedDeaths.empty(), cases[i].killed) << cases[i].tag;
}

TEST_F(SpikesTest, WithoutAStartNeitherShowingNorHidingTheyStayHarmlessAndWithoutAnAnimatorTheyStillCycle) {
  Spikes* idle = Plate({0, 0}, false);
  Mortal* onIdle = Stander({0, 0}, "Enemy");
  Spikes* bare = Plate({3, 0});
  ASSERT_FALSE(bare->animator);
  // Falls in the second showing, so the bare plate has also been through a hiding by now.
  Until(3.5);
  // Being active does not mean being harmful: the idle plate passes its first second as well but
  // never enters the cycle.
  EXPECT_TRUE(idle->active);
  EXPECT_FALSE(idle->canApplyDamage);
  EXPECT_TRUE(onIdle->forcedDeaths.empty());
  EXPECT_TRUE(bare->canApplyDamage);
}

TEST_F(SpikesTest, TheHeroOnAPlateDiesAtTheFirstShowingUnlessHeIsSwinging) {
  Floor({-5, -5}, {5, 5});
  PlayerController* hero = SpawnHero({0, 0});
  ASSERT_NE(hero, nullptr);
  Plate({0, 0});
  Until(0.9);
  EXPECT_FALSE(hero->died);
  hero->isAttacking = true;
  Until(1.1);
  EXPECT_FALSE(hero->died);
  // The swing ends while the spikes are still out. The hero dies within the same showing, well
  // before the hiding near second 2.
  hero->isAttacking = false;
  Until(1.3);
  EXPECT_TRUE(hero->died);
  EXPECT_EQ(gm->gameState, GameState::GameOver);
}

TEST_F(SpikesTest, AnAwakeEnemyOnAPlateIsKilledAndCounted) {
  Floor({-5, -5}, {5, 5});
  GameObject* goblin = rt.Instantiate("Enemies/Goblin", {0, 0, 0});
  ASSERT_NE(goblin, nullptr);
  // The Ref turns false once the goblin is destroyed; the raw pointers must not be used after the
  // last wait.
  Ref<GameObject> ref(goblin);
  auto* enemy = goblin->GetComponent<EnemyBehaviour>();
  Plate({0, 0});
  const int killsBefore = gm->totalKilledEnemies;
  Until(0.9);
  // Spikes spare everything not tagged Player or Enemy, so the tag has to be right before the
  // first showing.
  ASSERT_EQ(goblin->tag, "Enemy");
  Until(1.5);
  EXPECT_TRUE(enemy->enemyIsDead);
  EXPECT_LE(enemy->health, 0);
  EXPECT_EQ(gm->totalKilledEnemies, killsBefore + 1);
  Until(4);
  EXPECT_FALSE(ref) << "removed after its death clip";
}

TEST_F(SpikesTest, TheDeadlyBlockKillsTheHeroAndBurstsOnABlockEvenWithoutAHitEffect) {
  Floor({-10, -5}, {10, 5});
  PlayerController* hero = SpawnHero({3, 0});
  ASSERT_NE(hero, nullptr);
  auto block = [this](Vec2 at, Vec2 v) {
    GameObject* go = rt.CreateObject("DeadlyBlock");
    go->SetLayer(Layers::NameToLayer("EnemyProjectile"));
    go->transform().SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = 0.2f;
    c->isTrigger = true;
    go->AddComponent<Projectile>();
    rb->SetVelocity(v);
    return Ref<GameObject>(go);
  };
  // Covers the 3 units to the hero at 6 units per second in at most half a second. The other block
  // flies the opposite way, so the two never meet.
  Ref<GameObject> atHero = block({0, 0}, {6, 0});
  GameObject* wall = rt.CreateObject("Wall");
  wall->tag = "Block";
  wall->SetLayer(Layers::NameToLayer("Block"));
  wall->transform().SetPosition(Vec2{-4, 0});
  wall->AddComponent<BoxCollider2D>()->Refresh();
  Ref<GameObject> atWall = block({-2, 0}, {-6, 0});
  Seconds(1);
  EXPECT_TRUE(hero->died);
  EXPECT_FALSE(atHero);
  EXPECT_FALSE(atWall);
}

}  // namespace
