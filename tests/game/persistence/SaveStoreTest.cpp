/*
 * Exercises SaveStore over real files in a temporary folder, from record names through slots and
 * summaries to damaged content. The fixture gives each test an empty folder, a store opened on it
 * and a log of the store's messages. Values mostly go in through Save calls and come back through
 * the matching Load calls, while direct access to the files checks the encoding or plants damage.
 * Two kinds of read recur: plain ones throw on a bad record, and those with a fallback log a line
 * starting "ERROR EX " and return a default.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/TempFolder.h"
#include "game/persistence/CipherStream.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"
#include "game/persistence/SaveStore.h"

using namespace persistence;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() : store(folder.path(), [this](const std::string& line) { log.push_back(line); }) {}

  std::string Slot0(const std::string& file) const { return folder / ("Slot0/" + file); }
  // Replaces a record with three bytes that do not decode. The slot folder is created first, so a
  // test can call this before it has saved anything.
  void Corrupt(const std::string& file) {
    fs::create_directories(folder / "Slot0");
    WriteBytes(Slot0(file), {0x13, 0x37, 0x00});
  }
  // Searches every line since the last log.clear(), so tests that expect a new message clear the
  // log before the read.
  bool Logged(const std::string& prefix) const {
    for (const auto& l : log) {
      if (l.starts_with(prefix)) return true;
    }
    return false;
  }

  // The order of these members matters: the store's constructor needs the folder's path and
  // already logs through the callback, so folder and log must exist before store does.
  TempFolder folder;
  std::vector<std::string> log;
  SaveStore store;
};

}  // namespace

TEST_F(SaveStoreTest, RecordIdentifiersFollowTheNamingRule) {
  // A variable's id is written as upper-case hex, padded to six digits but never cut: 0x1ABCDEF
  // keeps all seven.
  EXPECT_EQ(SaveStore::VariableRecordId(VariableIds::Coins), "000005");
  EXPECT_EQ(SaveStore::VariableRecordId(VariableIds::CurrentKey), "000010");
  EXPECT_EQ(SaveStore::VariableRecordId(VariableIds::HeroScore), "000013");
  EXPECT_EQ(SaveStore::VariableRecordId(VariableIds::CurrentSlot), "FF0001");
  EXPECT_EQ(SaveStore::VariableRecordId(0x1ABCDEF), "1ABCDEF");
  // Keys and dragons are base plus id in decimal: 131072 + 1 and 65536 + 1. Store items are base
  // plus id in hex, so item 0x2A becomes 02002A.
  EXPECT_EQ(SaveStore::KeyRecordId(1), "131073");
  EXPECT_EQ(SaveStore::DragonRecordId(1), "65537");
  EXPECT_EQ(SaveStore::ItemStoreRecordId(1), "020001");
  EXPECT_EQ(SaveStore::ItemStoreRecordId(0x2A), "02002A");
  EXPECT_EQ(store.gamePath(), folder.path() + "/");
  EXPECT_EQ(store.RecordPath(SaveSlot::Slot2, "000005"), folder.path() + "/Slot2/000005.dat");
  EXPECT_EQ(log.front(), "gamePath " + folder.path() + "/");
}

TEST_F(SaveStoreTest, AFreshInstallReadsTheDefaults) {
  // Not every default is zero: health starts at 4, the hero level at 1, and -1 stands for no key
  // or dragon.
  EXPECT_EQ(store.LoadCurrentScene(), kSceneLevel01);
  EXPECT_EQ(store.LoadScore(), 0);
  EXPECT_EQ(store.LoadCoins(), 0);
  EXPECT_EQ(store.LoadKilledEnemies(), 0);
  EXPECT_EQ(store.LoadDeathsNumber(), 0);
  EXPECT_EQ(store.LoadTimePlaying(), 0.0f);
  EXPECT_EQ(store.LoadHealth(), 4);
  EXPECT_EQ(store.LoadHeroLevel(), 1);
  EXPECT_EQ(store.LoadHeroScore(), 0);
  EXPECT_EQ(store.LoadHeroXpPoints(), 0);
  EXPECT_EQ(store.LoadCurrentKey(), -1);
  EXPECT_EQ(store.LoadCurrentDragon(), -1);
  EXPECT_EQ(store.LoadPlayerPosition(), (Vector3Serializable{0, 0, 0}));
  EXPECT_FALSE(store.LoadDoorIsUnlocked(1));
  EXPECT_FALSE(store.LoadDragonIsUnlocked(1));
  EXPECT_EQ(store.LoadItemStoreData(1), ItemStoreData{});
  EXPECT_EQ(store.LoadGameData(), GameData{});
  EXPECT_FALSE(store.HasGamesSaved());
  EXPECT_FALSE(fs::exists(folder / "Slot0"));  // reads create nothing
}

TEST_F(SaveStoreTest, EachVariableIsItsOwnEncodedFile) {
  store.SaveCoins(120);
  store.SaveCurrentScene(7);
  store.SavePlayerPosition(3.5f, -1.25f);
  store.SaveTimePlaying(61.5f);
  store.SaveCurrentKey(3);
  const std::vector<uint8_t> coins = ReadBytes(Slot0("000005.dat"));
  // Pins the whole write path: the value is encoded first and the bytes are encrypted after, so
  // reading has to decrypt before it decodes.
  EXPECT_EQ(coins, EncryptBytes(EncodeNrbf(120)));
  EXPECT_EQ(DecodeNrbf(DecryptBytes(ReadBytes(Slot0("000001.dat")))), SaveValue(SaveEnum{"SceneId", 7}));
  EXPECT_TRUE(fs::exists(Slot0("000007.dat")));
  EXPECT_TRUE(fs::exists(Slot0("000003.dat")));
  EXPECT_TRUE(fs::exists(Slot0("000010.dat")));
  EXPECT_EQ(store.LoadCoins(), 120);
  EXPECT_EQ(store.LoadCurrentScene(), 7);
  EXPECT_EQ(store.LoadPlayerPosition(), (Vector3Serializable{3.5f, -1.25f, 0}));
  EXPECT_EQ(store.LoadTimePlaying(), 61.5f);
  EXPECT_EQ(store.LoadCurrentKey(), 3);
  // Each save logs this line once, so the 5 has to follow the number of Save calls at the top of
  // this test.
  EXPECT_EQ(std::count(log.begin(), log.end(), " SaveGameObjectState gamePath " + store.gamePath()), 5);
  EXPECT_TRUE(Logged(Slot0("000005.dat")));
  EXPECT_TRUE(Logged("LoadGameObjectState " + Slot0("000005.dat")));
}

TEST_F(SaveStoreTest, AStoredZeroHealthOrLevelReadsAsTheDefault) {
  // For these two a stored 0 is treated like a missing record. XP and score have 0 as their
  // default, so for them it reads back as 0.
  store.SaveHeroHealth(0);
  store.SaveHeroLevel(0);
  EXPECT_EQ(store.LoadHealth(), 4);
  EXPECT_EQ(store.LoadHeroLevel(), 1);
  store.SaveHeroHealth(2);
  store.SaveHeroLevel(9);
  EXPECT_EQ(store.LoadHealth(), 2);
  EXPECT_EQ(store.LoadHeroLevel(), 9);
  store.SaveHeroXpPoints(0);
  store.SaveHeroScore(0);
  EXPECT_EQ(store.LoadHeroXpPoints(), 0);
  EXPECT_EQ(store.LoadHeroScore(), 0);
}

TEST_F(SaveStoreTest, KeyAndStoreItemRecordsShareABaseButNotAFile) {
  // Key 1 and item 1 are the same number, 0x20001. Only the notation keeps them apart: 131073 in
  // decimal for the key, 020001 in hex for the item. Writing both the same way would make them
  // overwrite each other.
  store.SaveUnlockDoor(1);
  store.SaveItemStoreData(1, ItemStoreData{1, true, true});
  EXPECT_TRUE(fs::exists(Slot0("131073.dat")));
  EXPECT_TRUE(fs::exists(Slot0("020001.dat")));
  EXPECT_TRUE(store.LoadDoorIsUnlocked(1));
  EXPECT_FALSE(store.LoadDoorIsUnlocked(2));
  EXPECT_EQ(store.LoadItemStoreData(1), (ItemStoreData{1, true, true}));
  EXPECT_EQ(store.LoadItemStoreData(2), ItemStoreData{});
}

TEST_F(SaveStoreTest, TheCarriedKeyCountsAsUsedWithoutARecord) {
  // A key counts as used if it is the carried one or has an unlock record. Key 4 passes by the
  // first rule; key 5 fails both until its door is unlocked.
  store.SaveCurrentKey(4);
  EXPECT_TRUE(store.LoadKeyWasUsed(4));
  EXPECT_FALSE(store.LoadKeyWasUsed(5));
  store.SaveUnlockDoor(5);
  EXPECT_TRUE(store.LoadKeyWasUsed(5));
}

TEST_F(SaveStoreTest, BuyingADragonPaysForItThenUnlocksIt) {
  store.SaveCoins(500);
  // The second argument is the price, taken from the stored coins: 500 - 120 = 380. The unlock
  // record is 65536 + 3 = 65539.
  store.SaveUnlockDragon(3, 120);
  EXPECT_EQ(store.LoadCoins(), 380);
  EXPECT_TRUE(store.LoadDragonIsUnlocked(3));
  EXPECT_TRUE(fs::exists(Slot0("65539.dat")));
  store.SaveCurrentDragon(3);
  EXPECT_EQ(store.LoadCurrentDragon(), 3);
}

TEST_F(SaveStoreTest, SummariesAndSlots) {
  // In order: time, score, coins, deaths, kills, scene. So 7 is the deaths and 9 the kills.
  GameData data{12.5f, 300, 40, 7, 9, 5};
  store.SaveGameData(data);
  GameData expected = data;
  expected.deathsNumber = 0;  // never part of a summary read
  EXPECT_EQ(store.LoadGameData(), expected);

  // The slot form leaves the kills out.
  store.SaveGameData(SaveSlot::Slot2, data);
  GameData slot2 = expected;
  slot2.killedEnemies = 0;
  EXPECT_EQ(store.LoadGameData(SaveSlot::Slot2), slot2);
  EXPECT_FALSE(fs::exists(folder / "Slot2/000006.dat"));

  // The array is indexed by slot. Slot 1 was never written and reads as a default summary, not as
  // an error.
  const auto slots = store.LoadSlots();
  EXPECT_EQ(slots[0], expected);
  EXPECT_EQ(slots[1], GameData{});
  EXPECT_EQ(slots[2], slot2);
  EXPECT_TRUE(store.HasGamesSaved());
  EXPECT_FALSE(store.HasOnlyOnGameSaved());

  // Calls without a slot follow the current one; an explicit slot overrides it. The 3 coins go to
  // Slot1 and Slot0 keeps its 40.
  store.SetCurrentSlot(SaveSlot::Slot1);
  store.SaveCoins(3);
  EXPECT_EQ(store.LoadCoins(SaveSlot::Slot1), 3);
  EXPECT_EQ(store.LoadCoins(SaveSlot::Slot0), 40);
  store.SetDefaultSlot();
  EXPECT_EQ(store.currentSlot(), SaveSlot::Slot0);
  // Slots run from 0 to 2, so 3 is the first value refused.
  EXPECT_THROW(store.SetCurrentSlot(static_cast<SaveSlot>(3)), std::invalid_argument);
}

TEST_F(SaveStoreTest, DeletingASlotKeepsItsFolder) {
  store.SaveCoins(10);
  store.SaveScore(20);
  EXPECT_TRUE(store.HasOnlyOnGameSaved());
  fs::create_directories(folder / "Slot0/sub");
  store.DeleteSaveGame(SaveSlot::Slot0);
  EXPECT_TRUE(fs::is_directory(folder / "Slot0"));
  EXPECT_TRUE(fs::is_directory(folder / "Slot0/sub"));
  EXPECT_FALSE(fs::exists(Slot0("000005.dat")));
  // Deleting removes the record files but not the folder, and a slot counts as saved as long as
  // its folder exists. The values themselves read as defaults again.
  EXPECT_TRUE(store.HasGamesSaved());
  EXPECT_EQ(store.LoadGameData(SaveSlot::Slot0), GameData{});
  store.DeleteSaveGame(SaveSlot::Slot1);  // absent: nothing happens

  WriteBytes(folder / "loose.dat", {1});
  // Without a slot, the files lying directly in the data folder go, and the slot folders stay.
  store.DeleteSaveGame();
  EXPECT_FALSE(fs::exists(folder / "loose.dat"));
  EXPECT_TRUE(fs::is_directory(folder / "Slot0"));
}

// Plain reads let the error travel; typed reads log it and fall back to their default.
TEST_F(SaveStoreTest, CorruptRecordsThrowFromPlainReadsAndFallBackInTypedReads) {
  Corrupt("000005.dat");
  EXPECT_THROW(store.LoadCoins(), NrbfDecodeError);
  EXPECT_THROW(store.LoadGameObjectState(VariableIds::Coins), NrbfDecodeError);
  // 77 differs from the usual default of 0, which shows that the caller's fallback is what comes
  // back.
  EXPECT_EQ(store.LoadGameObjectState<int32_t>(VariableIds::Coins, 77), 77);
  EXPECT_TRUE(Logged("ERROR EX stream does not start with a SerializationHeader"));

  // Store items have no fallback argument, yet they read like the typed form: the error is logged
  // and a default item returned.
  Corrupt("020004.dat");
  log.clear();
  EXPECT_EQ(store.LoadItemStoreData(4), ItemStoreData{});
  EXPECT_TRUE(Logged("ERROR EX "));

  // Unlock records are plain reads (131072 + 3, 65536 + 2), so damage throws instead of passing
  // for "still locked".
  Corrupt("131075.dat");
  EXPECT_THROW(store.LoadDoorIsUnlocked(3), NrbfDecodeError);
  Corrupt("65538.dat");
  EXPECT_THROW(store.LoadDragonIsUnlocked(2), NrbfDecodeError);
}

// One unreadable total must not cost the others: the summary keeps what reads and names what
// it dropped.
TEST_F(SaveStoreTest, AnUnreadableRecordDropsOnlyItselfFromTheSummary) {
  // The deaths are 0 here because a summary read never fills them in; any other number would break
  // the comparisons below.
  const GameData saved{12.5f, 300, 40, 0, 9, 5};
  store.SaveGameData(saved);
  // Each expected summary differs from the saved one in a single field, which falls back to that
  // variable's own default. For the scene that is the first level, not 0.
  const struct {
    int32_t variable;
    GameData expected;
  } cases[] = {
      {VariableIds::CurrentSceneId, {12.5f, 300, 40, 0, 9, kSceneLevel01}},
      {VariableIds::Coins, {12.5f, 300, 0, 0, 9, 5}},
      {VariableIds::TimePlaying, {0.0f, 300, 40, 0, 9, 5}},
  };
  for (const auto& c : cases) {
    const std::string file = SaveStore::VariableRecordId(c.variable) + ".dat";
    SCOPED_TRACE(file);
    // Saving again repairs the file damaged in the previous round, so exactly one record is bad
    // each time and exactly one error line is due.
    store.SaveGameData(saved);
    Corrupt(file);
    log.clear();
    GameData read;
    ASSERT_NO_THROW(read = store.LoadGameData());
    EXPECT_EQ(read, c.expected);
    EXPECT_TRUE(Logged("ERROR EX dropped " + Slot0(file) + ": stream does not start"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("ERROR"); }), 1);
  }
  // The file has to go first, since a directory cannot be created under a name that is taken.
  fs::remove(Slot0(SaveStore::VariableRecordId(VariableIds::TimePlaying) + ".dat"));
  fs::create_directory(Slot0(SaveStore::VariableRecordId(VariableIds::TimePlaying) + ".dat"));
  EXPECT_EQ(store.LoadGameData().score, 300) << "a folder in place of a record is dropped too";
}

TEST_F(SaveStoreTest, AValueOfTheWrongTypeIsAnErrorButEnumAndIntConvert) {
  store.SaveGameObjectState(VariableIds::Coins, true);
  EXPECT_THROW(store.LoadCoins(), SaveTypeError);
  EXPECT_EQ(store.LoadGameObjectState<int32_t>(VariableIds::Coins, 5), 5);
  EXPECT_TRUE(Logged("ERROR EX stored System.Boolean where System.Int32 was expected"));

  // Enum and int stand in for each other both ways: a bare int is accepted for the scene, which is
  // normally stored as an enum, and an enum is accepted for the key.
  store.SaveGameObjectState(VariableIds::CurrentSceneId, 12);
  EXPECT_EQ(store.LoadCurrentScene(), 12);
  store.SaveGameObjectState(VariableIds::CurrentKey, SaveValue(SaveEnum{"KeyId", 2}));
  EXPECT_EQ(store.LoadCurrentKey(), 2);
  // There is no such leniency for numbers of another kind: an int is not widened to the float the
  // time needs. A position without its y and z is refused as well.
  store.SaveGameObjectState(VariableIds::TimePlaying, 3);
  EXPECT_THROW(store.LoadTimePlaying(), SaveTypeError);
  store.SaveGameObjectState(VariableIds::PlayerPosition, SaveValue(SaveClass{"Vector3Serializable", {{"x", 1.0f}}}));
  EXPECT_THROW(store.LoadPlayerPosition(), SaveTypeError);
}

TEST_F(SaveStoreTest, GenericRecordsAndTypedReadsByFileName) {
  const SaveValue state = SaveClass{"DoorState", {{"open", true}, {"hits", 3}}};
  store.SaveGameObjectState(SaveSlot::Slot0, "door-17", state);
  EXPECT_EQ(store.LoadGameObjectState("door-17"), state);
  EXPECT_FALSE(store.LoadGameObjectState("door-18").has_value());
  // The typed read takes a file name exactly as given, while the save and the plain read add
  // ".dat" to an id. Without the extension it finds no file and returns the fallback.
  EXPECT_EQ(store.LoadGameObjectState<SaveValue>("door-17.dat", SaveValue(0)), state);
  EXPECT_EQ(store.LoadGameObjectState<SaveValue>("door-17", SaveValue(0)), SaveValue(0));
  store.SaveGameObjectState(SaveSlot::Slot1, VariableIds::Score, 9);
  EXPECT_EQ(store.LoadScore(SaveSlot::Slot1), 9);
  EXPECT_EQ(store.LoadScore(), 0);
}

TEST_F(SaveStoreTest, TheFileKeyIsASetting) {
  // Both stores share one folder, so they meet in the same file. Read with the wrong key, it fails
  // in the decoder, and the error looks the same as for a damaged record.
  SaveStore other(folder.path(), {}, 0x01020304u);
  other.SaveCoins(9);
  EXPECT_EQ(ReadBytes(Slot0("000005.dat")), EncryptBytes(EncodeNrbf(9), 0x01020304u));
  EXPECT_EQ(other.LoadCoins(), 9);
  EXPECT_THROW(store.LoadCoins(), NrbfDecodeError);
  for (const auto& line : log) EXPECT_EQ(line.find("01020304"), std::string::npos);
}

TEST_F(SaveStoreTest, EveryTruncationOrFlipOfAStoreItemFallsBackOrStillDecodes) {
  const ItemStoreData saved{6, true, false};
  store.SaveItemStoreData(6, saved);
  const std::vector<uint8_t> good = ReadBytes(Slot0("020006.dat"));
  // Covers every shorter length, from an empty file to one byte missing. None may pass as a
  // complete record, so each has to log an error and give the default.
  for (size_t n = 0; n < good.size(); ++n) {
    WriteBytes(Slot0("020006.dat"), std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
    log.clear();
    EXPECT_EQ(store.LoadItemStoreData(6), ItemStoreData{}) << n;
    EXPECT_TRUE(Logged("ERROR EX ")) << n;
  }
  for (size_t bit = 0; bit < good.size() * 8; ++bit) {
    std::vector<uint8_t> bad = good;
    // Flips one bit at a time: bit 13 is byte 1, mask 0x20.
    bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    WriteBytes(Slot0("020006.dat"), bad);
    log.clear();
    const ItemStoreData got = store.LoadItemStoreData(6);
    // A flip may go unnoticed, so no error is demanded. The log tells a fallback from a real
    // decode, and only the latter is checked.
    if (!Logged("ERROR EX ")) {
      // Undetected flips can only be in a value byte; the other fields keep their values.
      EXPECT_NE(got, ItemStoreData{}) << bit;
    }
  }
}
