// The chapter's levels stay playable: each has its arrival door with the hero at it, one
// way out (the princess at the chapter's end), and everything the hero must or may reach
// lies on ground he can get to over the level's walkable grid, dashing only where a level
// is meant to teach the dash.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ChapterMaps.h"

namespace chapter_test {
namespace {

using engine::Vec2;
using engine::tiled::MapObject;

struct LevelCase {
  const char* name;
  bool dashOnTheWay;  // the way to the goal crosses a gap that only a dash clears
  bool lockedExit;
  bool princessGoal;
};

const LevelCase kLevels[] = {
    {"Level01", false, false, false}, {"Level02", true, false, false}, {"Level03", false, true, false},
    {"Level04", false, false, false}, {"Level05", true, false, true},
};

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; }

class ChapterLevel : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    std::string error;
    level = LoadLevel(GetParam().name, &error);
    ASSERT_NE(level, nullptr) << error;
    auto heroes = level->Of("Characters/Hero");
    ASSERT_EQ(heroes.size(), 1u) << "one hero";
    start = level->Position(*heroes[0]);
  }
  // The exit door, or the princess where the chapter ends.
  const MapObject* Goal() const {
    if (GetParam().princessGoal) {
      auto p = level->Of("Characters/Princess");
      return p.size() == 1 ? p[0] : nullptr;
    }
    std::vector<const MapObject*> exits;
    for (const MapObject* d : level->Of("Doors/Door"))
      if (!level->IsReturnDoor(*d)) exits.push_back(d);
    return exits.size() == 1 ? exits[0] : nullptr;
  }
  std::unique_ptr<LevelMap> level;
  Vec2 start;
};

TEST_P(ChapterLevel, HasItsDoorsHeroCameraAndManager) {
  std::vector<const MapObject*> returns, exits;
  for (const MapObject* d : level->Under("Doors/")) (level->IsReturnDoor(*d) ? returns : exits).push_back(d);
  ASSERT_EQ(returns.size(), 1u) << "one return door, where the hero arrives";
  EXPECT_LE((level->Position(*returns[0]) - start).Length(), 3.f) << "the hero starts at the return door";
  if (GetParam().princessGoal) {
    EXPECT_EQ(level->Of("Characters/Princess").size(), 1u) << "the princess ends the chapter";
    EXPECT_TRUE(exits.empty()) << "no door out of the chapter's last level: there is no next level yet";
  } else {
    EXPECT_EQ(exits.size(), 1u) << "one exit door";
    EXPECT_TRUE(level->Of("Characters/Princess").empty());
  }
  EXPECT_EQ(level->Of("Camera/MainCamera").size(), 1u);
  EXPECT_EQ(level->Of("Game/LevelManager").size(), 1u);

  // The camera areas hold the camera inside the map, and one of them holds the hero's start.
  auto areas = level->Of("Camera/CameraArea");
  ASSERT_FALSE(areas.empty());
  bool startCovered = false;
  for (const MapObject* a : areas) {
    EXPECT_GT(a->width, 0);
    EXPECT_GT(a->height, 0);
    EXPECT_GE(a->x, 0);
    EXPECT_GE(a->y, 0);
    EXPECT_LE(a->x + a->width, level->map.width * level->map.tileWidth);
    EXPECT_LE(a->y + a->height, level->map.height * level->map.tileHeight);
    Vec2 lo = level->World(a->x, a->y + a->height), hi = level->World(a->x + a->width, a->y);
    startCovered |= start.x >= lo.x && start.x <= hi.x && start.y >= lo.y && start.y <= hi.y;
  }
  EXPECT_TRUE(startCovered);
}

TEST_P(ChapterLevel, HeroWalksToTheGoal) {
  ASSERT_TRUE(OnWalkableCell(*level->walking, start)) << "the hero starts on walkable ground";
  const MapObject* goal = Goal();
  ASSERT_NE(goal, nullptr);
  Vec2 to = level->Position(*goal);
  EXPECT_TRUE(Reaches(*level->dashing, start, to)) << "the goal is reachable";
  if (GetParam().dashOnTheWay)
    EXPECT_FALSE(Reaches(*level->walking, start, to)) << "this level teaches the dash: walking alone must not do";
  else
    EXPECT_TRUE(Reaches(*level->walking, start, to)) << "reachable without a dash";
}

TEST_P(ChapterLevel, PlacedThingsStandOnGroundTheHeroReaches) {
  // Pick-ups, chests, props and keys must be reachable, or the rank and the key would be
  // out of reach; enemies and the princess must at least stand on walkable ground.
  const std::vector<std::string> reachable{"Coins/", "Chests/", "Props/", "Keys/", "Apple/", "Doors/"};
  const std::vector<std::string> standing{"Enemies/", "Characters/"};
  for (const auto& layer : level->map.layers)
    for (const MapObject& o : layer.objects) {
      auto under = [&](const std::vector<std::string>& prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return o.type.rfind(p, 0) == 0; });
      };
      Vec2 p = level->Position(o);
      std::string what = o.type + " (object " + std::to_string(o.id) + ")";
      if (under(reachable)) {
        EXPECT_TRUE(Reaches(*level->dashing, start, p)) << what << " is out of the hero's reach";
      } else if (under(standing)) {
        EXPECT_TRUE(OnWalkableCell(*level->walking, p)) << what << " stands off the walkable ground";
      }
    }
}

TEST_P(ChapterLevel, HasCoinsForTheRank) {
  // The rank weighs the coins taken against the coins placed, so a level needs enough.
  size_t coins = level->Of("Coins/Coin").size();
  EXPECT_GE(coins, 10u);
  EXPECT_LE(coins, 30u);
}

TEST_P(ChapterLevel, GoblinsWalkTheirWayPointsOnOpenGround) {
  for (const MapObject* goblin : level->Of("Enemies/Goblin")) {
    const engine::tiled::Property* ref = FindProp(*goblin, "EnemyPatrolState.wayPointsManager");
    ASSERT_NE(ref, nullptr) << "goblin " << goblin->id << " has no way points";
    ASSERT_EQ(ref->type, "object");
    const MapObject* route = level->ById(ref->value.get<int>());
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->type, "Game/WayPoints");
    ASSERT_GE(route->polyline.size(), 2u) << "a way-points object is a polyline";
    Vec2 prev{};
    for (size_t i = 0; i < route->polyline.size(); ++i) {
      Vec2 p = level->World(route->x + route->polyline[i].first, route->y + route->polyline[i].second);
      EXPECT_TRUE(OnWalkableCell(*level->walking, p)) << "way point " << i << " of goblin " << goblin->id;
      if (i > 0) {
        EXPECT_TRUE(level->walking->LineOfSight(prev, p)) << "leg " << i << " of goblin " << goblin->id;
      }
      prev = p;
    }
    EXPECT_TRUE(OnWalkableCell(*level->walking, level->Position(*goblin)));
  }
}

INSTANTIATE_TEST_SUITE_P(Chapter, ChapterLevel, ::testing::ValuesIn(kLevels), CaseName);

TEST(ChapterLayout, LevelsAreDistinctAndSized) {
  std::set<std::vector<uint32_t>> grounds;
  for (const std::string& name : ChapterLevels()) {
    std::string error;
    auto level = LoadLevel(name, &error);
    ASSERT_NE(level, nullptr) << error;
    EXPECT_GE(level->map.width, 40) << name;
    EXPECT_LE(level->map.width, 80) << name;
    EXPECT_GE(level->map.height, 20) << name;
    EXPECT_LE(level->map.height, 40) << name;
    // The border is closed: no walkable cell on the map's edge, so nothing walks off the map.
    const auto& g = *level->walking;
    for (int x = 0; x < g.width(); ++x) EXPECT_FALSE(g.IsWalkable(x, 0) || g.IsWalkable(x, g.height() - 1)) << name;
    for (int y = 0; y < g.height(); ++y) EXPECT_FALSE(g.IsWalkable(0, y) || g.IsWalkable(g.width() - 1, y)) << name;
    for (const auto& layer : level->map.layers)
      if (layer.name == "Ground") grounds.insert(layer.data);
  }
  EXPECT_EQ(grounds.size(), ChapterLevels().size()) << "no level is a copy of another";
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
