#pragma once
// Object tags that components compare exactly, and the sorting layers code assigns by name.
#include <string>

#include "game/flow/Identifiers.h"

namespace game {

namespace Tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
// Asleep, out of sight or dying enemies, and broken chests and props: nothing matches it.
inline constexpr const char* InactiveEnemy = "InactiveEnemy";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Spikes = "Spikes";
inline constexpr const char* Princess = "Princess";
inline constexpr const char* Block = "Block";
inline constexpr const char* Breakable = "Breakable";
}  // namespace Tags

namespace SortingLayers {
inline constexpr const char* Characters = "Characters";
inline constexpr const char* CharactersFalling = "CharactersFalling";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* UI = "UI";
inline constexpr const char* UIControls = "UIControls";
inline constexpr const char* DialogUI = "DialogUI";
}  // namespace SortingLayers

// The one layer code sets by number (the dead or dashing hero, an opened chest).
inline constexpr int kDefaultLayer = 0;

// The tag a TagId stands for: its name.
inline std::string TagName(TagId id) { return std::string(engine::EnumName(id)); }

}  // namespace game
