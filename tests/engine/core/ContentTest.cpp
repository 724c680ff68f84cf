// Templates and Tiled scenes: building, property overrides, asynchronous loads, and errors
// that name the file, the object and the field while leaving nothing half-built behind.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include "engine/content/Content.h"
#include "engine/content/MapShape.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Runs the content loader through a Runtime against fixture files: templates built by Instantiate,
// maps loaded by LoadScene and LoadSceneAsync, and broken files that must be refused. Two
// registered components record the outcome: Probe receives field values of several kinds and
// counts its Awake calls, while ShapeProbe stores the last map shape handed to it. The ContentTest
// fixture sets the content root and installs the loader before a test body runs, because the root
// is process-wide rather than part of the Runtime. The failure tests compare object counts before
// and after, and the error table also reads the last captured log line.
enum class Kind { Walking = 0, Flying = 1 };

struct Probe : Component {
  ENGINE_CLASS(Probe)
  int health = 1;
  float speed = 0;
  std::string label;
  Kind kind = Kind::Walking;
  Ref<GameObject> target;
  Ref<GameObject> friendObject;
  Vec2 offset;
  Color tint;
  std::vector<Vec2> points;
  // Shared by all Probe instances and reset in the fixture's constructor, so a test counts only
  // the hooks it caused itself.
  static int awakes;
  void Awake() override { ++awakes; }
};
int Probe::awakes = 0;

}  // namespace

namespace {
// These are the spellings a content file may use for `kind`; a name outside the table is an error,
// as the BadEnum case shows with 'Swimming'.
ENGINE_ENUM_NAMES(Kind, {{"Walking", Kind::Walking}, {"Flying", Kind::Flying}})
}  // namespace

// The quoted names are the keys that files use and need not match the members: `friend` is a C++
// keyword, so that key maps to `friendObject`.
ENGINE_REGISTER_COMPONENT(Probe, "Test.Probe",
  r.Field("health", &Probe::health);
  r.Field("speed", &Probe::speed);
  r.Field("label", &Probe::label);
  r.Field("kind", &Probe::kind);
  r.Field("target", &Probe::target);
  r.Field("friend", &Probe::friendObject);
  r.Field("offset", &Probe::offset);
  r.Field("tint", &Probe::tint);
  r.Field("points", &Probe::points);)

namespace {

// Hears the shape of the map object that placed it; `width` shows that properties win.
struct ShapeProbe : Component, MapShapeReceiver {
  ENGINE_CLASS(ShapeProbe)
  float width = 0, height = 0;
  std::vector<Vec2> points;
  // Counts deliveries, since the other members are overwritten by each call and could not tell one
  // call from two.
  int shapes = 0;
  // Assigns `width` unconditionally, so a width set as a map property survives only if it is
  // written after this call.
  void OnMapShape(const MapShape& shape) override {
    ++shapes;
    width = shape.size.x;
    height = shape.size.y;
    points = shape.points;
  }
};

}  // namespace

// `height` is left out of the registration, so its value can come only from the shape, while
// `width` can also come from a property.
ENGINE_REGISTER_COMPONENT(ShapeProbe, "Test.ShapeProbe", r.Field("width", &ShapeProbe::width);)

namespace {

struct ContentTest : ::testing::Test {
  Runtime rt;
  LogCapture log;
  ContentTest() {
    // Frames advance only when a test calls StepFixed, which lets the asynchronous tests state the
    // exact frame on which a scene changes.
    rt.fixedStepMode = true;
    Content::SetRoot(std::string(GAME_TEST_FIXTURES) + "/core/content");
    Content::Install(rt);
    Probe::awakes = 0;
  }
  // The root outlives the fixture, so it goes back to the game's content directory for whatever
  // runs next in this process.
  ~ContentTest() override { Content::SetRoot(GAME_CONTENT_DIR); }
};

TEST_F(ContentTest, TemplateBuildsObjectsComponentsAndFields) {
  GameObject* go = rt.Instantiate("Test/Enemy", {3, 4, 0}, {0, 180, 0});
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "Enemy");
  EXPECT_EQ(go->tag, "Enemy");
  EXPECT_EQ(go->layer(), 9);
  EXPECT_EQ(go->transform().position(), Vec3(3, 4, 0));
  EXPECT_EQ(go->transform().eulerAngles(), Vec3(0, 180, 0));
  auto* p = go->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->health, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->label, "slime");
  EXPECT_EQ(p->kind, Kind::Flying);
  EXPECT_EQ(p->offset, Vec2(0.5f, -1));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // Alpha comes from an 8-bit channel: 128 / 255 is about 0.50196, not exactly one half, hence the
  // tolerance.
  EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(p->points, (std::vector<Vec2>{{0, 0}, {1, 2}}));
  Transform* body = go->transform().Find("Body");
  ASSERT_NE(body, nullptr);
  // The root points at Body and Body points back at the root, so references cannot all be resolved
  // while components are being added one by one; both objects have to exist first.
  EXPECT_EQ(p->target.Get(), body->gameObject());
  EXPECT_EQ(body->gameObject()->GetComponent<Probe>()->target.Get(), go) << "'.' is the template's root";
  // One Awake for the root's Probe and one for Body's. No frame has been stepped yet, so a
  // deferred hook would leave the count short.
  EXPECT_EQ(Probe::awakes, 2) << "hooks run inside Instantiate";
}

TEST_F(ContentTest, NestedTemplateKeepsItsOwnReferencesAndTakesOverrides) {
  GameObject* go = rt.Instantiate("Test/Nested");
  ASSERT_NE(go, nullptr);
  Transform* inner = go->transform().Find("Inner");
  ASSERT_NE(inner, nullptr);
  auto* p = inner->gameObject()->GetComponent<Probe>();
  // The plain Enemy template has health 3, so 9 is the outer template's override, while the label
  // below keeps the inner template's own value.
  EXPECT_EQ(p->health, 9);
  EXPECT_EQ(p->label, "slime");
  // The path is resolved inside the nested instance, so it finds Inner's Body and not something
  // relative to the outer root.
  EXPECT_EQ(p->target.Get(), inner->Find("Body")->gameObject());
  EXPECT_EQ(inner->localPosition(), Vec3(2, 0, 0));
  // An override has to edit the Probe that the nested template already made; adding a second one
  // would leave two components here.
  EXPECT_EQ(inner->gameObject()->GetComponents<Probe>().size(), 1u);
}

TEST_F(ContentTest, CopyOfAnObjectRemapsInnerReferences) {
  GameObject* go = rt.Instantiate("Test/Enemy");
  // Changed after building, so finding 42 in the copy shows that the live object was copied and
  // not the template, which says 3.
  go->GetComponent<Probe>()->health = 42;
  GameObject* copy = rt.Instantiate(go, {1, 1, 0}, {});
  ASSERT_NE(copy, nullptr);
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->health, 42);
  // Copying the reference as it stands would leave the copy aiming at the original's Body.
  EXPECT_EQ(p->target.Get(), copy->transform().Find("Body")->gameObject());
}

TEST_F(ContentTest, SceneFromAMapPlacesTemplatesWithPropertyOverrides) {
  ASSERT_TRUE(rt.LoadScene("Level"));
  EXPECT_EQ(rt.activeScene()->name, "Level");
  GameObject* slime = rt.Find("Slime");
  GameObject* other = rt.Find("Other");
  GameObject* spawn = rt.Find("Spawn");
  ASSERT_TRUE(slime && other && spawn);
  auto* p = slime->GetComponent<Probe>();
  EXPECT_EQ(p->health, 7);
  EXPECT_EQ(p->friendObject.Get(), other) << "an object property refers to another map object";
  // Tiled writes #AARRGGBB: "#ff00ff00" is opaque green.
  EXPECT_FLOAT_EQ(p->tint.r, 0);
  EXPECT_FLOAT_EQ(p->tint.g, 1);
  EXPECT_FLOAT_EQ(p->tint.a, 1);
  EXPECT_EQ(slime->transform().eulerAngles().y, 180);
  // 4x4 map of 50 px tiles: pixel (75, 125) is world (1.5, 1.5).
  EXPECT_EQ(slime->transform().position(), Vec3(1.5f, 1.5f, 0));
  // By the same mapping this is pixel (25, 175): 25 / 50 = 0.5 across and (200 - 175) / 50 = 0.5
  // up.
  EXPECT_EQ(spawn->transform().position(), Vec3(0.5f, 0.5f, 0));
  EXPECT_NE(other->GetComponent<Probe>(), nullptr) << "the 'class' member names the template too";
  EXPECT_NE(rt.Find("Map"), nullptr);
  EXPECT_NE(rt.Find("Ground"), nullptr);
}

TEST_F(ContentTest, AsyncLoadReplacesTheSceneOnALaterFrameAndKeepsSurvivors) {
  ASSERT_TRUE(rt.LoadScene("Level"));
  // Held as a Ref because it turns false once the object is destroyed; a raw pointer could not be
  // tested after the swap.
  Ref<GameObject> slime = rt.Find("Slime");
  GameObject* keeper = rt.CreateObject("Keeper");
  rt.DontDestroyOnLoad(keeper);
  auto op = rt.LoadSceneAsync("Empty");
  EXPECT_FALSE(op->isDone);
  // The first step must leave the old scene fully usable; the swap is due on the second.
  rt.StepFixed();
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(slime);
  EXPECT_EQ(rt.activeScene()->name, "Level");
  rt.StepFixed();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(rt.activeScene()->name, "Empty");
  EXPECT_FALSE(slime);
  EXPECT_EQ(rt.Find("Keeper"), keeper);
}

TEST_F(ContentTest, FailedAsyncLoadKeepsTheOldScene) {
  ASSERT_TRUE(rt.LoadScene("Level"));
  // Taken once, ahead of both failures, so leftovers from the first bad scene would also show up
  // in the second round.
  size_t before = rt.AllObjects().size();
  for (const char* bad : {"BadProperty", "Nowhere"}) {
    auto op = rt.LoadSceneAsync(bad);
    // A good load finishes in two steps, as the test above shows, so three are enough for a
    // failure to be reported.
    for (int i = 0; i < 3; ++i) rt.StepFixed();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed) << bad;
    EXPECT_EQ(rt.activeScene()->name, "Level");
    EXPECT_EQ(rt.AllObjects().size(), before) << "nothing of the refused scene is left: " << bad;
  }
}

struct ErrorCase {
  const char* what;
  // Chooses the entry point: true loads `what` as a scene, false instantiates it as a template.
  bool scene;
  const char* fragments[3];
};

// Each row pairs a broken file with texts its message must contain. SelfLoop also checks that
// runaway nesting ends in an error instead of recursing without limit.
TEST_F(ContentTest, BrokenFilesFailWithOneLineNamingFileObjectAndField) {
  const ErrorCase cases[] = {
      {"Bad/BadJson", false, {"content/templates/Bad/BadJson.json", "not valid JSON", "byte"}},
      {"Bad/UnknownType", false, {"Bad/UnknownType.json", "component 'Nope'", "unknown component type"}},
      {"Bad/UnknownField", false, {"Bad/UnknownField.json", "component 'Test.Probe'", "unknown field 'helth'"}},
      {"Bad/WrongFieldType", false, {"Bad/WrongFieldType.json", "field 'health'", "expected integer, got string"}},
      {"Bad/BadRef", false, {"Bad/BadRef.json", "field 'target'", "no object 'Missing/Child'"}},
      {"Bad/BadEnum", false, {"Bad/BadEnum.json", "field 'kind'", "unknown value 'Swimming'"}},
      {"Bad/SelfLoop", false, {"Bad/SelfLoop.json", "nest deeper", ""}},
      {"Bad/UnknownMember", false, {"Bad/UnknownMember.json", "unknown member 'positon'", ""}},
      {"Bad/BadChild", false, {"Bad/BadChild.json", "object 'BadChild/A'", "field 'offset'"}},
      {"Bad/Missing", false, {"Bad/Missing.json", "cannot read", ""}},
      {"MissingTemplate", true, {"MissingTemplate.tmj", "object 1", "Test/DoesNotExist"}},
      {"BadProperty", true, {"BadProperty.tmj", "object 1 ('X')", "property 'nope'"}},
      {"BadPropertyType", true, {"BadPropertyType.tmj", "property 'health'", "expected integer"}},
      {"BadObjectRef", true, {"BadObjectRef.tmj", "property 'friend'", "no map object with id 42"}},
      {"Compressed", true, {"Compressed.tmj", "compress", ""}},
      {"NotJson", true, {"NotJson.tmj", "", ""}},
  };
  for (const auto& c : cases) {
    // Without this, a case that logs nothing could pass on the message of the case before it.
    log.Clear();
    size_t before = rt.AllObjects().size();
    bool ok = c.scene ? rt.LoadScene(c.what) : rt.Instantiate(c.what) != nullptr;
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(rt.AllObjects().size(), before) << c.what << ": a half-built tree was left behind";
    // Must be an ASSERT: calling back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty()) << c.what;
    const std::string& line = log.lines().back();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << c.what << ": '" << f << "' not in: " << line;
  }
}

}  // namespace

TEST_F(ContentTest, MapObjectsHandTheirShapeAndPolylinesGetOneChildPerVertex) {
  ASSERT_TRUE(rt.LoadScene("Shapes"));
  GameObject* route = rt.Find("Route");
  GameObject* area = rt.Find("Area");
  GameObject* sized = rt.Find("Sized");
  ASSERT_TRUE(route && area && sized);

  // 8x4 map of 50 px tiles, y up: pixel (50, 150) is world (1, 1).
  const std::vector<Vec2> expected{{1, 1}, {3, 1}, {3, 3}};
  auto* r = route->GetComponent<ShapeProbe>();
  EXPECT_EQ(r->shapes, 1);
  EXPECT_EQ(r->points, expected);
  const auto& kids = route->transform().children();
  ASSERT_EQ(kids.size(), 3u);
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(kids[i]->gameObject()->name, "P" + std::to_string(i));
    // Vertices and children share world coordinates: (3, 1) is both points[1] and the position of
    // P1.
    EXPECT_EQ(kids[i]->position(), Vec3(expected[i].x, expected[i].y, 0));
  }

  auto* a = area->GetComponent<ShapeProbe>();
  EXPECT_FLOAT_EQ(a->width, 4);
  EXPECT_FLOAT_EQ(a->height, 2);
  EXPECT_TRUE(a->points.empty());
  // With size 4 by 2, this centre makes the area span x 2 to 6 and y 2 to 4, its top edge lying on
  // the top of the map.
  EXPECT_EQ(area->transform().position(), Vec3(4, 3, 0)) << "a rectangle is placed at its centre";
  EXPECT_TRUE(area->transform().children().empty());

  auto* s = sized->GetComponent<ShapeProbe>();
  // The shape did arrive, since `height` is 1 and not its initial 0, yet the property's 9 stands.
  EXPECT_FLOAT_EQ(s->width, 9) << "an explicit property overrides the shape";
  EXPECT_FLOAT_EQ(s->height, 1);
}

namespace {
struct TwinA : Component {
  ENGINE_CLASS(TwinA)
};
struct TwinB : Component {
  ENGINE_CLASS(TwinB)
};
}  // namespace

// Templates name components without their prefix; a name two types share names neither, and a
// type registered later is found by its short name even after a lookup that found nothing.
TEST(ComponentRegistry, ShortNamesFollowRegistrations) {
  ComponentRegistry& reg = ComponentRegistry::Get();
  EXPECT_EQ(reg.Find("ShortTwin"), nullptr);
  reg.Register<TwinA>("TestA.ShortTwin");
  ASSERT_NE(reg.Find("ShortTwin"), nullptr);
  EXPECT_EQ(reg.Find("ShortTwin")->type, typeid(TwinA));
  // The short name resolved a moment ago, so a remembered answer has to be dropped when this
  // second type claims it.
  reg.Register<TwinB>("TestB.ShortTwin");
  EXPECT_EQ(reg.Find("ShortTwin"), nullptr);
  ASSERT_NE(reg.Find("TestB.ShortTwin"), nullptr);
  EXPECT_EQ(reg.Find("TestB.ShortTwin")->type, typeid(TwinB));
}
