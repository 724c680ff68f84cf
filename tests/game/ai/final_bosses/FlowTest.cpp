// The fight's ceremony on a fixed step: frozen while the card is up, the doors locked 2 s
// after it, the ten-explosion death that unlocks them and drops the rewards, and the lock that
// never comes when the boss dies first.
#include <cmath>
#include <set>

#include "game/ui/WinGameScreen.h"
#include "tests/game/ai/final_bosses/BossFixture.h"

namespace bosses_test {
namespace {

using Flow = BossTest;

TEST_F(Flow, FrozenDuringTheCardThenFightsAndLocksTheDoorsTwoSecondsLater) {
  struct Case {
    FinalBossId id;
    float presentation;  // seconds from creation to the fight
  };
  // The test card fades; a boss with no card waits the card-less 3 s.
  for (const Case& c : {Case{FinalBossId::MecaSpiderBoss, kCardPresentation}, Case{FinalBossId::GoldenKnight, 3}}) {
    SCOPED_TRACE(std::string(EnumName(c.id)));
    journal.clear();
    doors->locks = 0;
    GameObject* go = Body();
    RecordingState* a = State(go, "a", true);
    const double created = rt.time.time;
    auto* boss = Boss(go, [&](FinalBossController& b) { b.finalBossId = c.id; });
    EXPECT_EQ(boss->enemyAwakeMode, EnemyAwakeMode::AlwaysAwake);
    EXPECT_EQ(boss->enemySleepMode, EnemySleepMode::NeverSleep);

    After(0.3f);
    EXPECT_EQ(go->tag, "Enemy") << "hits are taken during the card";
    EXPECT_FALSE(boss->enemyIsAwake);
    EXPECT_EQ(boss->Phase(), FinalBossPhase::Presenting);
    EXPECT_EQ(card->activeSelf(), c.id == FinalBossId::MecaSpiderBoss);
    EXPECT_TRUE(journal.empty()) << "no state runs while the card is up";

    ASSERT_TRUE(StepUntil([&] { return boss->Phase() == FinalBossPhase::Fighting; }));
    const double fight = rt.time.time;
    EXPECT_NEAR(fight - created, c.presentation, 0.1);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(boss->enemyIsAwake);
    EXPECT_EQ(journal, std::vector<std::string>{"a:enter"});
    const int updates = a->updates;

    After(1.9f);
    EXPECT_EQ(doors->locks, 0);
    EXPECT_GT(a->updates, updates) << "the boss acts during the fight";
    After(0.2f);
    ASSERT_EQ(doors->locks, 1);
    EXPECT_NEAR(doors->lockTimes.back() - fight, FinalBossBehaviour::kFightLockDelay, 0.05);
    rt.Destroy(go);
    rt.StepFixed();
  }
}

// The ordinary wake-on-view rule runs again when the boss comes into view after its card; it
// must not freeze a boss whose doors are locked.
TEST_F(Flow, ComingIntoViewAfterTheCardKeepsTheBossFighting) {
  GameObject* go = Body();
  RecordingState* a = State(go, "a", true);
  auto* boss = Boss(go);
  ASSERT_TRUE(StepUntil([&] { return boss->Phase() == FinalBossPhase::Fighting; }));
  boss->OnInvisible();
  boss->OnVisible();
  After(0.5f);
  EXPECT_TRUE(boss->enemyIsAwake);
  const int updates = a->updates;
  After(0.5f);
  EXPECT_GT(a->updates, updates);
}

TEST_F(Flow, DeathExplodesTenTimesThenUnlocksTheDoorsAndDropsTheRewards) {
  GameObject* go = Body();
  State(go, "a", true);
  auto* boss = Boss(go, [](FinalBossController& b) {
    b.health = 3;
    b.dieEffect = "Combat/HitSpark";
    b.lastDieEffect = "Combat/Explosion";
  });
  ASSERT_TRUE(StepUntil([&] { return doors->locked; }));
  EXPECT_EQ(Named("Gold").size() + Named("Apple").size(), 0u);

  boss->TakeDamage(3);
  const double killed = rt.time.time;
  EXPECT_EQ(boss->Phase(), FinalBossPhase::Dying);
  std::set<GameObject*> sparks;
  Ref<GameObject> alive = go;
  const Vec2 centre = boss->GetMassCenter();
  while (doors->locked && rt.time.time < killed + 4) {
    rt.StepFixed();
    for (GameObject* s : Named("HitSpark")) {
      if (sparks.insert(s).second) {
        EXPECT_LE(std::fabs(s->transform().position().x - centre.x), 1.001f);
        EXPECT_LE(std::fabs(s->transform().position().y - centre.y), 1.001f);
      }
    }
  }
  ASSERT_FALSE(doors->locked);
  const double chain = doors->unlockTimes.back() - killed;
  EXPECT_GE(chain, EnemyBehaviour::kDeathDelay + 10 * 0.1 - 0.02);
  EXPECT_LE(chain, EnemyBehaviour::kDeathDelay + 10 * 0.2 + 0.05);
  EXPECT_EQ(sparks.size(), 10u);
  EXPECT_EQ(Named("Explosion").size(), 1u) << "the last effect";
  EXPECT_GE(Named("Apple").size(), 1u) << "difficulty 4: one apple";
  rt.StepFixed();
  EXPECT_FALSE(alive) << "the boss is gone after its explosions";
  After(0.5f);
  // The spawner throws at most 4 rewards (gold or apples) beside the boss's own apple.
  const size_t drops = Named("Gold").size() + Named("Apple").size();
  EXPECT_GE(drops, 1u);
  EXPECT_LE(drops, 5u);
  EXPECT_EQ(doors->locks, 1);
  EXPECT_EQ(doors->unlocks, 1);
}

TEST_F(Flow, ABossKilledBeforeTheLockNeverLocksTheDoors) {
  struct Case {
    const char* when;
    float after;  // seconds after the fight starts; negative: before, during the card
  };
  for (const Case& c : {Case{"during the card", -1}, Case{"right after the card", 1}}) {
    SCOPED_TRACE(c.when);
    doors->locks = doors->unlocks = 0;
    GameObject* go = Body();
    State(go, "a", true);
    Ref<FinalBossController> boss = Boss(go);
    if (c.after < 0) {
      After(1);
    } else {
      ASSERT_TRUE(StepUntil([&] { return boss->Phase() == FinalBossPhase::Fighting; }));
      After(c.after);
    }
    boss->TakeDamage(1);
    After(kCardPresentation + 5);
    EXPECT_FALSE(boss);
    EXPECT_EQ(doors->locks, 0);
    EXPECT_EQ(doors->unlocks, 1) << "the end of the explosions still announces the death";
  }
}

TEST_F(Flow, EasyBossesDieAfterTwoPoints) {
  gm->bossIsEasy = true;
  GameObject* go = Body();
  State(go, "a", true);
  auto* boss = Boss(go, [](FinalBossController& b) { b.health = 20; });
  ASSERT_TRUE(StepUntil([&] { return boss->Phase() == FinalBossPhase::Fighting; }));
  EXPECT_EQ(boss->health, 2);
  boss->TakeDamage(1);
  boss->OnVisible();  // a second wake does not heal it
  After(0.3f);
  EXPECT_EQ(boss->health, 1);
  boss->TakeDamage(1);
  EXPECT_EQ(boss->Phase(), FinalBossPhase::Dying);
}

TEST_F(Flow, OnlyPainlessRinhoShowsTheWinPage) {
  for (FinalBossId id : {FinalBossId::PainlessRinho, FinalBossId::MecaSpiderBoss, FinalBossId::NightShadow}) {
    SCOPED_TRACE(std::string(EnumName(id)));
    for (WinGameScreen* page : rt.FindObjectsOfType<WinGameScreen>()) rt.Destroy(page->gameObject());
    ASSERT_NE(gm, nullptr);
    gm->gameState = GameState::InGame;
    GameObject* go = Body();
    State(go, "a", true);
    Ref<FinalBossController> boss = Boss(go, [&](FinalBossController& b) { b.finalBossId = id; });
    After(0.5f);
    boss->TakeDamage(1);
    ASSERT_TRUE(StepUntil([&] { return !boss; }));
    rt.StepFixed();
    EXPECT_EQ(rt.FindObjectOfType<WinGameScreen>() != nullptr, id == FinalBossId::PainlessRinho);
    // The last boss's fall wins the game, as the princess did: the state, and the run saved.
    EXPECT_EQ(gm->gameState == GameState::WinGame, id == FinalBossId::PainlessRinho);
  }
}

}  // namespace
}  // namespace bosses_test

namespace bosses_test {
namespace {

// Without the game's content there is no presentation manager to build, no blink, no reward
// spawner and no win page: the boss still waits the card-less 3 s, fights and dies cleanly.
TEST(BareFlow, ABossWithoutPresenterOrEffectsStillFightsAndDies) {
  test_support::GameTestWorld world({.seed = 5, .contentRoot = "", .physics = false});
  GameObject* h = world.rt.CreateObject("Hero");
  h->tag = "Player";
  h->SetActive(false);
  h->AddComponent<PlayerController>();
  h->SetActive(true);
  h->GetComponent<PlayerController>()->positionated = false;
  DoorListener* doors = world.rt.CreateObject("Doors")->AddComponent<DoorListener>();

  GameObject* go = world.rt.CreateObject("Boss");
  go->SetActive(false);
  go->AddComponent<RecordingState>()->initialState = true;
  Ref<FinalBossController> boss = go->AddComponent<FinalBossController>();
  boss->finalBossId = FinalBossId::PainlessRinho;
  go->SetActive(true);
  EXPECT_EQ(BossPresentation::instance(), nullptr);

  world.Seconds(2.9f);
  EXPECT_EQ(boss->Phase(), FinalBossPhase::Presenting);
  world.Seconds(0.2f);
  EXPECT_EQ(boss->Phase(), FinalBossPhase::Fighting);
  world.Seconds(2.1f);
  EXPECT_EQ(doors->locks, 1);
  boss->TakeDamage(1);
  world.Seconds(3);
  EXPECT_FALSE(boss);
  EXPECT_EQ(doors->unlocks, 1);
}

}  // namespace
}  // namespace bosses_test
