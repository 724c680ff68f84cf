/*
 * Counts the coins and enemies placed in the level maps and turns the run's counters into a rank
 * letter. PlacedInLevels loads each map and sorts its objects by type, asking IsEnemyTemplate
 * about those that aren't coins; RunRank hands the totals to LevelManager's rank functions.
 */
#include "game/levels/RunTotals.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"
#include "game/flow/Identifiers.h"
#include "game/flow/SceneIds.h"
#include "game/levels/LevelManager.h"

namespace game {

namespace {

// Searches the children recursively, so a controller on a nested child makes the whole template
// count as an enemy.
bool CarriesEnemyController(const nlohmann::json& node) {
  if (!node.is_object()) return false;
  for (const auto& c : node.value("components", nlohmann::json::array()))
    if (c.is_object() && c.value("type", "") == "EnemyController") return true;
  for (const auto& child : node.value("children", nlohmann::json::array()))
    if (CarriesEnemyController(child)) return true;
  return false;
}

// Whether objects of this template are enemies; each template is read once.
bool IsEnemyTemplate(const std::string& type) {
  static std::map<std::string, bool> known;
  auto it = known.find(type);
  if (it != known.end()) return it->second;
  std::ifstream in(engine::Content::TemplateFile(type));
  // Parses without exceptions: a missing or malformed file gives a discarded value, remembered as
  // not an enemy.
  const nlohmann::json t = nlohmann::json::parse(in, nullptr, false);
  return known[type] = !t.is_discarded() && CarriesEnemyController(t);
}

}  // namespace

PlacedTotals PlacedInLevels(int lastLevel) {
  PlacedTotals totals;
  for (int n = 1; n <= lastLevel && n <= kLastLevel; ++n) {
    const std::string name = SceneName(static_cast<SceneId>(n));
    engine::tiled::LoadError error;
    auto map = engine::tiled::LoadMap(engine::Content::SceneFile(name), &error);
    if (!map) {
      engine::Log::Warning("The run's rank leaves out ", name, ": ", error.message);
      continue;
    }
    for (const auto& layer : map->layers)
      for (const auto& o : layer.objects) {
        if (o.type == "Coins/Coin") ++totals.coins;
        else if (!o.type.empty() && IsEnemyTemplate(o.type)) ++totals.enemies;
      }
  }
  return totals;
}

std::string RunRank(int coinsTaken, int enemiesKilled, const PlacedTotals& placed) {
  // Taking 30 of 40 coins and beating 10 of 20 enemies gives (0.5 + 0.75) * 0.5 = 0.625, a B. With
  // nothing placed the value falls back to 0, a D.
  return LevelManager::RankLetter(LevelManager::RankValue(coinsTaken, enemiesKilled, placed.coins, placed.enemies, 0));
}

}  // namespace game
