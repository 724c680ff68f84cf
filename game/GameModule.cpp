// The game library's anchor: keeps the library non-empty and names what it is.
namespace game {
const char* GameName() { return "Sword Hero"; }
}  // namespace game
