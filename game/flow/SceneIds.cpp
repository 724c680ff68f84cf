/*
 * Maps scene identifiers to scene names and back through the engine's enum names; reading back
 * falls to MainScreen when nothing matches.
 */
#include "game/flow/SceneIds.h"

#include "engine/core/Runtime.h"

namespace game {

SceneId GetSceneIdFromName(std::string_view sceneName) {
  return engine::EnumParse<SceneId>(sceneName).value_or(SceneId::MainScreen);
}

SceneId GetCurrentSceneId() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  engine::Scene* scene = rt ? rt->activeScene() : nullptr;
  return scene ? GetSceneIdFromName(scene->name) : SceneId::MainScreen;
}

// A value with no enum name yields its decimal number instead.
std::string SceneName(SceneId id) {
  std::string_view n = engine::EnumName(id);
  return n.empty() ? std::to_string(static_cast<int32_t>(id)) : std::string(n);
}

bool IsMenuScene(SceneId id) { return SceneName(id).find("Screen") != std::string::npos; }

}  // namespace game
