// What the state dump gives a check that plays the game from outside (the browser check): where
// a finger presses each button, and what the save slot holds in storage.
#include <filesystem>
#include <fstream>

#include "UiTestParts.h"

#include "engine/core/StateDump.h"
#include "game/persistence/SaveSystem.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingView.h"
#include "game/ui/MainScreen.h"

using namespace game;
using ui_test::UiFixture;

namespace {

using DumpForChecksTest = UiFixture;

// Returns a pointer into the dump that was passed in, or null. It is good only until that dump is
// assigned again, so look the button up anew after each capture.
const nlohmann::ordered_json* FindButton(const nlohmann::ordered_json& dump, const std::string& name) {
  for (const auto& b : dump["ui"]["buttons"])
    if (b["name"] == name) return &b;
  return nullptr;
}

// SDL gives fingers in fractions of the window, as the dump gives the buttons.
void Tap(engine::Input& input, float x, float y) {
  // The event starts zeroed and is reused for the release, so both halves carry the same finger
  // and place and make one tap.
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  e.tfinger.x = x;
  e.tfinger.y = y;
  input.HandleEvent(e);
  e.type = SDL_FINGERUP;
  input.HandleEvent(e);
}

TEST_F(DumpForChecksTest, AFingerWhereTheDumpPlacesAButtonPressesItAndACoveredButtonIsLeftOut) {
  auto* page = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(page, nullptr);
  Seconds(1);
  nlohmann::ordered_json dump = engine::StateDump::Capture(rt);
  for (const char* name : {"PlayButton", "LeaderboardButton", "OptionsButton", "ExitButton"})
    EXPECT_NE(FindButton(dump, name), nullptr) << name;

  // The exit question covers the title: its buttons are no longer there to tap.
  page->ExitGame();
  Seconds(1);
  dump = engine::StateDump::Capture(rt);
  EXPECT_EQ(FindButton(dump, "PlayButton"), nullptr);
  ASSERT_FALSE(dump["ui"]["buttons"].empty()) << "the question's own buttons are";
  const auto no = std::find_if(dump["ui"]["buttons"].begin(), dump["ui"]["buttons"].end(),
                               [](const auto& b) { return b["name"] == "NegativeButton"; });
  ASSERT_NE(no, dump["ui"]["buttons"].end()) << dump["ui"]["buttons"].dump();
  // The coordinates go from the dump to the input unchanged, which is what an outside check would
  // do.
  Tap(*input, (*no)["x"], (*no)["y"]);
  // Gives the question time to go, so that the title's buttons are listed again in the next dump.
  Seconds(1);

  dump = engine::StateDump::Capture(rt);
  const nlohmann::ordered_json* play = FindButton(dump, "PlayButton");
  ASSERT_NE(play, nullptr) << "No gives the title back";
  Tap(*input, (*play)["x"], (*play)["y"]);
  rt.StepFixed();
  EXPECT_FALSE(page->active) << "the tap started the game";
}

TEST_F(DumpForChecksTest, TheSaveSectionReadsTheSlotFromStorageAndReportsABadRecordWithoutDroppingIt) {
  // Starts from an empty slot, so that the first capture shows the defaults.
  SaveSystem::DeleteSaveGame(SlotId::Slot0);
  EXPECT_EQ(engine::StateDump::Capture(rt)["save"],
            nlohmann::ordered_json::parse(R"({"slot": 0, "scene": "Level01", "playTime": 0.0, "position": [0.0, 0.0]})"))
      << "an empty slot reads as a new game";

  SaveSystem::SaveCurrentScene(SceneId::Level07);
  // 12.5 is exact in binary, so the float compares equal to the parsed number. An ordered_json
  // also compares the order of its keys, which makes the field order part of the check.
  SaveSystem::SaveTimePlaying(12.5f);
  SaveSystem::SavePlayerPosition({3, -4});
  EXPECT_EQ(engine::StateDump::Capture(rt)["save"],
            nlohmann::ordered_json::parse(R"({"slot": 0, "scene": "Level07", "playTime": 12.5, "position": [3.0, -4.0]})"));

  const std::filesystem::path slot = SaveSystem::gamePath() + "Slot0";
  // The paths are gathered before anything is written, so the folder is not changed while it is
  // being walked; the same list later shows that no file was removed.
  std::vector<std::filesystem::path> records;
  for (const auto& entry : std::filesystem::directory_iterator(slot)) records.push_back(entry.path());
  ASSERT_FALSE(records.empty());
  // Each stream is a temporary that closes at the end of its statement, so the bad contents are on
  // disk before the capture reads them.
  for (const auto& record : records) std::ofstream(record, std::ios::binary | std::ios::trunc) << "not a record";
  const nlohmann::ordered_json save = engine::StateDump::Capture(rt)["save"];
  EXPECT_TRUE(save.contains("error")) << save.dump();
  EXPECT_FALSE(save.contains("scene"));
  for (const auto& record : records) EXPECT_TRUE(std::filesystem::exists(record)) << record;
}

TEST_F(DumpForChecksTest, TheLeaderboardsNamesOrItsMessageAreThereWhileItIsUp) {
  // With no address for the service the leaderboard shows the scores of the local save slots.
  RankingApiClient::url.clear();
  // Gives null when the dump has no ranking entry, so null stands for no leaderboard on screen.
  auto ranking = [&] { return engine::StateDump::Capture(rt)["ui"].value("ranking", nlohmann::ordered_json()); };
  EXPECT_TRUE(ranking().is_null()) << "no leaderboard up";

  RankingView* view = RankingView::Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ranking(), nlohmann::ordered_json({{"rows", nlohmann::ordered_json::array()}, {"message", RankingView::kLocalEmpty}}));
  view->Hide();

  SaveSystem::SaveScore(SlotId::Slot0, 300);
  // Opened afresh after the score is saved. The row reads \"Slot 1\" for Slot0, as the names shown
  // count from one.
  view = RankingView::Open();
  Frames(1);
  EXPECT_EQ(ranking(), nlohmann::ordered_json({{"rows", nlohmann::ordered_json::array({"Slot 1"})}, {"message", ""}}));
  view->Hide();
  // One frame lets the closed view go before the dump is taken.
  Frames(1);
  EXPECT_TRUE(ranking().is_null()) << "closed";
}

}  // namespace
