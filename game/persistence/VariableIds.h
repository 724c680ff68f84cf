#pragma once
// The numeric identifiers the save files are named and filled by. They mirror the game's
// shared enumerations (VariableId, SlotId and the few SceneId/KeyId/DragonId values used as
// defaults); kept here, private to persistence, so this folder builds on its own.
#include <cstdint>
#include <string>

namespace persistence {

namespace VariableIds {
inline constexpr int32_t CurrentSceneId = 1;
inline constexpr int32_t Score = 2;
inline constexpr int32_t TimePlaying = 3;
inline constexpr int32_t DeathsNumber = 4;
inline constexpr int32_t Coins = 5;
inline constexpr int32_t EnemiesKilled = 6;
inline constexpr int32_t PlayerPosition = 7;
inline constexpr int32_t CurrentDragon = 9;
inline constexpr int32_t CurrentKey = 16;
inline constexpr int32_t HeroHealth = 17;
inline constexpr int32_t HeroLevel = 18;
inline constexpr int32_t HeroScore = 19;
inline constexpr int32_t HeroXpPoints = 20;
inline constexpr int32_t Dragons = 65536;
inline constexpr int32_t UsedKeys = 131072;
inline constexpr int32_t ItemStoreData = 131072;
inline constexpr int32_t CurrentSlot = 16711681;
}  // namespace VariableIds

// Same values as SlotId; the folder of a slot is its name.
enum class SaveSlot : int32_t { Slot0 = 0, Slot1 = 1, Slot2 = 2 };
inline constexpr int kSlotCount = 3;

// "Slot0", "Slot1", "Slot2". Throws std::invalid_argument for any other value.
std::string SlotFolderName(SaveSlot slot);

// The stored enumeration type of the current scene.
inline constexpr const char* kSceneIdTypeName = "SceneId";
inline constexpr int32_t kSceneLevel01 = 1;
inline constexpr int32_t kKeyNone = -1;
inline constexpr int32_t kDragonNone = -1;

}  // namespace persistence
