// Each boss family's choice rule with a seeded generator: the configurable boss, the random
// families, the vampire lord, and the head and alien bosses' transition tables.
#include <map>

#include "game/ai/final_bosses/alien/AlienFinalBossController.h"
#include "game/ai/final_bosses/dracula/DraculaController.h"
#include "game/ai/final_bosses/head/HeadBossController.h"
#include "game/ai/final_bosses/random/RandomFamilyBosses.h"
#include "tests/game/ai/final_bosses/BossFixture.h"

namespace bosses_test {
namespace {

// Three distinct attack types for the tables.
class AttackA : public RecordingState {
  // This class name is what ClassName() returns, and the tests compare the order of states by
  // these strings.
  ENGINE_CLASS(AttackA)
};
class AttackB : public RecordingState {
  ENGINE_CLASS(AttackB)
};
class AttackC : public RecordingState {
  ENGINE_CLASS(AttackC)
};

// The family's own transition rule is run here with plain recording states in place of its
// attacks. The order of the arguments gives each one its role, so swapping two of them would swap
// rows of the expected table.
class HeadBoss : public AI::FinalBosses::HeadBoss::HeadBossTransitions<AttackA, AttackB, AttackC> {
  ENGINE_CLASS(HeadBoss)
};
class AlienBoss : public AI::FinalBosses::AlienBoss::AlienBossTransitions<AttackA, AttackB, AttackC> {
  ENGINE_CLASS(AlienBoss)
};

using Families = BossTest;

// Starts in the initial state when the fight begins, then follows the family's rule.
template <class T>
T* FightingBoss(BossWorld& w, GameObject* go) {
  // The fight opens only after the title card has run, hence the wait. EXPECT is used because
  // ASSERT cannot appear in a function that returns a value; after a timeout the boss is still
  // handed back.
  auto* boss = w.Boss<T>(go);
  EXPECT_TRUE(w.StepUntil([&] { return boss->Phase() == FinalBossPhase::Fighting; }));
  return boss;
}

// Finishes the running state `n` times and lists the states that ran.
std::vector<std::string> Finish(BossWorld& w, FinalBossBehaviour* boss, int n) {
  // The list opens with the state already running, so n finishes give n + 1 names.
  std::vector<std::string> ran{boss->currentState->ClassName()};
  for (int i = 0; i < n; ++i) {
    // This only reports the end; the next state is chosen in the boss's following update, so a
    // step is needed before reading it.
    boss->StateFinished();
    w.rt.StepFixed();
    ran.push_back(boss->currentState->ClassName());
  }
  return ran;
}

TEST_F(Families, TheConfigurableBossWalksItsStatesOrDrawsThem) {
  GameObject* go = Body();
  go->AddComponent<AttackA>();
  // The walk starts at this state and not at the first component, then goes on in the order of
  // adding and wraps round: B, C, A, B.
  go->AddComponent<AttackB>()->initialState = true;
  go->AddComponent<AttackC>();
  auto* boss = FightingBoss<FinalBossController>(*this, go);
  EXPECT_EQ(Finish(*this, boss, 4), (std::vector<std::string>{"AttackB", "AttackC", "AttackA", "AttackB", "AttackC"}));

  boss->randomExecutionUpdate = true;
  // The mode is switched in mid-fight. The first entry is the state left over from the walk, and
  // it too must not be repeated by the first draw.
  const std::vector<std::string> drawn = Finish(*this, boss, 40);
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << "at " << i;
}

template <class T>
void ExpectRandomFamily(BossWorld& w, const char* name) {
  SCOPED_TRACE(name);
  GameObject* go = w.Body(name);
  go->AddComponent<AttackA>();
  go->AddComponent<AttackB>();
  go->AddComponent<AttackC>()->initialState = true;
  auto* boss = FightingBoss<T>(w, go);
  const std::vector<std::string> ran = Finish(w, boss, 30);
  EXPECT_EQ(ran.front(), "AttackC");
  std::map<std::string, int> seen;
  // Counting starts after the opening state, which was set and not drawn. All three attacks must
  // then turn up within the 30 draws.
  for (size_t i = 1; i < ran.size(); ++i) {
    EXPECT_NE(ran[i], ran[i - 1]);
    ++seen[ran[i]];
  }
  EXPECT_EQ(seen.size(), 3u);
  // The families share one world, so each boss is removed before the next is built.
  w.rt.Destroy(go);
}

TEST_F(Families, RandomFamiliesOpenWithTheirInitialStateAndNeverRepeatOne) {
  namespace FB = AI::FinalBosses;
  ExpectRandomFamily<FB::GhostWarriorBoss::GhostWarriorBossController>(*this, "GhostWarrior");
  ExpectRandomFamily<FB::HeavyArmorBoss::HeavyArmorBossController>(*this, "HeavyArmor");
  ExpectRandomFamily<FB::IceWomanBoss::IceWomanBossController>(*this, "IceWoman");
  ExpectRandomFamily<FB::MartialBoss::MartialBossController>(*this, "Martial");
  ExpectRandomFamily<FB::MecaSpiderBoss::MecaSpiderBossController>(*this, "MecaSpider");
  ExpectRandomFamily<FB::MecaSpiderBoss::AbominationBossController>(*this, "Abomination");
  ExpectRandomFamily<FB::RinoBoss::RinoBossController>(*this, "Rino");
}

TEST_F(Families, TheVampireLordNeverDrawsTheStateThatJustFinished) {
  GameObject* go = Body();
  go->AddComponent<AttackA>()->initialState = true;
  go->AddComponent<AttackB>();
  auto* boss = FightingBoss<AI::FinalBosses::DraculaBoss::DraculaController>(*this, go);
  // With two states and the finished one ruled out, only one choice is ever left, so the order is
  // the same for every seed.
  EXPECT_EQ(Finish(*this, boss, 5), (std::vector<std::string>{"AttackA", "AttackB", "AttackA", "AttackB", "AttackA", "AttackB"}));
  After(1);
  EXPECT_EQ(boss->currentState->ClassName(), std::string("AttackB")) << "nothing changes until the state finishes";
}

// How often each state follows the finished one, over many draws of the seeded generator.
template <class Boss, class Finished>
std::map<std::string, double> Odds(Boss* boss, int trials) {
  std::map<std::string, int> counts;
  for (int i = 0; i < trials; ++i) {
    // Forcing the same state before each draw makes every trial sample the same row of the table,
    // whatever the last draw chose.
    boss->ForceExecutionState(boss->gameObject()->template GetComponent<Finished>());
    boss->StateFinished();
    // Called directly instead of stepping the world, so thousands of draws pass without game time
    // moving on.
    boss->OnFinalBossUpdate();
    ++counts[boss->currentState->ClassName()];
    EXPECT_FALSE(boss->stateFinished) << "exactly one rule fires";
  }
  std::map<std::string, double> odds;
  for (auto& [name, n] : counts) odds[name] = static_cast<double>(n) / trials;
  return odds;
}

void ExpectOdds(const std::map<std::string, double>& got, const std::map<std::string, double>& want) {
  for (auto& [name, p] : want) {
    const auto at = got.find(name);
    // A wanted state that was never drawn has no entry and counts as 0. With 4000 trials the
    // standard error is at most about 0.008, so a margin of 0.03 leaves nearly four of them.
    EXPECT_NEAR(at == got.end() ? 0 : at->second, p, 0.03) << name;
  }
  // A state outside the table fails here however rarely it was drawn, even below the margin used
  // above.
  for (auto& [name, p] : got) EXPECT_TRUE(want.count(name)) << name << " drawn " << p;
}

template <class Boss>
Boss* TableBoss(BossWorld& w) {
  GameObject* go = w.Body();
  go->AddComponent<AttackA>()->initialState = true;
  go->AddComponent<AttackB>();
  go->AddComponent<AttackC>();
  return FightingBoss<Boss>(w, go);
}

// A = fire rain, B = fire chaser, C = spiral bullets.
TEST_F(Families, TheHeadBossFollowsItsTransitionTable) {
  auto* boss = TableBoss<HeadBoss>(*this);
  constexpr int kTrials = 4000;
  ExpectOdds(Odds<HeadBoss, AttackA>(boss, kTrials), {{"AttackB", 0.25}, {"AttackA", 0.75}});
  // The only row with all three outcomes. The shares fit a 0.4 chance of C, with the remaining 0.6
  // split 40 to 60: 0.6 x 0.4 = 0.24 and 0.6 x 0.6 = 0.36.
  ExpectOdds(Odds<HeadBoss, AttackB>(boss, kTrials), {{"AttackC", 0.4}, {"AttackB", 0.24}, {"AttackA", 0.36}});
  ExpectOdds(Odds<HeadBoss, AttackC>(boss, kTrials), {{"AttackB", 0.25}, {"AttackA", 0.75}});
}

// A = throw spikes, B = fire wave, C = circular bullet rain.
TEST_F(Families, TheAlienBossFollowsItsTransitionTableAndLogsWhatFinished) {
  auto* boss = TableBoss<AlienBoss>(*this);
  constexpr int kTrials = 4000;
  // Unlike the head boss, no row contains the state that has just finished, so a single repeat
  // would fail the test.
  ExpectOdds(Odds<AlienBoss, AttackA>(boss, kTrials), {{"AttackB", 0.25}, {"AttackC", 0.75}});
  ExpectOdds(Odds<AlienBoss, AttackB>(boss, kTrials), {{"AttackA", 0.25}, {"AttackC", 0.75}});
  ExpectOdds(Odds<AlienBoss, AttackC>(boss, kTrials), {{"AttackA", 0.25}, {"AttackB", 0.75}});

  // Capture starts after the counted draws, so the line checked below comes from this one finish.
  LogCapture lines;
  boss->ForceExecutionState(boss->gameObject()->GetComponent<AttackB>());
  boss->StateFinished();
  boss->OnFinalBossUpdate();
  ASSERT_FALSE(lines.lines().empty());
  // The log names the role that the second argument plays in the family's table, not the class
  // AttackB that fills it here.
  EXPECT_NE(lines.lines().back().find("LaunchFireWaveState"), std::string::npos) << lines.lines().back();
}

}  // namespace
}  // namespace bosses_test
