// Frame order, lifecycle hooks, deferred destroy and weak references.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Checks when the runtime calls component hooks and system stages. Recorder, RoutineRecorder and
// TraceSystem append strings to one trace vector through the global g_trace, and the tests compare
// that vector after single fixed steps. The fixture owns both the vector and the runtime, and
// tests clear the trace between phases so that each comparison covers just the calls since then.
// Weak references are used to tell whether an object still exists after a step.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

class Recorder : public Component {
  ENGINE_CLASS(Recorder)
 public:
  std::string id = "r";
  void Awake() override { Trace(id + ".Awake"); }
  void OnEnable() override { Trace(id + ".OnEnable"); }
  void Start() override { Trace(id + ".Start"); }
  void FixedUpdate() override { Trace(id + ".FixedUpdate"); }
  void Update() override { Trace(id + ".Update"); }
  void LateUpdate() override { Trace(id + ".LateUpdate"); }
  void OnDisable() override { Trace(id + ".OnDisable"); }
  void OnDestroy() override { Trace(id + ".OnDestroy"); }
};

class RoutineRecorder : public Component {
 public:
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      Trace("routine");
    }
  }
};

class TraceSystem : public System {
 public:
  void BeginFrame() override { Trace("input"); }
  void PhysicsStep(float) override { Trace("physics"); }
  void AfterPhysicsStep() override { Trace("contacts"); }
  void AfterUpdate() override { Trace("afterUpdate"); }
  void UpdateVisibility() override { Trace("visibility"); }
  void Render() override { Trace("render"); }
};

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> trace;
  Runtime rt;
  LifecycleTest() {
    g_trace = &trace;
    rt.fixedStepMode = true;
  }
  // This body runs before the members are destroyed, so hooks called while rt is torn down find a
  // null pointer and record nothing.
  ~LifecycleTest() override { g_trace = nullptr; }
};

TEST_F(LifecycleTest, FrameRunsInTheDocumentedOrder) {
  TraceSystem sys;
  rt.AddSystem(&sys);
  auto* go = rt.CreateObject("a");
  go->AddComponent<Recorder>();
  auto* rr = go->AddComponent<RoutineRecorder>();
  // Starting the routine runs Loop at once as far as its first co_await, which comes before its
  // Trace call, so nothing is recorded yet.
  rr->StartRoutine(rr->Loop());
  rt.StepFixed();  // first frame: the routine's first NextFrame is not due yet
  trace.clear();
  rt.StepFixed();
  std::vector<std::string> expected = {"input",  "r.FixedUpdate", "physics",     "contacts",   "r.Update",
                                       "routine", "r.LateUpdate", "afterUpdate", "visibility", "render"};
  EXPECT_EQ(trace, expected);
  // sys is a local of the test body and dies before the fixture's rt, so it has to be taken out of
  // the runtime first.
  rt.RemoveSystem(&sys);
}

TEST_F(LifecycleTest, HooksRunInsideCreationAndStartBeforeFirstUpdate) {
  auto* go = rt.CreateObject("a");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  trace.clear();
  rt.StepFixed();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "r.Start");
  EXPECT_EQ(trace[1], "r.FixedUpdate");
  trace.clear();
  r->SetEnabled(false);
  rt.StepFixed();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  auto* parent = rt.CreateObject("p");
  parent->SetActive(false);
  auto* child = rt.CreateObject("c", &parent->transform());
  // The id is set after AddComponent returns. Seeing "c.Awake" later rather than "r.Awake"
  // confirms that Awake did not run inside AddComponent.
  child->AddComponent<Recorder>()->id = "c";
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  trace.clear();
  parent->SetActive(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesGoEmpty) {
  auto* go = rt.CreateObject("a");
  Ref<GameObject> ref = go;
  Ref<Recorder> cref = go->AddComponent<Recorder>();
  trace.clear();
  rt.Destroy(go);
  rt.Destroy(go);  // twice is harmless
  // Destroy marks the object but leaves it alive until the frame runs, so the reference still
  // holds here and go may still be used.
  EXPECT_TRUE(ref);
  EXPECT_TRUE(go->isPendingDestroy());
  EXPECT_EQ(rt.FindObjectOfType<Recorder>(), nullptr) << "an object being destroyed is not found";
  rt.StepFixed();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(ref.Get(), nullptr);
  // Counts one hook instead of comparing the whole trace, because the step may record other hooks
  // too. Two Destroy calls must still give one OnDestroy.
  int destroyed = static_cast<int>(std::count(trace.begin(), trace.end(), "r.OnDestroy"));
  EXPECT_EQ(destroyed, 1);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
  auto* go = rt.CreateObject("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  rt.Destroy(go);
  rt.StepFixed();
  EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  auto* go = rt.CreateObject("a");
  Ref<GameObject> ref = go;
  // Half a second is 30 steps of 1/60 s: after 29 steps about 0.483 s have passed and the object
  // lives, and the 30th step removes it.
  rt.Destroy(go, 0.5f);
  for (int i = 0; i < 29; ++i) rt.StepFixed();
  EXPECT_TRUE(ref);
  rt.StepFixed();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
  auto* p = rt.CreateObject("p");
  auto* c = rt.CreateObject("c", &p->transform());
  Ref<GameObject> cref = c;
  rt.Destroy(p);
  rt.StepFixed();
  EXPECT_FALSE(cref);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (!done) {
        done = true;
        // Awake and OnEnable run inside this call. The done flag keeps later frames from adding
        // further Recorders.
        gameObject()->AddComponent<Recorder>();
      }
    }
  };
  rt.CreateObject("s")->AddComponent<Spawner>();
  rt.StepFixed();
  // The frame that added the Recorder gives it neither Start nor LateUpdate, although LateUpdate
  // comes after Update in the frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  trace.clear();
  rt.StepFixed();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "r.Start");
}

TEST_F(LifecycleTest, ClassNamesAreStable) {
  auto* r = rt.CreateObject("a")->AddComponent<Recorder>();
  EXPECT_STREQ(r->ClassName(), "Recorder");
}

}  // namespace
