/*
 * Converts GameData to and from the generic SaveValue form and keeps it as one file in a slot
 * folder. Saving runs ToSaveValue and then WriteRecordFile; loading runs ReadRecordFile and then
 * GameDataFromSaveValue. Paths are computed from `slot` on each call, so changing it redirects the
 * next operation.
 */
#include "game/persistence/GamePersistenceStore.h"

#include <filesystem>
#include <system_error>

#include "game/persistence/RecordFile.h"

namespace persistence::legacy {

namespace fs = std::filesystem;

// The member names and value types must match what GameDataFromSaveValue asks for: Int32 for the
// scene and deaths, Single for the time and coordinates.
SaveValue ToSaveValue(const GameData& data) {
  const VectorSerializable3& p = data.playerLastPosition;
  SaveValue position = SaveClass{kVectorTypeName, {{"x", p.x}, {"y", p.y}, {"z", p.z}}};
  return SaveClass{kGameDataTypeName,
                   {{"currentScene", data.currentScene},
                    {"playerLastPosition", position},
                    {"timePlaying", data.timePlaying},
                    {"deaths", data.deaths}}};
}

std::optional<GameData> GameDataFromSaveValue(const SaveValue& value) {
  const auto* c = value.TryAs<SaveClass>();
  // A different kind of value is an ordinary "nothing"; from here on the type name matches, so a
  // missing or mistyped member is an error.
  if (c == nullptr || c->typeName != kGameDataTypeName) return std::nullopt;
  const SaveMember* position = c->Find("playerLastPosition");
  if (position == nullptr) throw SaveTypeError(std::string(kGameDataTypeName) + " has no member playerLastPosition");
  const SaveClass& p = ExpectClass(position->value, kVectorTypeName);
  return GameData{MemberInt(*c, "currentScene"),
                  {MemberFloat(p, "x"), MemberFloat(p, "y"), MemberFloat(p, "z")},
                  MemberFloat(*c, "timePlaying"),
                  MemberInt(*c, "deaths")};
}

GamePersistenceStore::GamePersistenceStore(std::string persistentDataPath, LogFn log)
    : _persistentDataPath(std::move(persistentDataPath)), _log(std::move(log)) {}

std::string GamePersistenceStore::SlotFolder() const { return _persistentDataPath + "/" + slot + "/"; }

std::string GamePersistenceStore::FilePath() const { return SlotFolder() + kGameFileName; }

void GamePersistenceStore::CheckCurrentSlot() {
  std::error_code ec;
  // A folder that already exists is not an error, which is why `ec` is tested and not the returned
  // bool.
  fs::create_directories(SlotFolder(), ec);
  if (ec) throw SaveIoError("cannot create " + SlotFolder() + ": " + ec.message());
}

void GamePersistenceStore::SaveGame(const GameData& data) {
  // The slot folder has to exist before the file can be written.
  CheckCurrentSlot();
  _Log(FilePath());
  WriteRecordFile(FilePath(), ToSaveValue(data), RecordCodec{false});
}

std::optional<GameData> GamePersistenceStore::LoadGame() {
  _Log(FilePath());
  // The codec setting must be the same as in SaveGame, or the bytes would be read in another form
  // than they were written.
  std::optional<SaveValue> v = ReadRecordFile(FilePath(), RecordCodec{false});
  if (!v) return std::nullopt;
  return GameDataFromSaveValue(*v);
}

void GamePersistenceStore::DeleteGame() {
  _Log(SlotFolder());
  // Creates the folder if needed, so deleting a slot that was never saved finds an empty folder
  // and does not fail.
  CheckCurrentSlot();
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(SlotFolder(), ec)) {
    std::error_code typeError;
    // Subfolders and their contents are kept.
    if (entry.is_directory(typeError)) continue;
    std::error_code removeError;
    fs::remove(entry.path(), removeError);
    if (removeError) throw SaveIoError("cannot delete " + entry.path().string() + ": " + removeError.message());
  }
  // `ec` reports a folder that could not be opened. The loop body does not run in that case, so
  // the error is raised here.
  if (ec) throw SaveIoError("cannot list " + SlotFolder() + ": " + ec.message());
}

void GamePersistenceStore::_Log(const std::string& line) const {
  if (_log) _log(line);
}

}  // namespace persistence::legacy
