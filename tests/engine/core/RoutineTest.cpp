// Routine timing at a fixed step of 1/60 s.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Checks when routines start, resume and end, counted in frames. Host supplies the routine bodies
// and logs each point reached together with the frame number, so one string comparison checks both
// order and timing. The fixture puts a Host on an object and steps the runtime with Frames.
// StartRoutine runs a body at once up to its first unfinished wait, which is why entries appear
// before a frame has been stepped.
struct Host : Component {
  std::vector<std::string> log;
  uint64_t Frame() const { return Runtime::Current().time.frameCount; }
  void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(Frame())); }

  Routine Timed() {
    Mark("start");
    co_await WaitForSeconds(1.0f);
    Mark("after1s");
    co_await NextFrame();
    Mark("next");
  }
  Routine Child() {
    Mark("child");
    co_await WaitForSeconds(0.5f);
    Mark("childDone");
  }
  Routine Parent() {
    Mark("parent");
    co_await Child();
    Mark("parentDone");
  }
  Routine Instant() {
    Mark("instant");
    co_return;
  }
  Routine ParentOfInstant() {
    co_await Instant();
    Mark("carriedOn");
    co_await NextFrame();
  }
  // Has to be assigned before WaitOther is started, since the routine reads it as soon as it
  // begins.
  RoutineHandle other;
  Routine WaitOther() {
    co_await other;
    Mark("otherEnded");
  }
  Routine StopsItself() {
    Mark("a");
    StopAllRoutines();
    Mark("b");  // the current step finishes
    co_await NextFrame();
    Mark("never");
  }
  Routine Forever() {
    for (;;) {
      co_await WaitForSeconds(0.1f);
      Mark("tick");
    }
  }
};

struct RoutineTest : ::testing::Test {
  Runtime rt;
  Host* host;
  RoutineTest() {
    rt.fixedStepMode = true;
    host = rt.CreateObject("host")->AddComponent<Host>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }
};

TEST_F(RoutineTest, StartsAtOnceAndWaitsGameTime) {
  rt.StepFixed();  // frame 1
  host->StartRoutine(host->Timed());
  EXPECT_EQ(host->log, (std::vector<std::string>{"start@1"}));
  // The wait began in frame 1, so these steps end at frame 60 with 59/60 s elapsed, one step
  // short.
  Frames(59);
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1);  // frame 61: one second after frame 1
  EXPECT_EQ(host->log.back(), "after1s@61");
  Frames(1);
  EXPECT_EQ(host->log.back(), "next@62");
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
  // At half speed a frame adds 1/120 s of game time, so the 1 s wait begun at frame 0 ends at
  // frame 120.
  rt.time.timeScale = 0.5f;
  host->StartRoutine(host->Timed());
  Frames(119);
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->log.back(), "after1s@120");
}

TEST_F(RoutineTest, NestedRoutinesResumeTheParentWhenTheChildEnds) {
  host->StartRoutine(host->Parent());
  EXPECT_EQ(host->log, (std::vector<std::string>{"parent@0", "child@0"}));
  Frames(30);
  // The parent goes on in the same frame in which its child ends: both entries carry frame 30,
  // which is 0.5 s at 60 steps a second.
  EXPECT_EQ(host->log, (std::vector<std::string>{"parent@0", "child@0", "childDone@30", "parentDone@30"}));
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, AChildThatEndsAtOnceDoesNotSuspendTheParent) {
  host->StartRoutine(host->ParentOfInstant());
  EXPECT_EQ(host->log, (std::vector<std::string>{"instant@0", "carriedOn@0"}));
}

TEST_F(RoutineTest, WaitsForARoutineOfAnotherComponent) {
  auto* other = rt.CreateObject("other")->AddComponent<Host>();
  host->other = other->StartRoutine(other->Child());
  host->StartRoutine(host->WaitOther());
  Frames(30);
  EXPECT_EQ(host->log, (std::vector<std::string>{"otherEnded@30"}));
}

TEST_F(RoutineTest, WaitingOnAStoppedRoutineResumes) {
  auto* other = rt.CreateObject("other")->AddComponent<Host>();
  host->other = other->StartRoutine(other->Forever());
  host->StartRoutine(host->WaitOther());
  Frames(3);
  // Stopping happens between frames 3 and 4. The waiter is not resumed inside this call, or its
  // entry would be stamped 3 instead of 4.
  other->StopAllRoutines();
  EXPECT_FALSE(host->other.IsRunning());
  Frames(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"otherEnded@4"}));
}

TEST_F(RoutineTest, StopAllEndsEveryRoutine) {
  host->StartRoutine(host->Forever());
  host->StartRoutine(host->Timed());
  // At frame 12 Timed is still inside its 1 s wait. The 120 frames after the stop run well past
  // that, so an unchanged log shows that pending waits were dropped too.
  Frames(12);
  host->StopAllRoutines();
  auto before = host->log;
  Frames(120);
  EXPECT_EQ(host->log, before);
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingFromInsideFinishesTheStepAndNeverResumes) {
  host->StartRoutine(host->StopsItself());
  Frames(5);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a@0", "b@0"}));
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, EndsWhenTheObjectIsDeactivatedOrDestroyed) {
  auto h = host->StartRoutine(host->Forever());
  // Six steps make 0.1 s, enough for one tick.
  Frames(6);
  size_t ticks = host->log.size();
  EXPECT_EQ(ticks, 1u);
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  host->gameObject()->SetActive(true);
  Frames(30);
  EXPECT_EQ(host->log.size(), ticks) << "deactivation ends routines for good";

  auto* other = rt.CreateObject("other")->AddComponent<Host>();
  auto h2 = other->StartRoutine(other->Forever());
  rt.Destroy(other->gameObject());
  Frames(1);
  EXPECT_FALSE(h2.IsRunning());
  // Runs past the 0.1 s wait that was pending when the component was destroyed. A timer still
  // holding that routine would resume it on a Host that no longer exists.
  Frames(30);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  host->gameObject()->SetActive(false);
  auto h = host->StartRoutine(host->Timed());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, ManyWaitingRoutinesSitInTheTimerQueue) {
  for (int i = 0; i < 1000; ++i) host->StartRoutine(host->Forever());
  // Each routine has already run to its first wait inside StartRoutine, so the queue is full
  // before any frame is stepped.
  EXPECT_EQ(rt.routines().PendingTimers(), 1000u);
  Frames(6);
  EXPECT_EQ(host->log.size(), 1000u);
}

}  // namespace
