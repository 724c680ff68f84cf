// The SaveSystem component and GamePersistenceSystem over real files in a temporary data
// folder: where each value goes, what a fresh slot reads, the persistent objects' states.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "game/persistence/GamePersistenceSystem.h"
#include "game/persistence/ISavableGameObject.h"
#include "game/persistence/PersistentGameObject.h"
#include "game/persistence/SaveSystem.h"
#include "support/GameTestWorld.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A persistent object whose two pairs of hooks store different things, so a test can tell which
// path ran. SaveState and LoadState use a bare int, OnSaveGame and OnLoadGame a string with a
// "whole:" prefix. The loads counter shows whether a load hook was called at all.
struct Counter : engine::Component, ISavableGameObject {
  int value = 0;
  int loads = 0;
  persistence::SaveValue SaveState() override { return value; }
  void LoadState(const persistence::SaveValue& v) override {
    value = v.As<int32_t>();
    ++loads;
  }
  persistence::SaveValue OnSaveGame() override { return std::string("whole:") + std::to_string(value); }
  void OnLoadGame(const persistence::SaveValue& v) override {
    // Skips the six characters of "whole:" and adds one on purpose: a saved 3 comes back as 4,
    // which the int path could not produce.
    value = std::stoi(v.As<std::string>().substr(6)) + 1;
    ++loads;
  }
};

// The shared game test world on the flow fixture content, with nothing in it yet.
struct SaveSystemComponentTest : ::testing::Test, test_support::GameTestWorld {
  const std::string folder = data.path();

  SaveSystemComponentTest()
      : GameTestWorld({.contentRoot = std::string(GAME_TEST_FIXTURES) + "/flow/content", .physics = false,
                       .input = false, .scene = "", .gameManager = false}) {
    // The file key is static and outlives a test, so it is set here and restored in the
    // destructor. Otherwise a test that changes it would leave later ones unable to read records
    // written under the default.
    SaveSystem::SetFileKey(persistence::kDefaultFileKey);
  }
  ~SaveSystemComponentTest() override { SaveSystem::SetFileKey(persistence::kDefaultFileKey); }
  std::string Slot0(const std::string& file) const { return folder + "/Slot0/" + file; }
  // The id becomes the name of the object's record file. With savable false the object has an id
  // but no state to save, and the result is null.
  Counter* MakeCounter(const std::string& id, bool savable = true) {
    engine::GameObject* go = rt.CreateObject("Object " + id);
    go->AddComponent<PersistentGameObject>()->SetId(id);
    return savable ? go->AddComponent<Counter>() : nullptr;
  }
};

TEST_F(SaveSystemComponentTest, CreationSetsAndLogsGamePath) {
  SaveSystem* save = SaveSystem::instance();
  ASSERT_NE(save, nullptr);
  // The component sits in the scene that survives scene loads, so it is not torn down with a
  // level.
  EXPECT_EQ(save->gameObject()->scene(), rt.dontDestroyOnLoadScene());
  EXPECT_EQ(SaveSystem::gamePath(), folder + "/");
  EXPECT_TRUE(log.Contains("gamePath " + folder + "/"));
}

TEST_F(SaveSystemComponentTest, AFreshInstallReadsTheDefaults) {
  // These are the store's defaults seen through the game's own types: no key and no dragon arrive
  // as None, and the position as a Vec3.
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level01);
  EXPECT_EQ(SaveSystem::LoadScore(), 0);
  EXPECT_EQ(SaveSystem::LoadCoins(), 0);
  EXPECT_EQ(SaveSystem::LoadHealth(), 4);
  EXPECT_EQ(SaveSystem::LoadHeroLevel(), 1);
  EXPECT_EQ(SaveSystem::LoadCurrentKey(), KeyId::None);
  EXPECT_EQ(SaveSystem::LoadCurrentDragon(), DragonId::None);
  EXPECT_EQ(SaveSystem::LoadPlayerPosition(), engine::Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(SaveSystem::LoadTimePlaying(), 0);
  EXPECT_EQ(SaveSystem::LoadItemStoreData(3), ItemStoreData{});
  EXPECT_FALSE(SaveSystem::HasGamesSaved());
  EXPECT_FALSE(fs::exists(folder + "/Slot0")) << "reads create nothing";
}

TEST_F(SaveSystemComponentTest, EachValueGoesToItsOwnFile) {
  struct Case {
    std::function<void()> save;
    const char* file;
  };
  // Each entry pairs one save call with the file it must create. The names are part of the save
  // format: changing one makes existing saves read as defaults.
  const Case cases[] = {
      {[] { SaveSystem::SaveCurrentScene(SceneId::Level05); }, "000001.dat"},
      {[] { SaveSystem::SaveScore(1); }, "000002.dat"},
      {[] { SaveSystem::SaveTimePlaying(1.5f); }, "000003.dat"},
      {[] { SaveSystem::SaveDeathsNumber(2); }, "000004.dat"},
      {[] { SaveSystem::SaveCoins(3); }, "000005.dat"},
      {[] { SaveSystem::SaveKilledEnemies(4); }, "000006.dat"},
      {[] { SaveSystem::SavePlayerPosition({1, 2}); }, "000007.dat"},
      {[] { SaveSystem::SaveCurrentDragon(DragonId::Icy); }, "000009.dat"},
      {[] { SaveSystem::SaveCurrentKey(KeyId::Key03); }, "000010.dat"},
      {[] { SaveSystem::SaveHeroHealth(3); }, "000011.dat"},
      {[] { SaveSystem::SaveHeroLevel(2); }, "000012.dat"},
      {[] { SaveSystem::SaveHeroScore(9); }, "000013.dat"},
      {[] { SaveSystem::SaveHeroXpPoints(7); }, "000014.dat"},
      {[] { SaveSystem::SaveUnlockDoor(KeyId::Key01); }, "131073.dat"},
      {[] { SaveSystem::SaveItemStoreData(1, ItemStoreData{1, true, false}); }, "020001.dat"},
      {[] { SaveSystem::SaveUnlockDragon(DragonId::Blaster, 0); }, "65537.dat"},
      {[] { SaveSystem::SaveGameObjectState(SaveSystem::currentSlot, std::string("crate-7"), SaveValue(true)); },
       "crate-7.dat"},
  };
  for (const Case& c : cases) {
    c.save();
    EXPECT_TRUE(fs::exists(Slot0(c.file))) << c.file;
  }
  // Having as many files as cases proves two things at once: no two calls share a file, and none
  // leaves an extra one, such as a temporary, behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/Slot0"), fs::directory_iterator()),
            static_cast<long>(std::size(cases)))
      << "the key record and the store item share a base but not a file";
  EXPECT_TRUE(log.Contains(" SaveGameObjectState gamePath " + folder + "/"));
  EXPECT_TRUE(log.Contains(Slot0("000005.dat")));
}

TEST_F(SaveSystemComponentTest, ValuesReadBackAndAStoredZeroHealthOrLevelReadsAsTheDefault) {
  SaveSystem::SaveCurrentScene(SceneId::Level12);
  // Only x and y are saved; z reads back as 0.
  SaveSystem::SavePlayerPosition({2.5f, -1});
  SaveSystem::SaveItemStoreData(4, ItemStoreData{4, true, true});
  // The component keeps the store's rule that a stored 0 means the default here, so a hero saved
  // with no health comes back with 4.
  SaveSystem::SaveHeroHealth(0);
  SaveSystem::SaveHeroLevel(0);
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level12);
  EXPECT_EQ(SaveSystem::LoadPlayerPosition(), engine::Vec3(2.5f, -1, 0));
  EXPECT_EQ(SaveSystem::LoadItemStoreData(4), (ItemStoreData{4, true, true}));
  EXPECT_EQ(SaveSystem::LoadHealth(), 4);
  EXPECT_EQ(SaveSystem::LoadHeroLevel(), 1);
  SaveSystem::SaveHeroHealth(2);
  EXPECT_EQ(SaveSystem::LoadHealth(), 2);
}

TEST_F(SaveSystemComponentTest, KeysDragonsAndCoins) {
  SaveSystem::SaveCurrentKey(KeyId::Key02);
  // Carrying a key makes it used but does not unlock its door; only SaveUnlockDoor writes that
  // record.
  EXPECT_TRUE(SaveSystem::LoadKeyWasUsed(KeyId::Key02)) << "the carried key, without a record";
  EXPECT_FALSE(SaveSystem::LoadDoorIsUnlocked(KeyId::Key02));
  EXPECT_FALSE(SaveSystem::LoadKeyWasUsed(KeyId::Key01));
  // A local type is enough here because the overload relies only on a keyId member, not on a
  // particular class.
  struct KeyObject {
    KeyId keyId;
  };
  SaveSystem::SaveUnlockDoor(KeyObject{KeyId::Key01});
  EXPECT_TRUE(SaveSystem::LoadKeyWasUsed(KeyId::Key01));

  SaveSystem::SaveCoins(100);
  struct DragonObject {
    DragonId dragonId;
    int dragonCost;
  };
  // Works the same way through dragonId and dragonCost. The cost comes off the stored coins, 100 -
  // 30 = 70, and only the dragon that was bought is unlocked.
  SaveSystem::SaveUnlockDragon(DragonObject{DragonId::Pyro, 30});
  EXPECT_EQ(SaveSystem::LoadCoins(), 70);
  EXPECT_TRUE(SaveSystem::LoadDragonIsUnlocked(DragonId::Pyro));
  EXPECT_FALSE(SaveSystem::LoadDragonIsUnlocked(DragonId::Icy));
}

TEST_F(SaveSystemComponentTest, SlotsAndSummaries) {
  // The 9 is the number of kills, which this form does not write, so it reads back as 0 below. The
  // slot is named explicitly because the current one is still Slot0 at this point.
  SaveSystem::SaveGameData(SlotId::Slot1, GameData{12.5f, 40, 6, 0, 9, 3});
  SaveSystem::SetCurrentSlot(SlotId::Slot1);
  GameData g = SaveSystem::LoadGameData();
  EXPECT_EQ(g.score, 40);
  EXPECT_EQ(g.coins, 6);
  EXPECT_EQ(g.currentSceneId, 3);
  EXPECT_EQ(g.killedEnemies, 0) << "the slot form does not save the kills";
  EXPECT_TRUE(SaveSystem::HasGamesSaved());
  EXPECT_TRUE(SaveSystem::HasOnlyOnGameSaved());
  // Unlike the store, which throws for a bad slot, the component logs the refusal and keeps the
  // current slot, so the game carries on with a valid one.
  SaveSystem::SetCurrentSlot(static_cast<SlotId>(7));
  EXPECT_EQ(SaveSystem::currentSlot, SlotId::Slot1) << "not a slot: refused";
  EXPECT_TRUE(log.Contains("SetCurrentSlot: 7 is not a slot"));
  SaveSystem::SetDefaultSlot();
  EXPECT_EQ(SaveSystem::currentSlot, SlotId::Slot0);

  SaveSystem::DeleteSaveGame(SlotId::Slot1);
  EXPECT_TRUE(fs::exists(folder + "/Slot1"));
  // The emptied folder still counts as a saved game, although its summary is all defaults.
  EXPECT_TRUE(SaveSystem::HasGamesSaved());
  EXPECT_EQ(SaveSystem::LoadGameData(SlotId::Slot1), GameData{});
}

TEST_F(SaveSystemComponentTest, TypedReadsFallBackAndPlainReadsThrowOnABrokenRecord) {
  // Saving first creates the slot folder; the stream that overwrites the record next would not
  // create it.
  SaveSystem::SaveScore(5);
  { std::ofstream(Slot0("000002.dat"), std::ios::trunc) << "garbage!"; }
  // The fallbacks 11 and 12 differ from the stored 5 and the usual default 0, so neither of those
  // can pass for them.
  EXPECT_EQ(SaveSystem::LoadGameObjectState<int32_t>(VariableId::Score, 11), 11);
  EXPECT_TRUE(log.Contains("ERROR EX "));
  // Read by file name, the extension has to be given, and the same damaged record falls back in
  // the same way.
  EXPECT_EQ(SaveSystem::LoadGameObjectState<int32_t>(std::string("000002.dat"), 12), 12);
  EXPECT_ANY_THROW(SaveSystem::LoadScore());
}

TEST_F(SaveSystemComponentTest, TheFileKeySettingChangesTheEncoding) {
  SaveSystem::SaveScore(77);
  // The new key applies to reads and writes from here on, but the existing file stays encoded
  // under the old one until the next save replaces it.
  SaveSystem::SetFileKey(0x12345678u);
  EXPECT_EQ(SaveSystem::LoadGameObjectState<int32_t>(VariableId::Score, -1), -1) << "another key cannot read it";
  SaveSystem::SaveScore(78);
  EXPECT_EQ(SaveSystem::LoadScore(), 78);
}

TEST_F(SaveSystemComponentTest, PersistentObjectStatesRoundTripAndObjectsWithoutStateAreSkipped) {
  Counter* a = MakeCounter("a");
  Counter* b = MakeCounter("b");
  MakeCounter("plain", /*savable=*/false);
  a->value = 3;
  b->value = 4;
  // Writes one file per persistent object that has state; the object without any is passed over
  // and gets no file.
  SaveSystem::SaveGameObjectsState();
  EXPECT_TRUE(fs::exists(Slot0("a.dat")));
  EXPECT_TRUE(fs::exists(Slot0("b.dat")));
  EXPECT_FALSE(fs::exists(Slot0("plain.dat")));
  // Zeroed so that the values checked below can only come from the files.
  a->value = b->value = 0;
  Counter* fresh = MakeCounter("never-saved");
  fresh->value = 9;
  SaveSystem::LoadGameObjectsState();
  EXPECT_EQ(a->value, 3);
  EXPECT_EQ(b->value, 4);
  EXPECT_EQ(fresh->value, 9) << "no record: left untouched";
  // The count shows that LoadState was not called at all, rather than called with some default.
  EXPECT_EQ(fresh->loads, 0);

  // The whole-game calls take the other pair of hooks: a's 3 is stored as "whole:3" and returns as
  // 4.
  SaveSystem::SaveGameState();
  a->value = 0;
  SaveSystem::LoadGameState();
  EXPECT_EQ(a->value, 4) << "through OnSaveGame / OnLoadGame";
}

TEST_F(SaveSystemComponentTest, OneUnreadableObjectRecordDropsOnlyThatObject) {
  Counter* a = MakeCounter("a");
  Counter* b = MakeCounter("b");
  Counter* c = MakeCounter("c");
  a->value = 1;
  b->value = 2;
  c->value = 3;
  SaveSystem::SaveGameObjectsState();
  { std::ofstream(Slot0("b.dat"), std::ios::trunc) << "garbage!"; }
  a->value = b->value = c->value = 0;
  // The damaged record must neither throw out of the load nor end it early: a and c have to be
  // restored in whatever order the objects are visited.
  ASSERT_NO_THROW(SaveSystem::LoadGameObjectsState());
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(b->value, 0) << "left as the scene built it";
  EXPECT_EQ(c->value, 3);
  // The log names the object by its id, so a player's report shows which state was lost.
  EXPECT_TRUE(log.Contains("SaveSystem: dropped the saved state of 'b': "));
  EXPECT_FALSE(log.Contains("saved state of 'a'"));
  EXPECT_FALSE(log.Contains("saved state of 'c'"));
}

TEST_F(SaveSystemComponentTest, AnIdThatWouldLeaveTheSlotFolderIsRefused) {
  // Joined to the slot folder, this id would give Slot0/../escape.dat, a file beside the slots.
  // The refusal is logged and does not throw.
  Counter* c = MakeCounter("../escape");
  c->value = 1;
  SaveSystem::SaveGameObjectsState();
  EXPECT_FALSE(fs::exists(folder + "/escape.dat"));
  EXPECT_TRUE(log.Contains("cannot name a record file"));
}

TEST_F(SaveSystemComponentTest, EditorSwitchesSaveAndLoadInTheNextFrame) {
  SaveSystem* save = SaveSystem::instance();
  Counter* c = MakeCounter("switch");
  c->value = 6;
  // The switches work once: the next step does the work and clears the flag, so a single tick does
  // not save or load again in every frame.
  save->saveState = true;
  rt.StepFixed();
  EXPECT_FALSE(save->saveState);
  EXPECT_TRUE(fs::exists(Slot0("switch.dat")));
  c->value = 0;
  save->loadState = true;
  rt.StepFixed();
  EXPECT_FALSE(save->loadState);
  EXPECT_EQ(c->value, 6);
}

TEST_F(SaveSystemComponentTest, WholeGameFileRoundTripsAndIgnoresOtherValues) {
  auto* gps = Persistence::GamePersistenceSystem::instance();
  ASSERT_NE(gps, nullptr);
  // A missing file gives an empty optional, not a default game, so callers can tell "nothing
  // saved" from a saved game full of zeros.
  EXPECT_EQ(gps->LoadGame(), std::nullopt);
  Persistence::GameData d{5, {1, 2, 0}, 30.5f, 2};
  gps->SaveGame(d);
  // The whole game lives in its own slot0/game.data, apart from the per-value records in Slot0.
  EXPECT_TRUE(fs::exists(folder + "/slot0/game.data"));
  EXPECT_EQ(gps->LoadGame(), d);
  // A plain load leaves this flag alone and only the second form sets it. OnLoadSceneStart clears
  // it again, so one request serves one scene load.
  EXPECT_FALSE(gps->updatePlayerPosition);
  EXPECT_EQ(gps->LoadGameAndUpdatePlayerPosition(), d);
  EXPECT_TRUE(gps->updatePlayerPosition);

  // Earlier calls may have logged this path already, so the log is emptied to make sure the match
  // below comes from the delayed read.
  log.Clear();
  gps->OnLoadSceneStart();
  EXPECT_FALSE(gps->updatePlayerPosition);
  for (int i = 0; i < 8; ++i) rt.StepFixed();
  EXPECT_TRUE(log.Contains(folder + "/slot0/game.data")) << "read again 0.1 s later";

  // The record is intact but holds an int instead of a saved game, and that counts as no game
  // rather than as an error.
  persistence::WriteRecordFile(folder + "/slot0/game.data", SaveValue(int32_t{3}), persistence::RecordCodec{false});
  EXPECT_EQ(gps->LoadGame(), std::nullopt) << "another kind of value";
  gps->DeleteGame();
  // As with the slots, deleting takes the file and leaves the folder.
  EXPECT_TRUE(fs::exists(folder + "/slot0"));
  EXPECT_FALSE(fs::exists(folder + "/slot0/game.data"));
}

}  // namespace
