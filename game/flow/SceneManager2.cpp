/*
 * Loads a scene by identifier in a timed routine, then notifies the one registered listener if the
 * load succeeded and the listener still exists.
 */
#include "game/flow/SceneManager2.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/flow/SceneIds.h"
#include "game/flow/ServiceLinks.h"

namespace game {

SceneManager2* SceneManager2::instance() {
  static engine::Ref<SceneManager2> cache;
  return engine::SingletonAccess(cache, {.surviveLoads = true, .createEmptyNamed = "SceneManager"});
}

// A later call replaces the listener, and null removes it without a warning.
void SceneManager2::InitializeComponent(ISceneManager* listener) {
  sceneManager = RefTo(listener);
  if (listener && !sceneManager)
    engine::Log::Warning("SceneManager2: the listener is not an engine object and will not be called");
}

void SceneManager2::LoadScene(SceneId sceneId) { StartRoutine(_Load(sceneId)); }

engine::Routine SceneManager2::_Load(SceneId sceneId) {
  co_await engine::WaitForSeconds(2.0f);
  const std::string name = SceneName(sceneId);
  auto op = gameObject()->runtime().LoadSceneAsync(name);
  while (!op->isDone) co_await engine::NextFrame();
  if (op->failed) {
    engine::Log::Error("SceneManager2: scene '", name, "' could not be loaded (", op->error, ")");
    // Ending here leaves the listener uncalled, so a failed load shows only in the log.
    co_return;
  }
  if (auto* hud = ServiceLink<IHudTexts>::Get()) hud->UpdateMainCamera();
  co_await engine::WaitForSeconds(3.0f);
  // The reference is read after the waits, so a listener registered during the load is the one
  // called.
  if (auto* listener = sceneManager.Get()) listener->OnSceneLoaded();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SceneManager2, "SceneManager2", (void)r;)
