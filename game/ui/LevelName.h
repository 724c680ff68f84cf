#pragma once
// The level name the HUD shows for a scene: a space before every capital that does not
// begin a word, then "Level" read as "Nivel" ("Level05" -> "Nivel05", "MainScreen" ->
// "Main Screen"). The level manager passes the result to HUD::ShowLevelText.
#include <string>
#include <string_view>

namespace game {

std::string LevelDisplayName(std::string_view sceneIdName);

}  // namespace game
