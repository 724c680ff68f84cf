/*
 * Runs scene changes as coroutines on a component that outlives the scenes. The public calls
 * record the request and start _LoadSequence, which ends in one of three ways: at the saved
 * position, through _PortalArrival, or in _RecoverFromFailedLoad. With no hero present it stops
 * early, once the loading screen is hidden. The hero, the screens and the HUD are looked up again
 * at each use, because they may come or go while the coroutine waits.
 */
#include "game/flow/SceneHelper.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIds.h"
#include "game/persistence/SaveSystem.h"

namespace game {

namespace {

// Without a loading screen this returns an empty handle, which the sequences await all the same.
engine::RoutineHandle ShowLoadingScreen() {
  ILoadingScreen* screen = ServiceLink<ILoadingScreen>::Get();
  return screen ? screen->StartShowScreen() : engine::RoutineHandle();
}

engine::RoutineHandle HideLoadingScreen() {
  ILoadingScreen* screen = ServiceLink<ILoadingScreen>::Get();
  return screen ? screen->StartHideScreen() : engine::RoutineHandle();
}

void ShowLevelName() {
  if (auto* level = ServiceLink<ILevelCounters>::Get()) level->ShowLevelName();
}

void TellGameManagerSceneLoaded() {
  if (GameManager* gm = GameManager::instance()) gm->SceneLoaded();
}

}  // namespace

SceneHelper* SceneHelper::instance() {
  static engine::Ref<SceneHelper> cache;
  return engine::SingletonAccess(cache, {.templatePath = "Scenes/SceneHelper", .surviveLoads = true});
}

void SceneHelper::LoadScene(SceneId target) { LoadScene(target, DoorId::Nothing); }

void SceneHelper::LoadScene(SceneId target, DoorId doorId) {
  fromDoorId = doorId;
  // Read before the sequence starts, while the scene being left is still the current one.
  fromScene = GetCurrentSceneId();
  StartRoutine(_LoadSequence(target));
}

// Leaves fromScene and fromDoorId as the last LoadScene set them.
engine::RoutineHandle SceneHelper::ReloadScene() { return StartRoutine(_LoadSequence(GetCurrentSceneId())); }

engine::RoutineHandle SceneHelper::LoadFirstTime() { return StartRoutine(_LoadFirstTime()); }

SceneId SceneHelper::GetCurrentSceneId() { return game::GetCurrentSceneId(); }

SceneId SceneHelper::GetSceneIdFromName(const std::string& sceneName) { return game::GetSceneIdFromName(sceneName); }

void SceneHelper::ReportStartLoad() {
  if (auto* rt = engine::Runtime::TryCurrent()) rt->Broadcast<ISceneStateReporter>([](auto& l) { l.OnLoadSceneStart(); });
}

void SceneHelper::ReportSceneLoaded() {
  if (auto* rt = engine::Runtime::TryCurrent()) rt->Broadcast<ISceneStateReporter>([](auto& l) { l.OnNewSceneLoaded(); });
}

// Loads nothing: it holds the loading screen for 0.2 + 0.4 = 0.6 seconds between showing and
// hiding it.
engine::Routine SceneHelper::_LoadFirstTime() {
  co_await ShowLoadingScreen();
  co_await engine::WaitForSeconds(0.2f);
  co_await engine::WaitForSeconds(0.4f);
  co_await HideLoadingScreen();
}

engine::Routine SceneHelper::_LoadSequence(SceneId target) {
  engine::Runtime& rt = gameObject()->runtime();
  sceneToLoad = target;
  co_await engine::WaitForSeconds(0.1f);
  co_await ShowLoadingScreen();
  co_await engine::WaitForSeconds(0.2f);

  // Kept from before the load, since the menu check further down needs the scene that was left.
  const SceneId left = GetCurrentSceneId();
  const std::string targetName = SceneName(target);
  std::shared_ptr<engine::AsyncOperation> op = rt.LoadSceneAsync(targetName);
  _load = op;
  try {
    // No await lies between starting the load and this save, so the coroutine does not yield
    // before the old scene's states are written. A failed save is logged and the load goes on.
    SaveSystem::SaveGameObjectsState();
  } catch (const std::exception& e) {
    engine::Log::Error("SceneHelper: the states of the scene left were not saved: ", e.what());
  }
  ReportStartLoad();

  while (!op->isDone) co_await engine::NextFrame();
  // A failed load leaves here, so OnNewSceneLoaded is not broadcast and the hero is not moved.
  if (op->failed) {
    const std::string line =
        "SceneHelper: scene '" + targetName + "' could not be loaded (" + op->error + "); staying in the current scene";
    engine::Log::Error(line);
    co_await _RecoverFromFailedLoad(line);
    co_return;
  }
  if (auto* hero = ServiceLink<IHeroArrival>::Get()) hero->Hide();
  co_await engine::WaitForSeconds(0.4f);

  ReportSceneLoaded();
  if (auto* hud = ServiceLink<IHudTexts>::Get()) hud->UpdateMainCamera();

  if (!ServiceLink<IHeroArrival>::Get()) {
    // Nobody to place (the title reached before any level): the scene is ready as it is,
    // and the loading page must not stay over it.
    co_await HideLoadingScreen();
    co_return;
  }

  _portals.clear();
  // Held as Refs because the waits below give portals time to vanish; _PortalArrival tests each
  // before using it.
  for (IArrivalPortal* p : rt.FindObjectsOfType<IArrivalPortal>()) _portals.push_back(RefTo(p));
  // Coming from a menu counts as continuing a game, so the saved position is tried first, as after
  // a game over.
  if (IsMenuScene(left)) putInFirePlace = true;

  if (putInFirePlace) {
    engine::Vec3 saved;
    try {
      saved = SaveSystem::LoadPlayerPosition();
    } catch (const std::exception& e) {
      engine::Log::Error("SceneHelper: the saved position cannot be read: ", e.what());
    }
    // The zero vector stands for no saved position and leads to the portal arrival; (3, 0, 0)
    // would be used. The z value counts in this test but is not passed on.
    if (saved != engine::Vec3(0, 0, 0)) {
      if (auto* hero = ServiceLink<IHeroArrival>::Get()) hero->RestartGameObject();
      co_await engine::WaitForSeconds(0.44f);
      if (auto* hero = ServiceLink<IHeroArrival>::Get()) {
        co_await hero->StartUpdatePosition(saved.x, saved.y, 0);
        if (auto* again = ServiceLink<IHeroArrival>::Get()) again->Show();
      }
      co_await HideLoadingScreen();
      TellGameManagerSceneLoaded();
      ShowLevelName();
      putInFirePlace = false;
      _portals.clear();
      co_return;
    }
    putInFirePlace = false;
  }

  co_await _PortalArrival(target);
  co_await engine::WaitForSeconds(0.44f);
  co_await HideLoadingScreen();
  ShowLevelName();
  putInFirePlace = false;
  _portals.clear();
}

// The first live return portal wins. With none, the hero is shown where it stands.
engine::Routine SceneHelper::_PortalArrival(SceneId target) {
  engine::Ref<IArrivalPortal> portal;
  for (auto& p : _portals)
    if (p && p->IsReturnPortal()) {
      portal = p;
      break;
    }
  currentPortal = portal;
  if (portal) {
    const engine::Vec2 spawn = portal->SpawnPosition();
    const float rotationY = portal->SpawnRotationY();
    if (auto* hero = ServiceLink<IHeroArrival>::Get()) co_await hero->StartUpdatePosition(spawn.x, spawn.y, rotationY);
    if (auto* hero = ServiceLink<IHeroArrival>::Get()) hero->Show();
    // Tested again because the portal may have gone while the hero was being placed.
    if (target != SceneId::Level01 && portal) co_await portal->StartCloseDoor();
  } else if (auto* hero = ServiceLink<IHeroArrival>::Get()) {
    hero->Show();
  }
  TellGameManagerSceneLoaded();
}

// Takes the message by value, so the coroutine keeps its own copy across the wait.
engine::Routine SceneHelper::_RecoverFromFailedLoad(std::string line) {
  co_await HideLoadingScreen();
  if (GameManager* gm = GameManager::instance()) gm->InitGame();
  putInFirePlace = false;
  // The page that asked for the load may have faded out already (the title's New Game):
  // without a word the player would face a blank screen.
  if (auto* page = ServiceLink<ILoadErrorPage>::Get()) page->ShowLoadError(line);
}

}  // namespace game

// Registers the request fields by name; the portal references and the load handle are left out, as
// they belong to a running sequence.
ENGINE_REGISTER_COMPONENT(game::SceneHelper, "SceneHelper",
  r.Field("sceneToLoad", &game::SceneHelper::sceneToLoad);
  r.Field("fromDoorId", &game::SceneHelper::fromDoorId);
  r.Field("fromScene", &game::SceneHelper::fromScene);
  r.Field("putInFirePlace", &game::SceneHelper::putInFirePlace);)
