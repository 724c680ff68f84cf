// Each world of the campaign, played by the autopilot from its first level to its last exit
// door (the load of the next world's first level) or, for the last world, to the win page.
// The slot is prepared as the previous worlds would leave it, with the save system's own
// records (scene, score, coins, kills, the keys used), the game is continued from it through
// the real load sequence, and afterwards the slot must hold the run so far. God mode is on
// (the hero still takes every hit), so the test is about reaching the end: the autopilot fights
// the bosses for real, since their arenas stay locked until they fall.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "ChapterMaps.h"
#include "ChapterWorld.h"
#include "engine/platform/Settings.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneHelper.h"
#include "game/levels/keys/KeyObject.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"
#include "game/ui/WinGameScreen.h"

namespace chapter_test {
namespace {

struct World {
  const char* name;
  int first, last;
};

const World kWorlds[] = {{"CentralTown", 1, 12},
                         {"AncientForest", 13, 25},
                         {"SnowyMountains", 26, 37},
                         {"Marshlands", 38, 50},
                         {"MagicSpawn", 51, 63}};

constexpr long kWorldFramesPerLevel = 4 * 60 * 60;  // four minutes of game time
constexpr long kWorldFramesAfterEnd = 120;

// The records a run leaves when it reaches `level` having played the levels before it: a
// score, coins and kills by the levels behind, and every key whose door lies behind unlocked.
struct Prepared {
  int score = 0, coins = 0, kills = 0;
  std::set<game::KeyId> keysUsed;
};

Prepared PrepareSlot(int level) {
  Prepared p;
  p.score = 4 * (level - 1);
  p.coins = 15 * (level - 1);
  p.kills = 3 * (level - 1);
  for (int n = 1; n < level; ++n) {
    std::string error;
    auto map = LoadLevel(LevelName(n), &error);
    if (!map) continue;
    for (const auto* d : map->ExitDoors())
      if (const auto* lock = FindProp(*d, "ScenePortal.keyObject"); lock && lock->value.is_string())
        if (const game::KeyObject* key = game::KeyObject::Load(lock->value.get<std::string>())) p.keysUsed.insert(key->keyId);
  }
  game::SaveSystem::SaveCurrentScene(static_cast<game::SceneId>(level));
  game::SaveSystem::SaveScore(p.score);
  game::SaveSystem::SaveCoins(p.coins);
  game::SaveSystem::SaveKilledEnemies(p.kills);
  for (game::KeyId k : p.keysUsed) game::SaveSystem::SaveUnlockDoor(k);
  return p;
}

std::string WorldName(const ::testing::TestParamInfo<World>& info) { return info.param.name; }

struct WorldPlayThrough : ChapterWorld, ::testing::WithParamInterface<World> {};

TEST_P(WorldPlayThrough, PlaysFromItsFirstLevelToItsEnd) {
  const World w = GetParam();
  const bool lastWorld = w.last == 63;
  const int end = lastWorld ? w.last : w.last + 1;  // the next world's first level ends the run
  std::set<int> present;
  for (const std::string& n : CampaignLevels()) present.insert(LevelNumber(n));
  std::string missing;
  for (int n = w.first; n <= end; ++n)
    if (!present.count(n)) missing += " " + LevelName(n);
  if (!missing.empty()) GTEST_SKIP() << w.name << " is not drawn to its end yet; missing:" << missing;

  render->drawing = false;
  engine::Settings settings;
  ASSERT_TRUE(settings.ApplyOverride("debug.godMode=true"));
  engine::Settings::SetCurrent(&settings);
  struct Restore {
    ~Restore() { engine::Settings::SetCurrent(nullptr); }
  } restore;
  input->SetBindings(settings.bindings());

  const Prepared before = PrepareSlot(w.first);
  std::string error;
  ASSERT_TRUE(rt.LoadScene("MainScreen", &error)) << error;
  game::GameManager* gm = game::GameManager::instance();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->IsGodMode());
  ASSERT_EQ(gm->totalScore, before.score) << "the manager continues from the slot";
  game::SceneHelper::instance()->LoadScene(static_cast<game::SceneId>(w.first));

  Autopilot pilot(*input);
  int level = 0;  // the level being played
  long levelStarted = 0, endedAt = 0;
  struct Totals {
    int score, coins, kills, gold;
  } atEnd{};
  std::map<int, long> framesIn;
  std::set<game::FinalBossId> bossesBeaten;
  std::map<const void*, game::FinalBossId> bossesSeen;
  for (long frame = 1;; ++frame) {
    pilot.Drive(rt, frame);
    rt.Step(rt.time.fixedDeltaTime);
    const int now = rt.activeScene() ? LevelNumber(rt.activeScene()->name) : 0;
    if (now != level && now > 0) {
      ASSERT_EQ(now, level == 0 ? w.first : level + 1) << "the doors lead on by number";
      if (level) framesIn[level] = frame - levelStarted;
      level = now;
      levelStarted = frame;
    }
    // A boss counts as beaten when it dies in its fight, never when its arena is just left.
    for (game::FinalBossBehaviour* b : rt.FindObjectsOfType<game::FinalBossBehaviour>()) {
      bossesSeen[b] = b->finalBossId;
      if (b->Phase() == game::FinalBossPhase::Dying) bossesBeaten.insert(b->finalBossId);
    }
    const bool done = lastWorld ? gm->gameState == game::GameState::WinGame
                                : level == end && gm->gameState == game::GameState::InGame;
    if (done && !endedAt) {
      // What the slot must hold: the totals as they stood when the hero arrived (or won).
      endedAt = frame;
      game::PlayerController* hero = game::PlayerController::instance();
      atEnd = {gm->totalScore, gm->totalCoins, gm->totalKilledEnemies, hero ? hero->gold() : -1};
    }
    if (endedAt && frame >= endedAt + kWorldFramesAfterEnd) break;
    ASSERT_NE(gm->gameState, game::GameState::GameOver) << "game over in " << pilot.Where();
    if (!endedAt && frame - levelStarted > kWorldFramesPerLevel) {
      std::string bosses;
      for (game::FinalBossBehaviour* b : rt.FindObjectsOfType<game::FinalBossBehaviour>())
        bosses += " " + std::string(engine::EnumName(b->finalBossId)) + " health " + std::to_string(b->health);
      game::PlayerController* hero = game::PlayerController::instance();
      FAIL() << "stuck for four minutes of game time in " << pilot.Where() << " (game "
             << engine::EnumName(gm->gameState) << ", hero " << (hero && hero->canMove ? "can" : "cannot") << " move; "
             << pilot.swings() << " swings, "
             << pilot.dashes() << " dashes so far)" << (bosses.empty() ? "" : "; bosses alive:" + bosses);
    }
  }
  std::string route;
  for (auto& [n, frames] : framesIn) route += " " + LevelName(n) + " " + std::to_string(frames);
  std::printf("%s: frames per level:%s; %d swings, %d dashes; bosses beaten %zu\n", w.name, route.c_str(), pilot.swings(),
              pilot.dashes(), bossesBeaten.size());

  // Every final boss met in the world was beaten in its fight.
  for (auto& [boss, id] : bossesSeen)
    EXPECT_TRUE(bossesBeaten.count(id)) << std::string(engine::EnumName(id)) << " was met but not beaten";

  // The slot holds the run: the scene reached, the totals grown from the prepared ones, the
  // keys of the world's locked doors used.
  EXPECT_GT(atEnd.score, before.score);
  EXPECT_GT(atEnd.kills, before.kills);
  EXPECT_GT(atEnd.gold, before.coins);
  EXPECT_EQ(game::SaveSystem::LoadScore(), atEnd.score);
  EXPECT_EQ(game::SaveSystem::LoadKilledEnemies(), atEnd.kills);
  if (lastWorld) {
    EXPECT_FALSE(rt.FindObjectsOfType<game::WinGameScreen>().empty()) << "the win page is shown";
    EXPECT_EQ(game::SaveSystem::LoadCoins(), atEnd.coins) << "the win saves the run's coins";
    // The savetool shows the whole run from the slot's files.
    const std::string cmd = std::string(GAME_BUILD_DIR) + "/savetool dump " + game::SaveSystem::gamePath() + "Slot0";
    std::map<std::string, nlohmann::json> records;
    if (FILE* out = ::popen(cmd.c_str(), "r")) {
      char line[65536];
      while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        const size_t space = text.find(' ');
        if (space != std::string::npos)
          records[text.substr(0, space)] = nlohmann::json::parse(text.substr(space + 1), nullptr, false);
      }
      EXPECT_EQ(::pclose(out), 0) << cmd;
    }
    auto value = [&](game::VariableId id) {
      char name[32];
      std::snprintf(name, sizeof name, "%06d.dat", static_cast<int>(id));
      auto it = records.find(name);
      return it == records.end() || !it->second.is_object() ? nlohmann::json() : it->second["value"];
    };
    EXPECT_EQ(value(game::VariableId::Score), atEnd.score) << cmd;
    EXPECT_EQ(value(game::VariableId::Coins), atEnd.coins) << cmd;
    EXPECT_EQ(value(game::VariableId::EnemiesKilled), atEnd.kills) << cmd;
  } else {
    EXPECT_EQ(game::SaveSystem::LoadCurrentScene(), static_cast<game::SceneId>(end));
    EXPECT_EQ(game::SaveSystem::LoadCoins(), atEnd.gold) << "the slot keeps the hero's gold as its coins";
  }
  for (int n = w.first; n <= w.last; ++n) {
    auto map = LoadLevel(LevelName(n), &error);
    ASSERT_NE(map, nullptr) << error;
    for (const auto* d : map->ExitDoors())
      if (const auto* lock = FindProp(*d, "ScenePortal.keyObject"); lock && lock->value.is_string()) {
        const game::KeyObject* key = game::KeyObject::Load(lock->value.get<std::string>());
        ASSERT_NE(key, nullptr) << map->Where(*d);
        EXPECT_TRUE(game::SaveSystem::LoadDoorIsUnlocked(key->keyId)) << map->Where(*d) << " was opened with its key";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, WorldPlayThrough, ::testing::ValuesIn(kWorlds), WorldName);

}  // namespace
}  // namespace chapter_test
