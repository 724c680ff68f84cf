// The spell yard from its map: runes that cast the spell templates when the hero comes near
// (summoning circles, hero-chasing missiles, a ring of fire), chutes that throw rocks and fire
// rocks, and a lightning strike. Each case moves the hero where the thing acts and watches it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/SpellActivatorController.h"
#include "game/combat/SpellSummoners.h"
#include "game/hazards/SpellRune.h"
#include "game/hazards/ThrowableObject.h"
#include "game/hazards/TrapThrower.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"
#include "support/Paths.h"

namespace {

using namespace engine;
using namespace game;

struct SpellYardTest : ::testing::Test, test_support::GameTestWorld {
  SpellYardTest() : GameTestWorld({.seed = 5, .gameManager = false}) {}
  ~SpellYardTest() override { PlayerController::SetCurrentPortalLookup(nullptr); }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(rt.LoadScene(test_support::FixturesDir() + "/maps/SpellYard.tmj", &error)) << error;
    MakeStandInHud();
    MakeGameManager();
    hero = PlayerController::instance();
    ASSERT_NE(hero, nullptr);
  }

  void MoveHero(Vec2 at) {
    hero->transform().SetPosition({at.x, at.y, 0});
    Frames(1);
  }

  template <class T>
  T* Part(const char* object) {
    GameObject* go = rt.Find(object);
    return go ? go->GetComponent<T>() : nullptr;
  }

  PlayerController* hero = nullptr;
};

struct SummonCase {
  const char* rune;
  const char* summoned;  // the instances' name
  size_t points;
  float interval;
};

// A rune casts only once the hero is within its range; its summoner then makes one object at
// each summon point, in point order and one interval apart, and is idle again an interval
// after the last.
TEST_F(SpellYardTest, ARuneCastsWhenTheHeroComesNearAndItsSummonerFillsItsPointsInTurn) {
  const SummonCase cases[] = {
      {"CircleRune", "SummonCircle", 5, 0.5f},
      {"MissileRune", "ChaserMissile", 3, 0.4f},
  };
  Until(2.0);
  for (const SummonCase& c : cases) {
    SCOPED_TRACE(c.rune);
    auto* rune = Part<SpellRune>(c.rune);
    ASSERT_NE(rune, nullptr);
    auto* summoner = dynamic_cast<CombatSystem2D::SummonerGameObject*>(rune->combatGameObject.Get());
    ASSERT_NE(summoner, nullptr);
    const std::vector<Vec2> points = summoner->summonPoints->GetPoints();
    ASSERT_EQ(points.size(), c.points);
    EXPECT_EQ(rune->casts, 0) << "the hero starts out of range";
    EXPECT_TRUE(Named(c.summoned).empty());

    // Half a unit inside the range, on the way from where the hero stands.
    const Vec2 at = rune->transform().position().xy();
    const Vec2 start = hero->transform().position().xy();
    MoveHero(at + (start - at).Normalized() * (rune->range - 0.5f));
    const double cast = rt.time.time;
    EXPECT_EQ(rune->casts, 1);
    std::vector<double> madeAt;
    std::vector<Vec2> madeWhere;
    std::vector<GameObject*> seen;
    while (rt.time.time < cast + c.interval * static_cast<float>(c.points) + 0.2) {
      for (GameObject* go : Named(c.summoned))
        if (std::find(seen.begin(), seen.end(), go) == seen.end()) {
          seen.push_back(go);
          madeAt.push_back(rt.time.time - cast);
          madeWhere.push_back(go->transform().position().xy());
        }
      Frames(1);
    }
    ASSERT_EQ(madeAt.size(), c.points);
    for (size_t i = 0; i < c.points; ++i) {
      EXPECT_NEAR(madeAt[i], c.interval * static_cast<double>(i), 0.04) << i;
      EXPECT_NEAR(madeWhere[i].x, points[i].x, 0.05) << i;
      EXPECT_NEAR(madeWhere[i].y, points[i].y, 0.05) << i;
    }
    EXPECT_FALSE(summoner->isShooting) << "idle an interval after the last";
    MoveHero(start);
  }
}

// A circle warns before it burns: the hero standing on its point keeps his hearts through the
// 0.6 s warning and loses one when it turns harmful.
TEST_F(SpellYardTest, ASummonedCircleHurtsTheHeroOnlyAfterItsWarning) {
  auto* rune = Part<SpellRune>("CircleRune");
  auto* summoner = dynamic_cast<CombatSystem2D::SummonerGameObject*>(rune->combatGameObject.Get());
  const Vec2 first = summoner->summonPoints->GetPoints().at(0);
  Until(2.0);
  const int hearts = hero->health;
  MoveHero(first);
  const double cast = rt.time.time;
  ASSERT_EQ(rune->casts, 1);
  Until(cast + 0.55);
  EXPECT_EQ(hero->health, hearts) << "warning";
  Until(cast + 0.75);
  EXPECT_EQ(hero->health, hearts - 1) << "burning";
}

// The ring of fire is off until the hero comes within the rune's range; then its flames turn
// round the rune for 1.5 s and cost him a heart, and the ring goes out by itself.
TEST_F(SpellYardTest, TheFireRingRuneLightsItsRingForTheHeroNearItAndTheRingGoesOut) {
  auto* rune = Part<SpellRune>("FireRingRune");
  ASSERT_NE(rune, nullptr);
  auto* activator = dynamic_cast<CombatSystem2D::SpellActivatorController*>(rune->combatGameObject.Get());
  ASSERT_NE(activator, nullptr);
  GameObject* ring = activator->spellHolder.Get();
  ASSERT_NE(ring, nullptr);
  Until(2.0);
  EXPECT_FALSE(ring->activeSelf());
  const int hearts = hero->health;
  const Vec3 at = rune->transform().position();
  MoveHero({at.x, at.y + 1.2f});
  EXPECT_TRUE(ring->activeSelf());
  const double lit = rt.time.time;
  Until(lit + 1.4);
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_EQ(hero->health, hearts - 1);
  Until(lit + 1.6);
  EXPECT_FALSE(ring->activeSelf());
}

// The fire rock chute sits on the cliff: each rock bursts into a fire where it first meets the
// grass and is back at its place at once. The rock chute rolls its rocks 6 units down their lane
// and brings each back, then throws again 3 s after the last volley began.
TEST_F(SpellYardTest, TheChutesThrowTheirRocksTheFireRockBurnsWhereItLandsAndEachComesBack) {
  auto* fireChute = Part<TrapThrower>("FireRockChute");
  auto* rockChute = Part<TrapThrower>("RockChute");
  auto* fireRock = Part<FireThrowable>("FireRock0");
  auto* rock = Part<ThrowableObject>("Rock0");
  ASSERT_TRUE(fireChute && rockChute && fireRock && rock);
  const Vec2 fireRockHome = fireRock->transform().position().xy();
  const Vec2 rockHome = rock->transform().position().xy();
  EXPECT_TRUE(Named("Fire").empty());

  float lowestRock = rockHome.y;
  bool rockBack = false;
  while (rt.time.time < 2.8) {
    Frames(1);
    lowestRock = std::min(lowestRock, rock->transform().position().y);
    if (lowestRock < rockHome.y && !rock->ableToMove) rockBack = true;
  }
  const std::vector<GameObject*> fires = Named("Fire");
  ASSERT_EQ(fires.size(), 1u) << "the second fire rock waits its turn";
  const Vec3 fire = fires[0]->transform().position();
  EXPECT_FLOAT_EQ(fire.x, fireRockHome.x);
  EXPECT_NEAR(fire.y, 11.25, 0.15) << "where the rock's edge meets the first row of grass";
  EXPECT_FALSE(fireRock->ableToMove);
  EXPECT_EQ(fireRock->transform().position().xy(), fireRockHome);

  EXPECT_NEAR(lowestRock, rockHome.y - rockChute->maxTravel, 0.1);
  EXPECT_TRUE(rockBack);
  EXPECT_EQ(rock->transform().position().xy(), rockHome);
  EXPECT_EQ(rockChute->volleys, 1);
  Until(4.05);
  EXPECT_EQ(rockChute->volleys, 2);
  EXPECT_TRUE(rock->ableToMove);
}

}  // namespace
