// The two ground enemies from their templates in a small meadow with the real hero: the slime
// sleeps until it sees him, chases and bumps him; the goblin patrols its way points from the
// map and strikes him when he stands close.
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "game/ai/states/attacks/EnemyMeleeAttackState.h"
#include "game/ai/states/walking/EnemyChasePlayerOnGroundState.h"
#include "game/ai/states/walking/EnemyPatrolState.h"
#include "game/ui/HUD.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

struct Meadow : GroundFixture {
  void Open() {
    LoadMap("SlimeAndGoblinMeadow.tmj");
    MakeStandInHud();
    MakeGameManager();
    hero = PlayerController::instance();
  }
  ~Meadow() override { PlayerController::SetCurrentPortalLookup(nullptr); }
};

TEST_F(Meadow, TheSlimeWakesChasesAndBumpsTheHeroAndTheGoblinPatrolsAndStrikes) {
  Open();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->gameObject()->name, "Hero");
  GameObject* slimeObject = rt.Find("Slime");
  GameObject* goblinObject = rt.Find("Goblin");
  ASSERT_TRUE(slimeObject && goblinObject);
  auto* slime = slimeObject->GetComponent<EnemyController>();
  auto* goblin = goblinObject->GetComponent<EnemyController>();
  auto* patrol = goblinObject->GetComponent<CombatSystem2D::EnemyPatrolState>();
  ASSERT_TRUE(slime && goblin && patrol);
  ASSERT_NE(patrol->wayPointsManager, nullptr) << "set from the map's object property";
  EXPECT_EQ(patrol->wayPointsManager->gameObject()->name, "GoblinRoute");
  EXPECT_EQ(patrol->wayPointsManager->GetAllPoints().size(), 3u);
  const int hearts = hero->health;
  ASSERT_GE(hearts, 3);

  // Far from the slime (beyond its 4 units of sight) and from the goblin's round.
  MoveHero({3, 10.5f});
  const Vec2 slimeStart = At(slimeObject), goblinStart = At(goblinObject);
  float goblinWent = 0;
  bool goblinPatrolled = false;
  auto watchGoblin = [&] {
    goblinWent = std::max(goblinWent, Vec2::Distance(At(goblinObject), goblinStart));
    goblinPatrolled |= goblin->CurrentStateIs<CombatSystem2D::EnemyPatrolState>() && !goblin->stateFinished;
  };
  for (int i = 0; i < 60; ++i, watchGoblin()) rt.StepFixed();
  EXPECT_FALSE(slime->enemyIsAwake);
  EXPECT_EQ(slimeObject->tag, "InactiveEnemy");
  EXPECT_EQ(At(slimeObject), slimeStart);

  // Within sight: it wakes at once, chases and bumps him for one heart.
  MoveHero({6, 9});
  rt.StepFixed();
  rt.StepFixed();
  EXPECT_TRUE(slime->enemyIsAwake);
  EXPECT_EQ(slimeObject->tag, "Enemy");
  float closest = Vec2::Distance(At(slimeObject), At(hero));
  bool chased = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        watchGoblin();
        chased |= slime->CurrentStateIs<AI::States::EnemyChasePlayerOnGroundState>() && !slime->stateFinished;
        closest = std::min(closest, Vec2::Distance(At(slimeObject), At(hero)));
        return hero->health < hearts;
      },
      6))
      << "the slime never hurt the hero";
  EXPECT_TRUE(chased);
  EXPECT_LT(closest, 0.7f);
  EXPECT_EQ(hero->health, hearts - 1) << "one heart per bump";

  // Two sword hits (10 each) kill it: score and experience for its difficulty 2.
  const int score = gm->totalScore, xp = hero->xpPoints;
  Ref<GameObject> slimeRef(slimeObject);
  slime->TakeDamage(10);
  Seconds(0.5f);
  EXPECT_FALSE(slime->enemyIsDead);
  slime->TakeDamage(10);
  ASSERT_TRUE(StepUntil([&] { watchGoblin(); return !slimeRef; }, 3)) << "the dead slime stays";
  EXPECT_EQ(gm->totalScore, score + 2);
  EXPECT_EQ(hero->xpPoints, xp + 4);

  // Meanwhile the goblin walked its round.
  EXPECT_TRUE(goblinPatrolled);
  EXPECT_GT(goblinWent, 2);

  // Stand where its round passes (its second point, (6, 4)): it turns, closes in and strikes.
  MoveHero({6.5f, 4});
  const int before = hero->health;
  bool struck = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        struck |= goblin->CurrentStateIs<AI::States::EnemyMeleeAttackState>() && goblin->currentState->isCurrentState;
        return hero->health < before;
      },
      25))
      << "the goblin never hurt the hero; it is at " << At(goblinObject).x << ", " << At(goblinObject).y;
  EXPECT_TRUE(struck);
  EXPECT_EQ(hero->health, before - 1);
  EXPECT_LT(Vec2::Distance(At(goblinObject), At(hero)), 1.5f);
  const float towardsHero = At(hero).x - At(goblinObject).x;
  EXPECT_EQ(goblinObject->transform().eulerAngles().y, towardsHero > 0 ? 0.f : 180.f) << "faces the hero";
}

// Its touch hurts only as it comes into reach, so a hero who just stands beside it must still be
// bumped again: after each run it winds up and lunges.
TEST_F(Meadow, TheSlimeKeepsHurtingAHeroWhoStandsStillBesideIt) {
  Open();
  ASSERT_NE(hero, nullptr);
  gm->godMode = true;  // counting hearts, not dying
  MoveHero({6, 9});
  const int hearts = hero->health;
  ASSERT_TRUE(StepUntil([&] { return hero->health < hearts; }, 6)) << "the slime never hurt the hero";
  const Vec2 stand = At(hero);
  ASSERT_TRUE(StepUntil([&] { return hero->health <= hearts - 2; }, 10))
      << "a hero standing by the slime is never hurt again";
  EXPECT_LT(Vec2::Distance(At(hero), stand), 2.f) << "he was bumped where he stood, not chased down elsewhere";
}

}  // namespace
}  // namespace ground_test
