/*
 * Turns calls made by the game flow into time-stamped entries in one list, which tests read back
 * by name, prefix or time. The hero, portal and loading screen answer with routines that record
 * one entry at their start and one at their end, so both the order and the length of a step can be
 * checked. The singleton accessors each keep a static cache and differ in whether they search on
 * every access and whether their object outlives loads. The fixture's constructor empties the list
 * and lowers the restart flag, because both are static and would otherwise carry over between
 * tests.
 */
#include "FlowTestParts.h"
#include "BuildPaths.h"

#include <cstdio>
#include <sstream>

#include "engine/content/Registry.h"

namespace flow_test {

std::vector<Event>& Events() {
  // Built on first use and returned by reference, so that Record can append to it and tests can
  // clear it between their setup and the part they check.
  static std::vector<Event> events;
  return events;
}

void Record(const std::string& what) {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  // Without a current runtime the entry is still kept, stamped with time 0.
  Events().push_back({what, rt ? rt->time.time : 0});
}

std::vector<std::string> Names(const std::string& prefix) {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the very start, so "portal." finds
  // "portal.doorClosed" but not a name that holds it further in. An empty prefix matches every
  // entry.
  for (auto& e : Events())
    if (e.what.rfind(prefix, 0) == 0) out.push_back(e.what);
  return out;
}

double TimeOf(const std::string& what) {
  for (auto& e : Events())
    if (e.what == what) return e.time;
  return -1;
}

void TestHero::Hide() {
  visible = false;
  Record("hero.hide");
}
void TestHero::Show() {
  visible = true;
  Record("hero.show");
}
void TestHero::RestartGameObject() {
  ++restarts;
  Record("hero.restart");
}
engine::RoutineHandle TestHero::StartUpdatePosition(float x, float y, float rotationY) {
  return StartRoutine(_UpdatePosition(x, y, rotationY));
}
engine::Routine TestHero::_UpdatePosition(float x, float y, float rotationY) {
  char text[96];
  // %g drops trailing zeros, so 7.5, 2 and 0 give "hero.place(7.5,2,0)". Tests compare this text
  // as a whole, so a changed format breaks them.
  std::snprintf(text, sizeof text, "hero.place(%g,%g,%g)", x, y, rotationY);
  Record(text);
  transform().SetPosition({x, y, 0});
  // Only a rotation of exactly 180 turns the hero round; any other value leaves it at 0.
  transform().SetEulerAngles({0, rotationY == 180 ? 180.f : 0.f, 0});
  // Position and rotation are already in place when this wait begins; only the "hero.placed" entry
  // and the end of the routine come 0.1 s later.
  co_await engine::WaitForSeconds(0.1f);
  Record("hero.placed");
}

engine::Vec2 TestPortal::SpawnPosition() const {
  engine::Vec3 p = transform().position();
  return {p.x, p.y};
}
engine::RoutineHandle TestPortal::StartCloseDoor() { return StartRoutine(_CloseDoor()); }
engine::Routine TestPortal::_CloseDoor() {
  // The portal's name goes into the entry so that a test can tell which of several portals was
  // chosen.
  Record("portal.closeDoor " + name());
  co_await engine::WaitForSeconds(0.5f);
  Record("portal.doorClosed");
}

engine::RoutineHandle TestLoadingScreen::StartShowScreen() { return StartRoutine(_Fade(true)); }
engine::RoutineHandle TestLoadingScreen::StartHideScreen() { return StartRoutine(_Fade(false)); }
// Serves both directions. The covering flag changes only after the 0.3 s wait, so during a fade it
// still holds the earlier state.
engine::Routine TestLoadingScreen::_Fade(bool in) {
  Record(in ? "loading.show" : "loading.hide");
  co_await engine::WaitForSeconds(0.3f);
  covering = in;
  Record(in ? "loading.shown" : "loading.hidden");
}

// An explicit label wins, then the name of the scene the object lives in, and "?" when it has no
// scene.
std::string TestSceneListener::_Label() const {
  if (!label.empty()) return label;
  engine::Scene* s = gameObject()->scene();
  return s ? s->name : "?";
}
static std::string ActiveName() {
  engine::Scene* s = engine::Runtime::Current().activeScene();
  return s ? s->name : "none";
}
void TestSceneListener::OnLoadSceneStart() { Record("start@" + _Label() + " in " + ActiveName()); }
void TestSceneListener::OnNewSceneLoaded() { Record("loaded@" + _Label() + " in " + ActiveName()); }

void TestHud::UpdateCoinsText(int c) {
  coins = c;
  Record("hud.coins " + std::to_string(c));
}
void TestHud::UpdateScoreText(int s) {
  score = s;
  Record("hud.score " + std::to_string(s));
}

TestLevelCounters* TestLevelCounters::instance() {
  static engine::Ref<TestLevelCounters> cache;
  // These counters die with their scene, so the accessor searches on every access and falls back
  // to the template when the search finds nothing.
  return engine::SingletonAccess(cache, {.searchEveryAccess = true, .templatePath = "Test/LevelManager"});
}

TestAudioManager* TestAudioManager::instance() {
  static engine::Ref<TestAudioManager> cache;
  return engine::SingletonAccess(cache, {.templatePath = "Audio/AudioManager", .surviveLoads = true});
}

TestAudioManager* TestPowerUpAudioManager::instance() {
  // A cache separate from the one in TestAudioManager::instance(), yet with the same type and
  // template, so whichever accessor runs second finds the object the first one made.
  static engine::Ref<TestAudioManager> cache;
  return engine::SingletonAccess(cache, {.templatePath = "Audio/AudioManager", .surviveLoads = true});
}

TestSelfReader* TestSelfReader::instance() {
  static engine::Ref<TestSelfReader> cache;
  return engine::SingletonAccess(cache, {.templatePath = "Test/SelfReader", .surviveLoads = true});
}

FlowFixture::FlowFixture()
    : GameTestWorld({.contentRoot = std::string(GAME_TEST_FIXTURES) + "/flow/content", .physics = false,
                     .input = false, .scene = "", .gameManager = false}) {
  game::GameManager::isRestarting = false;
  Events().clear();
}

// The link is static and some tests point it at their own counters, so it is dropped here before
// the next test can inherit it.
FlowFixture::~FlowFixture() { game::ServiceLink<game::ILevelCounters>::Set(nullptr); }

TestHero* FlowFixture::MakeHero() {
  engine::GameObject* go = rt.CreateObject("Hero");
  go->tag = "Player";
  // The hero must outlive scene changes, because tests keep its pointer across loads and read it
  // afterwards.
  rt.DontDestroyOnLoad(go);
  return go->AddComponent<TestHero>();
}

TestLoadingScreen* FlowFixture::MakeLoadingScreen() {
  engine::GameObject* go = rt.CreateObject("LoadingScreen");
  rt.DontDestroyOnLoad(go);
  return go->AddComponent<TestLoadingScreen>();
}

TestHud* FlowFixture::MakeHud() {
  engine::GameObject* go = rt.CreateObject("HUD");
  rt.DontDestroyOnLoad(go);
  return go->AddComponent<TestHud>();
}

TestSceneListener* FlowFixture::MakePersistentListener() {
  engine::GameObject* go = rt.CreateObject("PersistentListener");
  rt.DontDestroyOnLoad(go);
  auto* l = go->AddComponent<TestSceneListener>();
  // Without a label the events would carry the name of the don't-destroy scene, where this object
  // lives.
  l->label = "Persistent";
  return l;
}

}  // namespace flow_test

// Only the parts listed here are registered. The hero, loading screen, HUD and savable are added
// to their objects by code instead.
ENGINE_REGISTER_COMPONENT(flow_test::TestPortal, "Test.Portal",
  r.Field("isReturnPortal", &flow_test::TestPortal::isReturnPortal);
  r.Field("spawnRotationY", &flow_test::TestPortal::spawnRotationY);)
ENGINE_REGISTER_COMPONENT(flow_test::TestSceneListener, "Test.SceneListener",
  r.Field("label", &flow_test::TestSceneListener::label);)
ENGINE_REGISTER_COMPONENT(flow_test::TestLevelCounters, "Test.LevelCounters", (void)r;)
ENGINE_REGISTER_COMPONENT(flow_test::TestAudioManager, "Test.AudioManager", (void)r;)
ENGINE_REGISTER_COMPONENT(flow_test::TestSelfReader, "Test.SelfReader", (void)r;)
