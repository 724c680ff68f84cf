#pragma once
// The game's part of the app's --dump-state lines: the game state by name, the scene, and
// the run's totals, when a game manager exists (it is not created for the dump).
#include <nlohmann/json.hpp>

namespace game {

void AddGameState(nlohmann::json& out);

}  // namespace game
