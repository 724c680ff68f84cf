#include "game/ui/LevelName.h"

#include <regex>

namespace game {

std::string LevelDisplayName(std::string_view sceneIdName) {
  static const std::regex kInnerCapital("(\\B[A-Z])");
  static const std::regex kLevel("Level");
  const std::string spaced = std::regex_replace(std::string(sceneIdName), kInnerCapital, " $1");
  return std::regex_replace(spaced, kLevel, "Nivel");
}

}  // namespace game
