#pragma once
// The storage side of the older whole-game save (the GamePersistenceSystem component wraps
// it): one unencrypted "game.data" file per slot folder holding a Persistence.GameData record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/persistence/SaveRecords.h"

namespace persistence::legacy {

// Persistence.VectorSerializable3
struct VectorSerializable3 {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const VectorSerializable3&) const = default;
};

// Persistence.GameData, members in declaration order.
struct GameData {
  int32_t currentScene = 0;
  VectorSerializable3 playerLastPosition;
  float timePlaying = 0;
  int32_t deaths = 0;
  bool operator==(const GameData&) const = default;
};

inline constexpr const char* kGameDataTypeName = "Persistence.GameData";
inline constexpr const char* kVectorTypeName = "Persistence.VectorSerializable3";
inline constexpr const char* kGameFileName = "game.data";

SaveValue ToSaveValue(const GameData& data);
// Nothing when `value` is not a Persistence.GameData; SaveTypeError when it is one with
// members missing or of the wrong type.
std::optional<GameData> GameDataFromSaveValue(const SaveValue& value);

class GamePersistenceStore {
 public:
  using LogFn = std::function<void(const std::string&)>;

  explicit GamePersistenceStore(std::string persistentDataPath, LogFn log = {});

  std::string slot = "slot0";

  std::string SlotFolder() const;  // persistent data folder + "/" + slot + "/"
  std::string FilePath() const;    // SlotFolder() + "game.data"

  void CheckCurrentSlot();
  // Logs the file path, then replaces the file.
  void SaveGame(const GameData& data);
  // Logs the file path. Nothing when the file is absent or holds another kind of value;
  // throws NrbfDecodeError (or SaveTypeError) when it does not deserialise.
  std::optional<GameData> LoadGame();
  // Logs the folder path, then deletes every file directly in the slot folder.
  void DeleteGame();

 private:
  void _Log(const std::string& line) const;

  std::string _persistentDataPath;
  LogFn _log;
};

}  // namespace persistence::legacy
