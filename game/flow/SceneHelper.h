#pragma once
// SceneHelper: every scene change of the game goes through its one load sequence: loading
// screen in, the left scene's object states saved, asynchronous load, OnLoadSceneStart and
// OnNewSceneLoaded broadcasts, the hero placed at its saved checkpoint or at the scene's
// return portal, loading screen out, level name shown. It survives scene loads, so the
// sequence keeps running while the scenes change under it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/Identifiers.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class SceneHelper : public engine::Component, public IGameStateReporter {
  ENGINE_CLASS(SceneHelper)

 public:
  static SceneHelper* instance();

  engine::Ref<IArrivalPortal> currentPortal;
  SceneId sceneToLoad = SceneId::MainScreen;
  DoorId fromDoorId = DoorId::Nothing;
  SceneId fromScene = SceneId::MainScreen;
  bool putInFirePlace = false;

  // Start the load sequence and return at once.
  void LoadScene(SceneId sceneToLoad);
  void LoadScene(SceneId sceneToLoad, DoorId doorId);
  // The sequence for the current scene; await the handle to wait for its end.
  engine::RoutineHandle ReloadScene();
  engine::RoutineHandle LoadFirstTime();

  SceneId GetSceneToLoad() const { return sceneToLoad; }
  // The asynchronous load the running (or last) sequence started, for progress displays;
  // empty before the first load.
  std::shared_ptr<const engine::AsyncOperation> CurrentLoad() const { return _load; }
  static SceneId GetCurrentSceneId();
  static SceneId GetSceneIdFromName(const std::string& sceneName);

  static void ReportStartLoad();
  static void ReportSceneLoaded();

  void OnGameOver() override { putInFirePlace = true; }

 private:
  engine::Routine _LoadSequence(SceneId target);
  engine::Routine _LoadFirstTime();
  engine::Routine _RecoverFromFailedLoad(std::string line);
  // The arrival through a portal or where the hero stands; ends with the game in play.
  engine::Routine _PortalArrival(SceneId target);

  std::vector<engine::Ref<IArrivalPortal>> _portals;
  std::shared_ptr<const engine::AsyncOperation> _load;
};

}  // namespace game
