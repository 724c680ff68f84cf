/*
 * Turns an enumerator's name into display words by putting a space before each capital except one
 * at the very start.
 */
#include "game/ai/final_bosses/TitleCards.h"

#include <cctype>

namespace game {

std::string BossTitle(FinalBossId id) {
  const std::string_view name = engine::EnumName(id);
  std::string title;
  for (size_t i = 0; i < name.size(); ++i) {
    // isupper and toupper are undefined for negative values, which a plain char can hold.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (i > 0 && std::isupper(c)) title += ' ';
    title += static_cast<char>(std::toupper(c));
  }
  return title;
}

}  // namespace game
