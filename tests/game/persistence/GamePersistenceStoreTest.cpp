/*
 * Drives the store against real files in a temporary folder: a save and load round trip, loads of
 * unsuitable files, and deletion. Each test makes its own folder, and the slot name picks the
 * subfolder the store works in. Contents that SaveGame would not produce are written straight to
 * the store's file path, so loading is tested apart from saving.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "game/persistence/GamePersistenceStore.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"
#include "game/persistence/RecordFile.h"

using persistence::NrbfDecodeError;
using persistence::RecordCodec;
using persistence::SaveClass;
using persistence::SaveTypeError;
using persistence::SaveValue;
using persistence::WriteRecordFile;
using persistence::EncodeNrbf;
using persistence::legacy::GameData;
using persistence::legacy::GamePersistenceStore;
using persistence::legacy::kGameDataTypeName;
using persistence::legacy::ToSaveValue;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

TEST(GamePersistenceStore, SavesAnUnencryptedRecordAndReadsItBack) {
  TempFolder folder;
  std::vector<std::string> log;
  GamePersistenceStore store(folder.path(), [&](const std::string& l) { log.push_back(l); });
  EXPECT_FALSE(store.LoadGame().has_value());

  const GameData data{14, {2.5f, -8, 0}, 321.25f, 6};
  store.SaveGame(data);
  const std::string path = folder.path() + "/slot0/game.data";
  EXPECT_EQ(store.FilePath(), path);
  // The file is the plain stream: no cipher.
  EXPECT_EQ(ReadBytes(path), EncodeNrbf(ToSaveValue(data)));
  EXPECT_EQ(store.LoadGame(), data);
  // Two loads and one save ran above, and exactly three entries are expected.
  EXPECT_EQ(log, (std::vector<std::string>{path, path, path}));
}

TEST(GamePersistenceStore, AnotherKindOfValueReadsAsNoneAndABrokenFileFails) {
  TempFolder folder;
  GamePersistenceStore store(folder.path());
  store.CheckCurrentSlot();
  WriteRecordFile(store.FilePath(), SaveValue(5), RecordCodec{false});
  EXPECT_FALSE(store.LoadGame().has_value());
  // The class name is right but members are absent, so this gets past the check that gave none for
  // the integer and throws instead.
  WriteRecordFile(store.FilePath(), SaveValue(SaveClass{kGameDataTypeName, {{"currentScene", 1}}}), RecordCodec{false});
  EXPECT_THROW(store.LoadGame(), SaveTypeError);
  // Three bytes cannot hold the 17-byte header, and the decoder's error comes out of LoadGame as
  // it is.
  WriteBytes(store.FilePath(), {0, 1, 2});
  EXPECT_THROW(store.LoadGame(), NrbfDecodeError);
}

TEST(GamePersistenceStore, DeleteEmptiesTheSlotFolderOfItsOwnSlot) {
  TempFolder folder;
  std::vector<std::string> log;
  GamePersistenceStore store(folder.path(), [&](const std::string& l) { log.push_back(l); });
  store.slot = "slot2";
  store.SaveGame(GameData{});
  // A file the store did not write must go too, because deletion empties the folder rather than
  // removing game.data alone.
  WriteBytes(folder.path() + "/slot2/other", {1});
  store.DeleteGame();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "/slot2"));
  EXPECT_EQ(log.back(), folder.path() + "/slot2/");
  GamePersistenceStore fresh(folder.path());
  fresh.slot = "slot1";
  fresh.DeleteGame();  // creates the folder it empties
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/slot1"));
}
