// The whole chapter, played like a player plays it: from the title page (Submit for a new
// game) through Level01..Level05, where the snatcher carries the princess off at the garden's
// end, and on through Level05's exit door into Level06, by a closed-loop autopilot that sees
// the scene and drives the real input. Then the save slot must hold the run (scene, score,
// coins, kills), read both through the save system and by the savetool; and the game
// executable, replaying the autopilot's recorded input with the same seed, must play the very
// same run to the very same end.
//
// God mode is switched on once Level01 has loaded (and with --set debug.godMode=true in the
// executable), so that a run cannot end in a game over: the hero still takes every hit and
// knock-back, but the test is about reaching the end, not about how well a robot fights.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "ChapterWorld.h"
#include "engine/core/StateDump.h"
#include "engine/platform/Settings.h"
#include "game/flow/GameManager.h"
#include "game/flow/StateDump.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"
#include "game/ai/final_bosses/snatcher/SnatchArea.h"
#include "game/player/PrincessController.h"
#include "game/ui/HUD.h"

namespace chapter_test {
namespace {

namespace fs = std::filesystem;

constexpr long kSubmitFrame = 90;             // the title page has faded in and focused its button
constexpr long kFramesPerLevel = 5 * 60 * 60;  // five minutes of game time
constexpr long kFramesAfterArrival = 120;      // the hero stands in Level06

// The executable's own part of the state dump (app/main.cpp), so both dumps read alike.
void AddGameStateToDumps() {
  static const bool added = [] {
    engine::StateDump::AddProvider("game", [](engine::Runtime&, nlohmann::ordered_json& out) {
      nlohmann::json g;
      game::AddGameState(g);
      for (auto& [k, v] : g.items()) out[k] = nlohmann::ordered_json::parse(v.dump());
    });
    return true;
  }();
  (void)added;
}

std::vector<std::string> RunLines(const std::string& cmd, int* status) {
  std::vector<std::string> lines;
  FILE* out = ::popen(cmd.c_str(), "r");
  if (!out) {
    *status = -1;
    return lines;
  }
  std::string line;
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, out)) {
    line += buffer;
    if (line.back() != '\n') continue;
    line.pop_back();
    lines.push_back(line);
    line.clear();
  }
  *status = ::pclose(out);
  return lines;
}

// The first place where two dumps differ, as a JSON path, or "" when they are equal.
std::string FirstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b, const std::string& at = "") {
  if (a.type() != b.type()) return at + " (" + a.dump() + " vs " + b.dump() + ")";
  if (a.is_object()) {
    for (auto& [k, v] : a.items()) {
      if (!b.contains(k)) return at + "/" + k + " (missing in the executable's dump)";
      if (std::string d = FirstDifference(v, b.at(k), at + "/" + k); !d.empty()) return d;
    }
    return a.size() == b.size() ? "" : at + " (the executable's dump has more members)";
  }
  if (a.is_array()) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (std::string d = FirstDifference(a[i], b[i], at + "/" + std::to_string(i)); !d.empty()) return d;
    return a.size() == b.size() ? "" : at + " (" + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " items)";
  }
  return a == b ? "" : at + " (" + a.dump() + " vs " + b.dump() + ")";
}

// savetool's dump of a slot folder: record file name -> its value.
std::map<std::string, nlohmann::json> SaveToolDump(const std::string& folder) {
  int status = 0;
  std::map<std::string, nlohmann::json> records;
  for (const std::string& line : RunLines(std::string(GAME_BUILD_DIR) + "/savetool dump " + folder, &status)) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    records[line.substr(0, space)] = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
  }
  EXPECT_EQ(status, 0) << "savetool dump " << folder;
  return records;
}

// `coins` is the hero's gold, which the slot keeps as its coins.
void ExpectSlotHoldsTheRun(const std::string& folder, game::SceneId scene, int score, int coins, int kills) {
  SCOPED_TRACE("savetool dump " + folder);
  std::map<std::string, nlohmann::json> records = SaveToolDump(folder);
  auto record = [&](game::VariableId id) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d.dat", static_cast<int>(id));
    auto it = records.find(name);
    return it == records.end() ? nlohmann::json() : it->second;
  };
  std::string all;
  for (auto& [name, value] : records) all += "\n  " + name + " " + value.dump();
  SCOPED_TRACE("the slot's records:" + all);
  EXPECT_EQ(record(game::VariableId::CurrentSceneId)["type"], "SceneId");
  EXPECT_EQ(record(game::VariableId::CurrentSceneId)["value"], static_cast<int>(scene)) << "the scene";
  EXPECT_EQ(record(game::VariableId::Score)["value"], score) << "the score";
  EXPECT_EQ(record(game::VariableId::Coins)["value"], coins) << "the coins";
  EXPECT_EQ(record(game::VariableId::EnemiesKilled)["value"], kills) << "the kills";
}

struct PlayThrough : ChapterWorld {};

TEST_F(PlayThrough, TheChapterPlaysFromTheTitlePageThroughTheSnatchToLevel06AndTheSlotKeepsTheRun) {
  const fs::path gameExe = fs::path(GAME_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(gameExe)) << "build the game executable (target game_exe) first: " << gameExe;
  ASSERT_TRUE(fs::exists(fs::path(GAME_BUILD_DIR) / "savetool")) << "build the savetool first";
  AddGameStateToDumps();
  // As the executable runs headless: nobody sees the frames, so none is drawn.
  render->drawing = false;
  engine::Settings settings;
  engine::Settings::SetCurrent(&settings);
  input->SetBindings(settings.bindings());

  std::string error;
  ASSERT_TRUE(rt.LoadScene("MainScreen", &error)) << error;
  game::GameManager* gm = game::GameManager::instance();
  ASSERT_NE(gm, nullptr);

  Autopilot pilot(*input);
  const std::vector<std::string> levels{"Level01", "Level02", "Level03", "Level04", "Level05", "Level06"};
  size_t reached = 0;  // levels entered so far
  long levelStarted = 0, snatchedAt = 0, arrivedAt = 0, frame = 1;
  bool savedInLevel05 = false, bannerShown = false, heldDuringSnatch = true;
  int lowestHealth = 4;  // how close the run came to the game over god mode keeps away
  std::string route;  // frames spent per level, for the log
  const auto started = std::chrono::steady_clock::now();
  for (;; ++frame) {
    if (frame == kSubmitFrame) pilot.Press("Submit", frame);
    pilot.Drive(rt, frame);
    rt.Step(rt.time.fixedDeltaTime);

    const std::string scene = rt.activeScene() ? rt.activeScene()->name : "";
    if (reached < levels.size() && scene == levels[reached]) {
      if (reached == 0) gm->godMode = true;
      if (reached > 0) route += " " + levels[reached - 1] + " " + std::to_string(frame - levelStarted);
      ++reached;
      levelStarted = frame;
    }
    if (reached == 5 && frame - levelStarted == 300) {
      savedInLevel05 = true;
      EXPECT_EQ(game::SaveSystem::LoadCurrentScene(), game::SceneId::Level05) << "the slot holds the level while it is played";
    }
    if (reached == 5) {
      game::SnatchArea* area = rt.FindObjectOfType<game::SnatchArea>();
      if (area && area->triggered && !snatchedAt) snatchedAt = frame;
      // Play holds while the snatcher flies to her and off with her.
      if (snatchedAt && frame < snatchedAt + 60 && gm->gameState != game::GameState::Loading) heldDuringSnatch = false;
      if (game::HUD* hud = rt.FindObjectOfType<game::HUD>(); hud && hud->levelText)
        bannerShown |= hud->levelText->text == "The princess has been taken!";
    }
    ASSERT_NE(gm->gameState, game::GameState::WinGame) << "Level05's princess no longer ends the game";
    if (reached == levels.size() && gm->gameState == game::GameState::InGame && !arrivedAt) arrivedAt = frame;
    if (game::PlayerController* hero = game::PlayerController::instance(); hero && reached > 0)
      lowestHealth = std::min(lowestHealth, hero->health);
    if (arrivedAt && frame >= arrivedAt + kFramesAfterArrival) break;
    ASSERT_NE(gm->gameState, game::GameState::GameOver) << "game over in " << pilot.Where();
    if (reached == 0) {
      ASSERT_LT(frame, kSubmitFrame + 600) << "Submit on the title page did not start Level01 (scene " << scene << ")";
    } else if (!arrivedAt && frame - levelStarted > kFramesPerLevel) {
      FAIL() << "stuck for five minutes of game time in " << pilot.Where() << " (frame " << frame << ", "
             << pilot.swings() << " swings, " << pilot.dashes() << " dashes so far)";
    }
  }
  ASSERT_EQ(reached, levels.size());
  EXPECT_TRUE(savedInLevel05) << "the slot was read while Level05 was played";
  EXPECT_GT(snatchedAt, 0) << "the hero stepped into the garden's snatch area";
  EXPECT_TRUE(heldDuringSnatch) << "play holds while the snatcher takes her";
  EXPECT_TRUE(bannerShown) << "the banner told the player she was taken";
  const auto played = std::chrono::steady_clock::now();
  EXPECT_EQ(rt.activeScene()->name, "Level06");
  EXPECT_EQ(gm->gameState, game::GameState::InGame);
  EXPECT_GT(pilot.dashes(), 0) << "Level02's chasm takes a dash";

  // The slot holds the run: read through the save system, and by the savetool.
  game::PlayerController* hero = game::PlayerController::instance();
  ASSERT_NE(hero, nullptr);
  const int score = gm->totalScore, coins = gm->totalCoins, kills = gm->totalKilledEnemies, gold = hero->gold();
  EXPECT_GT(score, 0);
  EXPECT_GT(coins, 0);
  EXPECT_GT(kills, 0);
  EXPECT_GE(gold, coins) << "every coin is gold too";
  EXPECT_EQ(game::SaveSystem::LoadCurrentScene(), game::SceneId::Level06);
  EXPECT_EQ(game::SaveSystem::LoadScore(), score);
  EXPECT_EQ(game::SaveSystem::LoadCoins(), gold);
  EXPECT_EQ(game::SaveSystem::LoadKilledEnemies(), kills) << "the kills are kept with the score, though nothing was won";
  const std::string slot = game::SaveSystem::gamePath() + "Slot0";
  ExpectSlotHoldsTheRun(slot, game::SceneId::Level06, score, gold, kills);
  // Read back from text, as the executable's dump is, so that numbers compare alike.
  const nlohmann::ordered_json here = nlohmann::ordered_json::parse(engine::StateDump::Capture(rt).dump());
  engine::Settings::SetCurrent(nullptr);

  // The executable plays the recorded input to the same end.
  const fs::path replay = fs::path(data.path()) / "playthrough.txt";
  ASSERT_TRUE(pilot.WriteReplay(replay.string(), &error)) << error;
  TempFolder exeData;
  std::ostringstream cmd;
  cmd << gameExe.string() << " --headless --scene MainScreen --seed 1 --frames " << frame << " --input " << replay.string()
      << " --data-dir " << exeData.path() << " --settings " << exeData.path() << "/settings.json"
      << " --set debug.godMode=true --dump-state 2>" << exeData.path() << "/stderr.txt";
  int status = 0;
  std::vector<std::string> lines = RunLines(cmd.str(), &status);
  ASSERT_EQ(status, 0) << cmd.str();
  ASSERT_FALSE(lines.empty()) << "no state dump; see " << exeData.path() << "/stderr.txt";
  const auto replayed = std::chrono::steady_clock::now();
  auto ms = [](auto d) { return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
  route += " Level06 " + std::to_string(frame - levelStarted);
  std::printf("frames per level:%s; %ld frames, %d swings, %d dashes, lowest health %d; score %d, coins %d, kills %d; "
              "in-process %s ms, executable %s ms\n",
              route.c_str(), frame, pilot.swings(), pilot.dashes(), lowestHealth, score, coins, kills, ms(played - started).c_str(),
              ms(replayed - played).c_str());
  const nlohmann::ordered_json there = nlohmann::ordered_json::parse(lines.back(), nullptr, false);
  ASSERT_FALSE(there.is_discarded()) << lines.back();
  EXPECT_EQ(there["scene"], "Level06");
  EXPECT_EQ(there["gameState"], "InGame");
  EXPECT_EQ(FirstDifference(here, there), "") << "the executable's run went another way than the in-process one";
  std::string exeSlot = slot;
  exeSlot.replace(0, data.path().size(), exeData.path());
  ExpectSlotHoldsTheRun(exeSlot, game::SceneId::Level06, score, gold, kills);
}

}  // namespace
}  // namespace chapter_test
