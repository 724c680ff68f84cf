#pragma once
// SceneManager2: an older loader kept beside SceneHelper. It loads a scene by identifier and
// then calls back one registered listener. Its accessor makes an empty object named
// "SceneManager" for it, which survives scene loads.
#include "engine/core/Component.h"
#include "game/flow/Identifiers.h"

namespace game {

class ISceneManager {
 public:
  virtual ~ISceneManager() = default;
  virtual void OnSceneLoaded() = 0;
};

class SceneManager2 : public engine::Component {
  ENGINE_CLASS(SceneManager2)

 public:
  static SceneManager2* instance();

  // The one listener; it must be a component (or another engine object), so that a
  // destroyed listener is never called.
  engine::Ref<ISceneManager> sceneManager;

  void InitializeComponent(ISceneManager* listener);
  // Waits 2 s, loads, refreshes the HUD camera, waits 3 s, then tells the listener.
  void LoadScene(SceneId sceneId);

 private:
  engine::Routine _Load(SceneId sceneId);
};

}  // namespace game
