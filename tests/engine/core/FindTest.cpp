// Scene-wide finds, broadcasts over a snapshot and the singleton accessor's variations.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"

using namespace engine;

namespace {

// Checks lookup by type over a Runtime's active objects, broadcasts to components that implement
// an interface, and the lazily created singletons returned by SingletonAccess. The FindTest cases
// build small Runtimes by hand and compare results in creation order; Listener counts its calls
// and can run a callback that changes the world in the middle of a broadcast. The accessor cases
// use three components with different options to see when an instance is created, reused or remade
// across scene loads. Their caches are static Refs, so they belong to the component type and not
// to a Runtime.
struct IListener {
  virtual ~IListener() = default;
  virtual void OnPing() = 0;
};

struct Base : Component {
  ENGINE_CLASS(Base)
};
struct Derived : Base {
  ENGINE_CLASS(Derived)
};
struct Listener : Component, IListener {
  ENGINE_CLASS(Listener)
  int pings = 0;
  // Called after the ping is counted, so a callback may switch off or destroy objects
  // mid-broadcast. It may be empty, and calling an empty std::function would throw, hence the test
  // before the call.
  std::function<void(Listener&)> onPing;
  void OnPing() override {
    ++pings;
    if (onPing) onPing(*this);
  }
};

TEST(FindTest, FindsByTypeSubclassAndInterfaceInCreationOrder) {
  Runtime rt;
  auto* a = rt.CreateObject("a")->AddComponent<Base>();
  auto* b = rt.CreateObject("b")->AddComponent<Derived>();
  auto* off = rt.CreateObject("off");
  off->AddComponent<Base>();
  off->SetActive(false);
  auto* l = rt.CreateObject("l")->AddComponent<Listener>();
  // The Derived component counts as a Base, while the one on `off` is missing because its object
  // is inactive.
  EXPECT_EQ(rt.FindObjectsOfType<Base>(), (std::vector<Base*>{a, b}));
  EXPECT_EQ(rt.FindObjectOfType<Derived>(), b);
  EXPECT_EQ(rt.FindObjectsOfType<IListener>(), (std::vector<IListener*>{l}));
  // Index kept current by later changes.
  auto* c = rt.CreateObject("c")->AddComponent<Base>();
  off->SetActive(true);
  auto found = rt.FindObjectsOfType<Base>();
  ASSERT_EQ(found.size(), 4u);
  // Objects were created in the order a, b, off, c, so `off` takes index 2 although it was
  // activated after c was made.
  EXPECT_EQ(found[2], off->GetComponent<Base>()) << "creation order, not activation order";
  EXPECT_EQ(found[3], c);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(rt.FindObjectOfType<Base>(), b);
  // No frame is stepped before the next find, so a destroyed component must drop out of the
  // results at once.
  rt.Destroy(b);
  EXPECT_EQ(rt.FindObjectOfType<Derived>(), nullptr);
}

// Finds remember each type's index entry; a runtime made after another (at the same address,
// perhaps) or beside it must still search its own objects.
TEST(FindTest, EachRuntimeFindsItsOwnObjects) {
  {
    // The inner scope ends this runtime before `second` is constructed, which is what makes reuse
    // of its address possible.
    Runtime first;
    first.CreateObject("a")->AddComponent<Derived>();
    EXPECT_EQ(first.FindObjectsOfType<Base>().size(), 1u);
  }
  Runtime second;
  EXPECT_EQ(second.FindObjectOfType<Base>(), nullptr);
  auto* mine = second.CreateObject("b")->AddComponent<Base>();
  EXPECT_EQ(second.FindObjectOfType<Base>(), mine);
  {
    Runtime beside;
    // Null although `second` already holds a Base, so an index entry remembered from that runtime
    // must not answer here.
    EXPECT_EQ(beside.FindObjectOfType<Base>(), nullptr);
    auto* theirs = beside.CreateObject("c")->AddComponent<Base>();
    EXPECT_EQ(second.FindObjectOfType<Base>(), mine);
    EXPECT_EQ(beside.FindObjectsOfType<Base>(), std::vector<Base*>{theirs});
    EXPECT_EQ(second.FindObjectsOfType<Base>(), std::vector<Base*>{mine});
  }
  // Asked again once `beside` is gone, so nothing remembered from the dead runtime may be used.
  EXPECT_EQ(second.FindObjectOfType<Base>(), mine);
}

TEST(FindTest, BroadcastRunsOverASnapshot) {
  Runtime rt;
  auto* l1 = rt.CreateObject("l1")->AddComponent<Listener>();
  auto* l2 = rt.CreateObject("l2")->AddComponent<Listener>();
  auto* l3 = rt.CreateObject("l3")->AddComponent<Listener>();
  Listener* made = nullptr;
  l1->onPing = [&](Listener&) {
    l2->gameObject()->SetActive(false);           // skipped: no longer active
    made = rt.CreateObject("new")->AddComponent<Listener>();  // not in the snapshot
  };
  // l1 runs first and changes the world: l2 is still in the snapshot but inactive, so it stays at
  // 0, l3 gets its ping, and the new listener waits for the next broadcast.
  rt.Broadcast<IListener>([](IListener& i) { i.OnPing(); });
  EXPECT_EQ(l1->pings, 1);
  EXPECT_EQ(l2->pings, 0);
  EXPECT_EQ(l3->pings, 1);
  EXPECT_EQ(made->pings, 0);
  l3->onPing = [&](Listener&) { rt.Destroy(l1->gameObject()); };
  // Cleared so that the second broadcast does not create yet another listener.
  l1->onPing = nullptr;
  rt.Broadcast<IListener>([](IListener& i) { i.OnPing(); });
  EXPECT_EQ(l1->pings, 2) << "l1 ran before l3 destroyed it";
}

// ---- accessor variations -----------------------------------------------------------------

struct Manager : Component {
  ENGINE_CLASS(Manager)
  static int created;
  static Ref<Manager> seenInAwake;
  // Counts every construction, so a duplicate shows up even if the accessor never returns it.
  Manager() { ++created; }
  void Awake() override { seenInAwake = instance(); }  // re-entrant read of its own accessor
  // Awake calls this while the first call is still creating the component, so the accessor has to
  // recognise that instance or it would start another.
  static Manager* instance() {
    static Ref<Manager> cache;
    return SingletonAccess(cache, {.searchEveryAccess = false, .templatePath = "Test/Manager", .surviveLoads = true});
  }
};
int Manager::created = 0;
Ref<Manager> Manager::seenInAwake;

struct LevelThing : Component {
  ENGINE_CLASS(LevelThing)
  static Ref<LevelThing> cache;
  // Searches on each access instead of relying on the cache alone, and leaves the instance in the
  // active scene, where a load destroys it.
  static LevelThing* instance() {
    return SingletonAccess(cache, {.searchEveryAccess = true, .templatePath = "Test/LevelThing", .surviveLoads = false});
  }
};
Ref<LevelThing> LevelThing::cache;

struct Plain : Component {
  ENGINE_CLASS(Plain)
  static Plain* instance() {
    static Ref<Plain> cache;
    // With no template path, the instance is a bare object with this name and a Plain component
    // added to it.
    return SingletonAccess(cache, {.surviveLoads = true, .createEmptyNamed = "PlainManager"});
  }
};

// Template files can name only registered component types; Plain is absent because no template is
// used to make it.
ENGINE_REGISTER_COMPONENT(Manager, "Test.Manager")
ENGINE_REGISTER_COMPONENT(LevelThing, "Test.LevelThing")

struct AccessorTest : ::testing::Test {
  Runtime rt;
  AccessorTest() {
    rt.fixedStepMode = true;
    Content::SetRoot(std::string(GAME_TEST_FIXTURES) + "/core/content");
    Content::Install(rt);
  }
  ~AccessorTest() override { Content::SetRoot(GAME_CONTENT_DIR); }
};

TEST_F(AccessorTest, CreatesFromTheTemplateOnceAndReadsItselfDuringAwake) {
  // The counter is static, so it is zeroed to measure this test's accesses alone.
  Manager::created = 0;
  Manager* m = Manager::instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Manager::created, 1);
  EXPECT_EQ(Manager::seenInAwake.Get(), m) << "Awake got the component being created, not a second one";
  EXPECT_EQ(Manager::instance(), m);
  // surviveLoads shows in the owning scene: the object lives in the persistent one and not in the
  // active one.
  EXPECT_EQ(m->gameObject()->scene(), rt.dontDestroyOnLoadScene());
  EXPECT_EQ(m->gameObject()->name, "Manager");
}

TEST_F(AccessorTest, EveryAccessSearchNotSurvivingALoadIsRemadeInTheNextScene) {
  LevelThing* first = LevelThing::instance();
  ASSERT_NE(first, nullptr);
  // Taken before the load, because the Ref can report the object's death while the raw pointer
  // cannot.
  Ref<LevelThing> firstRef = first;
  EXPECT_EQ(first->gameObject()->scene(), rt.activeScene());
  // A second one placed by hand earlier in creation order would win on the next access.
  ASSERT_TRUE(rt.LoadScene("Empty"));
  EXPECT_FALSE(firstRef) << "died with its scene";
  LevelThing* second = LevelThing::instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The accessor must have made one replacement, with no leftover from the previous scene still
  // found.
  EXPECT_EQ(rt.FindObjectsOfType<LevelThing>().size(), 1u);
}

TEST_F(AccessorTest, WithoutTemplateMakesANamedEmptyObject) {
  Plain* p = Plain::instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject()->name, "PlainManager");
  EXPECT_EQ(Plain::instance(), p);
  ASSERT_TRUE(rt.LoadScene("Empty"));
  EXPECT_EQ(Plain::instance(), p) << "survives the load";
}

}  // namespace
