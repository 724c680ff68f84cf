/*
 * Builds, once and on first use, the table pairing scene names with SceneId values, generating
 * level names from their numbers.
 */
#include "game/flow/Identifiers.h"

#include <array>
#include <cstdio>
#include <string>

namespace game {

const std::vector<std::pair<std::string_view, SceneId>>& SceneIdNameTable() {
  static const std::array<std::string, kLastLevel + 1> names = [] {
    std::array<std::string, kLastLevel + 1> n;
    n[0] = "MainScreen";
    for (int i = 1; i <= kLastLevel; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "Level%02d", i);
      n[static_cast<size_t>(i)] = text;
    }
    return n;
  }();
  // The string views point into names, which is therefore static and filled first; 7 becomes
  // Level07.
  static const std::vector<std::pair<std::string_view, SceneId>> table = [] {
    std::vector<std::pair<std::string_view, SceneId>> t;
    for (int i = 0; i <= kLastLevel; ++i) t.emplace_back(names[static_cast<size_t>(i)], static_cast<SceneId>(i));
    return t;
  }();
  return table;
}

}  // namespace game
