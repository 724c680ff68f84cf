/*
 * Maps a slot number to its folder name, throwing for numbers outside 0 to 2.
 */
#include "game/persistence/VariableIds.h"

#include <stdexcept>

namespace persistence {

std::string SlotFolderName(SaveSlot slot) {
  const auto n = static_cast<int32_t>(slot);
  if (n < 0 || n >= kSlotCount) throw std::invalid_argument("no save slot " + std::to_string(n));
  return "Slot" + std::to_string(n);
}

}  // namespace persistence
