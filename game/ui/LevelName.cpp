#include "game/ui/LevelName.h"

#include <cctype>

namespace game {

namespace {
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

// The regular expression "(\B[A-Z])" -> " $1", then "Level" -> "Nivel", written out by hand:
// a capital letter has no word boundary before it exactly when a word character precedes it.
std::string LevelDisplayName(std::string_view sceneIdName) {
  std::string spaced;
  spaced.reserve(sceneIdName.size() * 2);
  for (size_t i = 0; i < sceneIdName.size(); ++i) {
    const char c = sceneIdName[i];
    if (c >= 'A' && c <= 'Z' && i > 0 && IsWordChar(sceneIdName[i - 1])) spaced += ' ';
    spaced += c;
  }
  std::string out;
  for (size_t i = 0; i < spaced.size();) {
    if (spaced.compare(i, 5, "Level") == 0) {
      out += "Nivel";
      i += 5;
    } else {
      out += spaced[i++];
    }
  }
  return out;
}

}  // namespace game
