// The game's attacking kinds from their templates: they build, and in a small range with a
// cliff the mage's bolts hurt the real hero while the slayer's fireballs stop on the cliff;
// the witch opens her round of summoning circles about herself, and one burns the hero.
#include <algorithm>
#include <map>
#include <vector>
#include "BuildPaths.h"

#include "game/ai/enemies/EnemyHurtState.h"
#include "game/ai/states/attacks/EnemyAutoExplosionState.h"
#include "game/ai/states/attacks/EnemyDashAttackState.h"
#include "game/ai/states/attacks/EnemyMultipleShootsState.h"
#include "game/ai/states/attacks/EnemyOneShootState.h"
#include "game/combat/SpellSummoners.h"
#include "tests/game/ai/attacks/AttackFixture.h"

namespace attacks_test {
namespace {

using Kinds = AttackTest;

TEST_F(Kinds, EveryKindBuildsWithItsAttackAndHurtStates) {
  // Pairs a template path with a check for the attack state that template must carry.
  struct Case {
    const char* path;
    std::function<bool(GameObject*)> hasAttack;
  };
  for (const Case& k : {Case{"Enemies/Bug", [](GameObject* go) { return go->GetComponent<AI::States::EnemyDashAttackState>() != nullptr; }},
                        Case{"Enemies/SpikeBall", [](GameObject* go) { return go->GetComponent<AI::States::EnemyAutoExplosionState>() != nullptr; }},
                        Case{"Enemies/Mage", [](GameObject* go) { return go->GetComponent<AI::States::EnemyOneShootState>() != nullptr; }},
                        Case{"Enemies/Slayer", [](GameObject* go) { return go->GetComponent<AI::States::EnemyMultipleShootsState>() != nullptr; }},
                        Case{"Enemies/Witch", [](GameObject* go) {
                          // The witch uses the same one-shot state as the mage, so the state alone
                          // does not tell them apart. The type of the weapon it drives does: hers
                          // must be a spell summoner.
                          auto* cast = go->GetComponent<AI::States::EnemyOneShootState>();
                          return cast && dynamic_cast<CombatSystem2D::SpellSummonController*>(cast->combatGameObject.Get()) != nullptr;
                        }}}) {
    SCOPED_TRACE(k.path);
    // The capture starts before the template is built, so a failed build can show its last log
    // line and a successful one is still searched for the word error.
    LogCapture log;
    GameObject* go = rt.Instantiate(k.path, {40, 40, 0});
    ASSERT_NE(go, nullptr) << (log.lines().empty() ? "" : log.lines().back());
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    auto* enemy = go->GetComponent<EnemyController>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(k.hasAttack(go));
    EXPECT_NE(go->GetComponent<AI::States::EnemyHurtState>(), nullptr);
    EXPECT_NE(enemy->damageFeedbackEffect.Get(), nullptr);
    EXPECT_EQ(go->GetComponent<Rigidbody2D>()->gravityScale, 0);
    EXPECT_GT(enemy->health, 0);
    rt.Destroy(go);
  }
  rt.StepFixed();
}

// Runs a whole map and judges the shots by where they were last seen, since a shot that has hit
// something no longer exists to be asked.
TEST(ShootingRange, BoltsHurtTheHeroAndFireballsStopOnTheCliff) {
  AttackWorld world(1);
  Runtime& rt = world.rt;
  std::string error;
  ASSERT_TRUE(rt.LoadScene(std::string(GAME_TEST_FIXTURES) + "/maps/AttackRange.tmj", &error)) << error;
  rt.StepFixed();
  world.gm->gameState = GameState::InGame;
  PlayerController* hero = PlayerController::instance();
  ASSERT_NE(hero, nullptr);
  const int health = hero->health;

  // Where each shot was last seen, by kind; a shot that is gone ended there.
  std::map<GameObject*, Vec2> fireballs, bolts;
  std::map<GameObject*, Vec2> endedFireballs, endedBolts;
  // Compares the shots present now with those of the previous step. One that has disappeared is
  // filed under ended with its last known position. The object pointers serve as map keys and are
  // not followed once the shot is gone, which keeps this valid after the object is destroyed.
  auto track = [&](const char* name, std::map<GameObject*, Vec2>& live, std::map<GameObject*, Vec2>& ended) {
    std::map<GameObject*, Vec2> now;
    for (GameObject* go : world.Named(name)) now[go] = go->transform().position().xy();
    for (auto& [go, at] : live)
      if (!now.count(go)) ended[go] = at;
    live = now;
  };
  for (int frame = 0; frame < 420; ++frame) {
    rt.StepFixed();
    track("Fireball", fireballs, endedFireballs);
    track("BasicBullet", bolts, endedBolts);
    // Checked on every step while the shot is still alive, because a fireball that got past the
    // cliff and ended later would otherwise show just its last position.
    for (auto& [go, at] : fireballs) ASSERT_GT(at.x, 9) << "a fireball went through the cliff (x 9 to 10)";
  }
  EXPECT_LT(hero->health, health) << "the mage's bolts reach the hero";
  ASSERT_GE(endedFireballs.size(), 2u) << "the slayer fired bursts";
  for (auto& [go, at] : endedFireballs) {
    // The shots come from the right, so the cliff's near face is at x 10. The position is the one
    // from the step before the shot vanished, hence the allowance of 0.6 in front of that face.
    EXPECT_LT(at.x, 10.6f) << "a fireball ended short of the cliff";
    EXPECT_GT(at.x, 9.2f);
  }
  ASSERT_GE(endedBolts.size(), 1u);
  const Vec2 heroAt = hero->transform().position().xy();
  bool oneEndedOnTheHero = false;
  // Measured to a point slightly above the hero's position, with a wide radius because the bolt
  // was last seen a step before it ended. One bolt close to him is enough; others may miss.
  for (auto& [go, at] : endedBolts) oneEndedOnTheHero |= Vec2::Distance(at, heroAt + Vec2{0, 0.12f}) < 1.5f;
  EXPECT_TRUE(oneEndedOnTheHero);
}

// Records the opening time and place of the circles and compares them with the expected zigzag,
// then lets the last one burn the hero, who stands on its spot.
TEST(WitchsRound, FiveCirclesOpenAboutHerHalfASecondApartAndOneBurnsTheHero) {
  AttackWorld world(4);
  Runtime& rt = world.rt;
  world.Floor({-10, -10}, {10, 10});
  world.gm->gameState = GameState::InGame;
  // The hero stands still on the spot of her last circle, two units right and 1.5 below her.
  PlayerController* hero = world.SpawnHero({2, -1.5f});
  const int health = hero->health;
  rt.Instantiate("Enemies/Witch", {0, 0, 0});

  // Keyed by object id, and emplace leaves an existing entry alone, so a circle seen on many steps
  // keeps the time and place of its first sighting.
  std::map<uint64_t, std::pair<double, Vec2>> circles;  // id -> when and where it opened
  // The bound turns 6 s into a number of fixed steps. The loop ends on the step in which the fifth
  // circle appears, which the health check below depends on.
  for (int i = 0; i < static_cast<int>(6 / rt.time.fixedDeltaTime) && circles.size() < 5; ++i) {
    rt.StepFixed();
    for (GameObject* go : world.Named("SummonCircle"))
      circles.emplace(go->id(), std::make_pair(rt.time.time, go->transform().position().xy()));
  }
  ASSERT_EQ(circles.size(), 5u) << "a whole round within 6 s of seeing him";
  std::vector<std::pair<double, Vec2>> round;
  for (auto& [id, c] : circles) round.push_back(c);
  // The map is ordered by id, so the circles are put in order of opening before their places and
  // intervals are compared.
  std::sort(round.begin(), round.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // The witch stands at the origin, so these are also offsets from her: x goes from -2 to 2 in
  // steps of 1 while y alternates between below and above. The hero at (2, -1.5) is on the fifth
  // spot, and the nearest other one is 2 units away.
  const Vec2 spots[] = {{-2, -1.5f}, {-1, 1.5f}, {0, -1.5f}, {1, 1.5f}, {2, -1.5f}};
  for (size_t i = 0; i < round.size(); ++i) {
    EXPECT_NEAR(round[i].second.x, spots[i].x, 1e-3) << "circle " << i;
    EXPECT_NEAR(round[i].second.y, spots[i].y, 1e-3) << "circle " << i;
    if (i > 0) EXPECT_NEAR(round[i].first - round[i - 1].first, 0.5, 0.05) << "circle " << i;
  }
  // The fifth circle has just opened and the four before it were away from him, so no damage is
  // due yet.
  EXPECT_EQ(hero->health, health) << "each circle warns first";
  world.Seconds(1.2f);
  EXPECT_EQ(hero->health, health - 1) << "the last circle's fire burns him once";
}

}  // namespace
}  // namespace attacks_test
