#pragma once
// Scene identifiers and scene names are the same thing: the scene to load for an identifier
// is the one named like it, and the active scene's identifier is read back from its name.
#include <string>
#include <string_view>

#include "game/flow/Identifiers.h"

namespace game {

// A name that is not a SceneId name (a test room, a typo) counts as MainScreen.
SceneId GetSceneIdFromName(std::string_view sceneName);
// The active scene's identifier; MainScreen when there is no active scene.
SceneId GetCurrentSceneId();
std::string SceneName(SceneId id);
// Menu scenes (names containing "Screen") have no HUD, no in-game state and no hero placement.
bool IsMenuScene(SceneId id);

}  // namespace game
