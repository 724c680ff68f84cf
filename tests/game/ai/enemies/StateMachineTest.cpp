/*
 * Exercises how an enemy controller picks, starts, refuses and leaves its states. States are
 * attached to a body in the order that makes up the selection list, and the controller wakes into
 * one of them. From there a test either asks for a state directly or marks the current one
 * finished and steps a frame so that the controller chooses the next. The journal records entries
 * and exits in order, while counters on the states separate successful starts from refused ones.
 */
#include <algorithm>

#include "tests/game/ai/enemies/EnemyFixture.h"

namespace enemies_test {
namespace {

// Keeps the journal entries that end in the suffix, in order. The length check must come first,
// because the unsigned subtraction would wrap for a shorter entry. For "B:enter" and ":enter" the
// comparison starts at 7 - 6 = 1.
std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& e : j)
    if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
  return out;
}

using StateMachine = EnemyFixture;

TEST_F(StateMachine, WakesIntoTheInitialStateAndARefusedStartLeavesTheOldStateExitedButCurrent) {
  GameObject* go = Body();
  RecordingState* a = State(go, "A");
  RecordingState* b = State(go, "B");
  // The flag outranks list order: B is second, so waking gives index 1 rather than 0.
  b->initialState = true;
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  EXPECT_EQ(go->tag, "InactiveEnemy");
  EXPECT_TRUE(e->stateFinished);
  Seconds(0.05f);
  EXPECT_FALSE(e->enemyIsAwake);
  Seconds(0.1f);
  ASSERT_TRUE(e->enemyIsAwake);
  // Waking through AlwaysAwake does not make the enemy active; it was never seen.
  EXPECT_FALSE(e->enemyIsActive);
  EXPECT_EQ(go->tag, "Enemy");
  EXPECT_EQ(e->currentState.Get(), b);
  EXPECT_EQ(e->currentStateIndex, 1);
  EXPECT_TRUE(b->isCurrentState);
  EXPECT_EQ(b->executionTimes, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:enter"}));

  a->allowed = false;
  e->ExecuteState(a);
  EXPECT_EQ(a->tryExecutionTimes, 1);
  EXPECT_EQ(e->currentState.Get(), b);
  // The refusal has already cost B its own flag and an exit, yet the controller still holds B and
  // goes on updating it, once per frame.
  EXPECT_FALSE(b->isCurrentState);
  const int updates = b->updates;
  Frames(3);
  EXPECT_EQ(b->updates, updates + 3);

  // Silent refusals, and the old state is exited once more on each attempt.
  a->allowed = true;
  // This flag turns down ExecuteState without raising the try count, but lets ForceExecutionState
  // through.
  a->onlyExternExecution = true;
  e->ExecuteState(a);
  EXPECT_EQ(a->tryExecutionTimes, 1);
  EXPECT_EQ(e->currentState.Get(), b);
  e->ForceExecutionState(a);
  EXPECT_EQ(e->currentState.Get(), a);
  EXPECT_EQ(e->previousState.Get(), a);
  // An inactive state cannot be started even by force.
  b->stateInactive = true;
  e->ForceExecutionState(b);
  EXPECT_EQ(e->currentState.Get(), a);
  // B is exited three times: for the two refused starts of A and for the forced one that succeeds.
  // The final A:exit comes from the refused start of B.
  EXPECT_EQ(journal, (std::vector<std::string>{"B:enter", "B:exit", "B:exit", "B:exit", "A:enter", "A:exit"}));
  EXPECT_EQ(e->GetCurrentStateName(), "RecordingState");
}

TEST_F(StateMachine, SequentialSelectionWalksTheListAndARefusalCostsOneFrame) {
  GameObject* go = Body();
  RecordingState* a = State(go, "A");
  RecordingState* b = State(go, "B");
  RecordingState* c = State(go, "C");
  a->initialState = true;
  auto* e = Enemy(go);
  e->OnVisible();
  Seconds(0.2f);
  ASSERT_EQ(e->currentState.Get(), a);
  // Four finishes from A give B, C, then A again as the index wraps, then B.
  for (int i = 0; i < 4; ++i) {
    e->StateFinished();
    Frames(1);
  }
  EXPECT_EQ(Only(journal, ":enter"), (std::vector<std::string>{"A:enter", "B:enter", "C:enter", "A:enter", "B:enter"}));

  journal.clear();
  c->allowed = false;
  e->StateFinished();
  Frames(1);
  // C already ran once in the walk above, so the count of 1 shows just the refused attempt.
  EXPECT_EQ(c->tryExecutionTimes, 1);
  // The finished flag stays up after a refusal, which is why the next frame tries the following
  // entry, A, without another StateFinished.
  EXPECT_TRUE(e->stateFinished);
  EXPECT_EQ(e->currentState.Get(), b);
  Frames(1);
  EXPECT_EQ(e->currentState.Get(), a);
  EXPECT_EQ(Only(journal, ":enter"), (std::vector<std::string>{"A:enter"}));
  EXPECT_NE(e->debugLog.find("currentStateIndex EXECUTE 0"), std::string::npos);

  // Without a finish the running state stays for ever.
  Seconds(2);
  EXPECT_EQ(e->currentState.Get(), a);
  // A ran on waking, after the wrap, and after C refused.
  EXPECT_EQ(a->executionTimes, 3);
  (void)b;
}

TEST_F(StateMachine, RandomSelectionAvoidsRepeatsAndTheCurrentState) {
  {
    GameObject* go = Body("Single");
    RecordingState* only = State(go, "S");
    auto* e = Enemy(go, [](EnemyController& c) {
      c.randomExecutionAwake = true;
      c.randomExecutionUpdate = true;
    });
    e->OnVisible();
    Seconds(0.2f);
    ASSERT_EQ(e->currentState.Get(), only);
    // The only state is also the current one, which random selection skips, so twenty finishes
    // start nothing.
    for (int i = 0; i < 20; ++i) {
      e->StateFinished();
      Frames(1);
    }
    EXPECT_EQ(only->executionTimes, 1);
  }
  GameObject* go = Body("Three");
  std::vector<RecordingState*> states{State(go, "A"), State(go, "B"), State(go, "C")};
  auto* e = Enemy(go, [](EnemyController& c) {
    c.randomExecutionAwake = true;
    c.randomExecutionUpdate = true;
  });
  e->OnVisible();
  Seconds(0.2f);
  EnemyState* last = e->currentState.Get();
  ASSERT_NE(last, nullptr);
  int changes = 0;
  for (int i = 0; i < 40; ++i) {
    e->StateFinished();
    Frames(1);
    EXPECT_NE(e->currentState.Get(), last);
    changes += e->currentState.Get() != last;
    last = e->currentState.Get();
  }
  EXPECT_EQ(changes, 40);
  // With the waking there are 41 starts, about 13 per state on average, so more than 5 each leaves
  // wide room for chance.
  for (RecordingState* s : states) EXPECT_GT(s->executionTimes, 5) << s->label;

  for (int i = 0; i < 30; ++i) {
    EnemyState* before = e->currentState.Get();
    // Called directly, the draw takes effect at once, with no finish and no frame in between.
    e->ExecuteRandomStateExecptCurrent();
    EXPECT_NE(e->currentState.Get(), before);
  }
}

TEST_F(StateMachine, ExitTimesFinishWithinTheirRangeAndRestBlocksOnlyOrdinaryStarts) {
  struct Case {
    // The exit time and its upper limit, then the bounds expected for the time taken. A limit of
    // -1 or 0 means no range: the state ends at its exit time exactly.
    float exit, exitMax, lo, hi;
  };
  for (const Case& k : {Case{1, -1, 1, 1}, Case{1, 3, 1, 3}, Case{0.5f, 0, 0.5f, 0.5f}}) {
    GameObject* go = Body();
    RecordingState* s = State(go, "T");
    RecordingState* other = State(go, "O");
    // O cannot start, so T is the state that runs.
    other->stateInactive = true;
    s->stateExitTime = k.exit;
    s->stateExitTimeMax = k.exitMax;
    auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
    Seconds(0.1f);
    Frames(1);
    ASSERT_EQ(e->currentState.Get(), s);
    // The loop below gives up after 5 s. That is beyond the largest bound of 3.04, so a state that
    // never finishes fails the check instead of hanging the test.
    const double entered = rt.time.time;
    while (!e->stateFinished && rt.time.time - entered < 5) rt.StepFixed();
    const double took = rt.time.time - entered;
    EXPECT_GE(took, k.lo - 0.04) << k.exit << " " << k.exitMax;
    EXPECT_LE(took, k.hi + 0.04) << k.exit << " " << k.exitMax;
    EXPECT_NE(e->debugLog.find("StateFinished"), std::string::npos);
    rt.Destroy(go);
    Frames(1);
  }

  GameObject* go = Body();
  RecordingState* a = State(go, "A");
  RecordingState* b = State(go, "B");
  a->stateRestoreTime = 2;
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  Seconds(0.2f);
  ASSERT_EQ(e->currentState.Get(), a);
  e->ExecuteState(b);
  EXPECT_TRUE(a->isBeingRestoring);
  // At 1.9 s of a 2 s rest A is refused without the attempt being counted; 0.15 s more ends the
  // rest.
  Seconds(1.9f);
  e->ExecuteState(a);
  EXPECT_EQ(e->currentState.Get(), b);
  EXPECT_EQ(a->tryExecutionTimes, 0);
  Seconds(0.15f);
  EXPECT_FALSE(a->isBeingRestoring);
  e->ExecuteState(a);
  EXPECT_EQ(e->currentState.Get(), a);

  e->ExecuteState(b);
  ASSERT_TRUE(a->isBeingRestoring);
  // A forced start ignores the rest that has just begun.
  e->ForceExecutionState(a);
  EXPECT_EQ(e->currentState.Get(), a);
}

TEST_F(StateMachine, EntryDelayAndRunOnceAndTriggers) {
  GameObject* go = Body();
  RecordingState* a = State(go, "A");
  RecordingState* once = State(go, "Once");
  RecordingState* trig = State(go, "Trig");
  a->initialState = true;
  a->stateExecuteDelay = 0.5f;
  once->canBeExecutedOnce = true;
  trig->onlyExternExecution = true;
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  Seconds(0.15f);
  EXPECT_EQ(e->currentState.Get(), a);
  // A is current from the moment of waking, but its entry waits for the 0.5 s delay.
  EXPECT_TRUE(journal.empty());
  Seconds(0.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:enter"}));

  e->ExecuteState(once);
  // Going back to A in between makes the second request for Once a real restart, which is refused
  // because it has already run.
  e->ExecuteState(a);
  e->ExecuteState(once);
  EXPECT_EQ(once->executionTimes, 1);
  EXPECT_EQ(once->tryExecutionTimes, 1);

  // A raised trigger starts the state on the next frame, although it is closed to ordinary starts
  // and A has not finished.
  trig->trigger = true;
  Frames(1);
  EXPECT_EQ(e->currentState.Get(), trig);
  EXPECT_EQ(trig->executionTimes, 1);
}

TEST_F(StateMachine, GameOverPutsTheEnemyInIdleOnceAndStopsUpdatingItsStates) {
  GameObject* go = Body();
  RecordingState* a = State(go, "A");
  auto* idle = go->AddComponent<AI::States::EnemyIdleState>();
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  Seconds(0.2f);
  ASSERT_EQ(e->currentState.Get(), a);
  gm->gameState = GameState::GameOver;
  Frames(1);
  EXPECT_EQ(e->currentState.Get(), idle);
  EXPECT_TRUE(e->inIdle);
  // Exited by the idle switch and once more by the ordinary start.
  EXPECT_EQ(journal, (std::vector<std::string>{"A:enter", "A:exit", "A:exit"}));
  EXPECT_NE(e->debugLog.find("   inIdle = true"), std::string::npos);
  // Taken after A's exit, so any later change would mean that A is still being updated during game
  // over.
  const int updates = a->updates;
  Frames(5);
  // Further frames in game over do not start idle again.
  EXPECT_EQ(idle->executionTimes, 1);
  EXPECT_EQ(a->updates, updates);
  gm->gameState = GameState::InGame;
  Frames(1);
  EXPECT_FALSE(e->inIdle);
}

TEST_F(StateMachine, AStatelessEnemyAndAMissingStateTypeAreNotCrashes) {
  GameObject* go = Body();
  auto* e = Enemy(go, [](EnemyController& c) { c.enemyAwakeMode = EnemyAwakeMode::AlwaysAwake; });
  LogCapture log;
  Seconds(0.5f);
  // With no states attached these calls have nothing to choose; the test is that they return.
  e->ExecuteNextState();
  e->ExecuteRandomState();
  e->ExecuteRandomStateExecptCurrent();
  e->TryToPutInIdle();
  e->ForceExecuteState<AI::States::EnemyHurtState>();
  EXPECT_TRUE(log.Contains("COMPONENT EnemyHurtState IS NOT ATTACHED TO Enemy"));
  EXPECT_EQ(e->GetCurrentStateName(), "No State");
}

TEST_F(StateMachine, DebugEntryFormat) {
  GameObject* go = Body();
  State(go, "A");
  auto* e = Enemy(go);
  e->AppendLog("hello", "Member", "C:\\src\\Scripts\\EnemyBehaviour.cs", 42);
  // The path is cut after its last backslash. The second path has forward slashes only and is kept
  // whole.
  EXPECT_EQ(e->debugLog, "[Member, linea: 42, EnemyBehaviour.cs]\nhello\n\n");
  e->AppendLog("x", "F", "Scripts/AI/Commons/Enemies/EnemyState", 7);
  // The log now equals the second entry alone; the first is no longer in it.
  EXPECT_EQ(e->debugLog, "[F, linea: 7, Scripts/AI/Commons/Enemies/EnemyState]\nx\n\n");
  e->ClearLog();
  EXPECT_TRUE(e->debugLog.empty());
}

}  // namespace
}  // namespace enemies_test
