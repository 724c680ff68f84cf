// Every level of the campaign stays playable: its arrival door with the hero at it, one way
// out, and everything the hero must or may reach on ground he can get to over the level's
// walkable grid (dashing over one-tile holes); the first chapter's levels also teach what
// they are meant to teach. A failure names the level and the cell, for its designer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "ChapterMaps.h"

namespace chapter_test {
namespace {

using engine::Vec2;
using engine::tiled::MapObject;

// What the first chapter's levels teach, where it is known; the levels after it are held to
// what every level owes the player.
struct ChapterCase {
  const char* name;
  bool dashOnTheWay;  // the way to the goal crosses a gap that only a dash clears
  bool princessGoal;  // the level ends at the princess, not at a door
};

const ChapterCase kChapter[] = {
    {"Level01", false, false}, {"Level02", true, false}, {"Level03", false, false},
    {"Level04", false, false}, {"Level05", true, false},
};

const ChapterCase* ChapterCaseOf(const std::string& name) {
  for (const ChapterCase& c : kChapter)
    if (name == c.name) return &c;
  return nullptr;
}

class CampaignLevel : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string error;
    level = LoadLevel(GetParam(), &error);
    ASSERT_NE(level, nullptr) << GetParam() << ": " << error;
    auto heroes = level->Of("Characters/Hero");
    ASSERT_EQ(heroes.size(), 1u) << GetParam() << " needs one Characters/Hero, at its return door";
    start = level->Position(*heroes[0]);
    chapter = ChapterCaseOf(GetParam());
  }
  bool PrincessGoal() const { return chapter && chapter->princessGoal; }
  // The exit door, or the princess where the level ends at her.
  const MapObject* Goal() const {
    if (PrincessGoal()) {
      auto p = level->Of("Characters/Princess");
      return p.size() == 1 ? p[0] : nullptr;
    }
    auto exits = level->ExitDoors();
    return exits.size() == 1 ? exits[0] : nullptr;
  }
  std::unique_ptr<LevelMap> level;
  Vec2 start;
  const ChapterCase* chapter = nullptr;
};

TEST_P(CampaignLevel, HasItsDoorsHeroCameraAndManager) {
  const std::string& name = GetParam();
  std::vector<const MapObject*> returns, exits = level->ExitDoors();
  for (const MapObject* d : level->Under("Doors/"))
    if (level->IsReturnDoor(*d)) returns.push_back(d);
  ASSERT_EQ(returns.size(), 1u) << name << " needs one return door, where the hero arrives";
  EXPECT_LE((level->Position(*returns[0]) - start).Length(), 3.f)
      << "the hero starts at the return door: " << level->Where(*returns[0]) << ", hero at " << level->Cell(start);
  if (PrincessGoal()) {
    EXPECT_EQ(level->Of("Characters/Princess").size(), 1u) << "the princess ends " << name;
    EXPECT_TRUE(exits.empty()) << name << " ends at the princess: no door out";
  } else {
    EXPECT_EQ(exits.size(), 1u) << name << " needs one exit door";
  }
  EXPECT_EQ(level->Of("Camera/MainCamera").size(), 1u) << name << " needs one Camera/MainCamera";
  EXPECT_EQ(level->Of("Game/LevelManager").size(), 1u) << name << " needs one Game/LevelManager";

  // The camera areas hold the camera inside the map, and one of them holds the hero's start.
  auto areas = level->Of("Camera/CameraArea");
  ASSERT_FALSE(areas.empty()) << name << " needs a Camera/CameraArea";
  bool startCovered = false;
  for (const MapObject* a : areas) {
    EXPECT_GT(a->width, 0) << level->Where(*a);
    EXPECT_GT(a->height, 0) << level->Where(*a);
    EXPECT_GE(a->x, 0) << level->Where(*a) << " starts left of the map";
    EXPECT_GE(a->y, 0) << level->Where(*a) << " starts above the map";
    EXPECT_LE(a->x + a->width, level->map.width * level->map.tileWidth) << level->Where(*a) << " ends right of the map";
    EXPECT_LE(a->y + a->height, level->map.height * level->map.tileHeight) << level->Where(*a) << " ends below the map";
    Vec2 lo = level->World(a->x, a->y + a->height), hi = level->World(a->x + a->width, a->y);
    startCovered |= start.x >= lo.x && start.x <= hi.x && start.y >= lo.y && start.y <= hi.y;
  }
  EXPECT_TRUE(startCovered) << "no camera area holds the hero's start, " << level->Cell(start);
}

TEST_P(CampaignLevel, HeroReachesTheGoal) {
  ASSERT_TRUE(OnWalkableCell(*level->walking, start)) << "the hero starts off walkable ground, " << level->Cell(start);
  const MapObject* goal = Goal();
  ASSERT_NE(goal, nullptr) << GetParam() << " has no single goal (exit door)";
  Vec2 to = level->Position(*goal);
  EXPECT_TRUE(Reaches(*level->dashing, start, to)) << level->Where(*goal) << " cannot be reached from the start, "
                                                   << level->Cell(start) << ", even dashing over one-tile holes";
  if (!chapter) return;
  if (chapter->dashOnTheWay)
    EXPECT_FALSE(Reaches(*level->walking, start, to)) << "this level teaches the dash: walking alone must not do";
  else
    EXPECT_TRUE(Reaches(*level->walking, start, to)) << level->Where(*goal) << " needs a dash here";
}

TEST_P(CampaignLevel, PlacedThingsStandOnGroundTheHeroReaches) {
  // Pick-ups, chests, props and keys must be reachable, or the rank and the key would be
  // out of reach; enemies and the princess must at least stand on walkable ground.
  const std::vector<std::string> reachable{"Coins/", "Chests/", "Props/", "Keys/", "Apple/", "Doors/", "PowerUps/"};
  const std::vector<std::string> standing{"Enemies/", "Characters/"};
  for (const auto& layer : level->map.layers)
    for (const MapObject& o : layer.objects) {
      auto under = [&](const std::vector<std::string>& prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return o.type.rfind(p, 0) == 0; });
      };
      Vec2 p = level->Position(o);
      if (under(reachable)) {
        EXPECT_TRUE(Reaches(*level->dashing, start, p)) << level->Where(o) << " is out of the hero's reach";
      } else if (under(standing)) {
        EXPECT_TRUE(OnWalkableCell(*level->walking, p)) << level->Where(o) << " stands off the walkable ground";
      }
    }
}

TEST_P(CampaignLevel, HasCoinsForTheRank) {
  // The rank weighs the coins taken against the coins placed, so a level needs enough.
  const size_t coins = level->Of("Coins/Coin").size();
  const size_t least = chapter ? 10u : 20u;
  EXPECT_GE(coins, least) << GetParam() << " holds " << coins << " Coins/Coin";
}

TEST_P(CampaignLevel, PatrolsWalkTheirWayPointsOnOpenGround) {
  for (const auto& layer : level->map.layers)
    for (const MapObject& walker : layer.objects) {
      const engine::tiled::Property* ref = FindProp(walker, "EnemyPatrolState.wayPointsManager");
      // The chapter's goblins all walk rounds; later ones may stand guard.
      if (!ref && (walker.type != "Enemies/Goblin" || !chapter)) continue;
      ASSERT_NE(ref, nullptr) << level->Where(walker) << " has no way points (EnemyPatrolState.wayPointsManager)";
      ASSERT_EQ(ref->type, "object") << level->Where(walker);
      const MapObject* route = level->ById(ref->value.get<int>());
      ASSERT_NE(route, nullptr) << level->Where(walker) << " names a missing way-points object";
      EXPECT_EQ(route->type, "Game/WayPoints") << level->Where(*route);
      ASSERT_GE(route->polyline.size(), 2u) << level->Where(*route) << ": a way-points object is a polyline";
      Vec2 prev{};
      for (size_t i = 0; i < route->polyline.size(); ++i) {
        Vec2 p = level->World(route->x + route->polyline[i].first, route->y + route->polyline[i].second);
        EXPECT_TRUE(OnWalkableCell(*level->walking, p))
            << "way point " << i << " of " << level->Where(walker) << " lies off the ground, " << level->Cell(p);
        // The patrol walks its legs by the navigation grid, round walls.
        if (i > 0) {
          EXPECT_TRUE(Reaches(*level->walking, prev, p))
              << "leg " << i << " of " << level->Where(walker) << " has no walkable way, " << level->Cell(prev)
              << " to " << level->Cell(p);
        }
        prev = p;
      }
      EXPECT_TRUE(OnWalkableCell(*level->walking, level->Position(walker))) << level->Where(walker);
    }
}

TEST_P(CampaignLevel, BorderIsClosed) {
  // No walkable cell on the map's edge, so nothing walks off the map.
  const auto& g = *level->walking;
  auto cell = [&](int x, int y) { return level->Cell(g.CellCenter(x, y)); };
  for (int x = 0; x < g.width(); ++x)
    for (int y : {0, g.height() - 1})
      EXPECT_FALSE(g.IsWalkable(x, y)) << "open edge at " << cell(x, y);
  for (int y = 0; y < g.height(); ++y)
    for (int x : {0, g.width() - 1})
      EXPECT_FALSE(g.IsWalkable(x, y)) << "open edge at " << cell(x, y);
}

TEST_P(CampaignLevel, LockedDoorsAndKeysNameKeyAssets) {
  for (const MapObject* o : level->Under("")) {
    const engine::tiled::Property* key = FindProp(*o, "ScenePortal.keyObject");
    if (!key) key = FindProp(*o, "KeyController.keyObject");
    if (!key) continue;
    ASSERT_TRUE(key->value.is_string()) << level->Where(*o);
    const std::string asset = key->value.get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(std::string(GAME_CONTENT_DIR) + "/" + asset + ".json"))
        << level->Where(*o) << " names the key asset '" << asset << "', which does not exist";
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignLevel, ::testing::ValuesIn(CampaignLevels()), LevelParamName);

nlohmann::json ReadTemplate(const std::string& path) {
  std::ifstream in(std::string(GAME_CONTENT_DIR) + "/templates/" + path + ".json");
  return nlohmann::json::parse(in, nullptr, false);
}

// Every value of `field` anywhere in a template (its components' fields and its children's).
std::vector<int> FieldValues(const nlohmann::json& j, const std::string& field) {
  std::vector<int> out;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    if (n.is_object()) {
      for (const auto& [k, v] : n.items()) {
        if (k == field && v.is_number_integer()) out.push_back(v.get<int>());
        walk(v);
      }
    } else if (n.is_array()) {
      for (const auto& v : n) walk(v);
    }
  };
  walk(j);
  return out;
}

TEST(ChapterLayout, TheFirstMerchantsLevelPaysForHisCheapestDragon) {
  // A new player meets the first merchant with nothing saved. The coins his level is sure to
  // give (its coins and its coin chests; chests and drops are luck) must buy the cheapest
  // dragon he sells, or the store is only a price list until levels later.
  const std::vector<int> prices = FieldValues(ReadTemplate("Store/DragonRepository"), "dragonCost");
  ASSERT_FALSE(prices.empty()) << "the dragon store sells nothing";
  const int cheapest = *std::min_element(prices.begin(), prices.end());
  const std::vector<int> chestCoins = FieldValues(ReadTemplate("Chests/CoinChest"), "coinsNumber");
  ASSERT_EQ(chestCoins.size(), 1u) << "a coin chest says how many coins it holds";
  for (const std::string& name : CampaignLevels()) {
    std::string error;
    auto level = LoadLevel(name, &error);
    ASSERT_NE(level, nullptr) << error;
    if (level->Of("Characters/Merchant").empty()) continue;
    const size_t sure = level->Of("Coins/Coin").size() + level->Of("Chests/CoinChest").size() * chestCoins[0];
    EXPECT_GE(sure, static_cast<size_t>(cheapest))
        << name << " holds the first merchant and " << sure << " sure coins; his cheapest dragon costs " << cheapest;
    return;
  }
  FAIL() << "no level of the campaign holds a merchant";
}

TEST(ChapterLayout, ChapterLevelsAreSized) {
  for (const std::string& name : ChapterLevels()) {
    std::string error;
    auto level = LoadLevel(name, &error);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_GE(level->map.width, 40) << name;
    EXPECT_LE(level->map.width, 80) << name;
    EXPECT_GE(level->map.height, 20) << name;
    EXPECT_LE(level->map.height, 40) << name;
    EXPECT_LE(level->Of("Coins/Coin").size(), 30u) << name;
  }
}

TEST(ChapterLayout, KeyLiesOffTheWayToItsLockedDoor) {
  std::string error;
  auto level = LoadLevel("Level03", &error);
  ASSERT_NE(level, nullptr) << error;
  auto keys = level->Of("Keys/Key");
  ASSERT_EQ(keys.size(), 1u);
  const engine::tiled::Property* keyObject = FindProp(*keys[0], "KeyController.keyObject");
  ASSERT_NE(keyObject, nullptr);
  EXPECT_EQ(keyObject->value, "keys/Key01");

  const MapObject* door = nullptr;
  for (const MapObject* d : level->Of("Doors/Door"))
    if (!level->IsReturnDoor(*d)) door = d;
  ASSERT_NE(door, nullptr);
  const engine::tiled::Property* lock = FindProp(*door, "ScenePortal.keyObject");
  ASSERT_NE(lock, nullptr) << "the exit door is locked";
  EXPECT_EQ(lock->value, keyObject->value) << "by this key";

  Vec2 start = level->Position(*level->Of("Characters/Hero").at(0));
  Vec2 key = level->Position(*keys[0]), exit = level->Position(*door);
  std::vector<Vec2> corners;
  auto direct = PathLength(*level->walking, start, exit, &corners);
  auto toKey = PathLength(*level->walking, start, key);
  auto keyToDoor = PathLength(*level->walking, key, exit);
  ASSERT_TRUE(direct && toKey && keyToDoor) << "start, key and locked door are joined by walkable ground";
  EXPECT_GT(*toKey + *keyToDoor, *direct + 12) << "fetching the key is a detour, not on the way";
  for (Vec2 c : corners) EXPECT_GT((c - key).Length(), 4.f) << "the way to the door passes by the key";
  EXPECT_GE(level->Of("Chests/CoinChest").size(), 1u);
  EXPECT_GE(level->Of("Chests/Chest").size(), 1u);
  EXPECT_GE(level->Under("Props/").size(), 2u);
}

TEST(ChapterLayout, EveryKindOfEnemyMeetsTheHeroInLevel04) {
  std::string error;
  auto level = LoadLevel("Level04", &error);
  ASSERT_NE(level, nullptr) << error;
  for (const char* kind : {"Enemies/Slime", "Enemies/Goblin", "Enemies/Bug", "Enemies/SpikeBall", "Enemies/Mage",
                           "Enemies/Slayer"})
    EXPECT_FALSE(level->Of(kind).empty()) << kind;
}

TEST(ChapterLayout, TheFirstLevelTeachesTheSword) {
  std::string error;
  auto level = LoadLevel("Level01", &error);
  ASSERT_NE(level, nullptr) << error;
  auto enemies = level->Under("Enemies/");
  EXPECT_GE(enemies.size(), 2u);
  for (const MapObject* e : enemies) EXPECT_EQ(e->type, "Enemies/Slime") << "only slimes to start with";
  EXPECT_GE(level->Under("Props/").size(), 3u) << "pots and barrels to break";
}

TEST(ChapterLayout, ACutPathIsCaught) {
  // Walls the goal in, as a careless edit might: the reach check must notice.
  for (const std::string& name : ChapterLevels()) {
    std::string error;
    auto level = LoadLevel(name, &error);
    ASSERT_NE(level, nullptr) << error;
    engine::tiled::Map map = level->map;
    const MapObject* goal = nullptr;
    for (const auto& layer : map.layers)
      for (const auto& o : layer.objects)
        if ((o.type == "Doors/Door" && !level->IsReturnDoor(o)) || o.type == "Characters/Princess") goal = &o;
    ASSERT_NE(goal, nullptr) << name;
    int col = static_cast<int>(goal->x / map.tileWidth), row = static_cast<int>(goal->y / map.tileHeight);
    Vec2 start = level->Position(*level->Of("Characters/Hero").at(0)), to = level->Position(*goal);
    ASSERT_TRUE(Reaches(*level->dashing, start, to)) << name;

    uint32_t wall = 0;
    for (const auto& ts : map.tilesets)
      if (ts.name == "cliff") wall = static_cast<uint32_t>(ts.firstGid + 20);
    ASSERT_NE(wall, 0u);
    for (auto& layer : map.layers) {
      if (layer.name != "Walls") continue;
      for (int y = row - 2; y <= row + 2; ++y)
        for (int x = col - 2; x <= col + 2; ++x)
          if ((y == row - 2 || y == row + 2 || x == col - 2 || x == col + 2) && x >= 0 && y >= 0 && x < layer.width &&
              y < layer.height)
            layer.data[static_cast<size_t>(y * layer.width + x)] = wall;
    }
    auto cut = FromMap(name, std::move(map), &error);
    ASSERT_NE(cut, nullptr) << error;
    EXPECT_FALSE(Reaches(*cut->dashing, start, to)) << name;
  }
}

}  // namespace
}  // namespace chapter_test
