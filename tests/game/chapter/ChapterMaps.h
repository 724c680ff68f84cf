#pragma once
// The chapter's level maps as data: parsed by the engine's own map loader, with the walkable
// grid the engine bakes for them, so the checks here see exactly what the game plays.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TiledMap.h"
#include "engine/core/Math.h"
#include "engine/physics/NavigationGrid.h"

namespace chapter_test {

inline const std::vector<std::string>& ChapterLevels() {
  static const std::vector<std::string> names{"Level01", "Level02", "Level03", "Level04", "Level05"};
  return names;
}

// Every level map under content/scenes (Level01.tmj, Level02.tmj ...), in the order of their
// numbers: the campaign as far as it is drawn.
const std::vector<std::string>& CampaignLevels();
// 7 for "Level07"; 0 for a name that is not a level's.
int LevelNumber(const std::string& name);
// "Level07" for 7.
std::string LevelName(int number);
// A level-name test parameter as the test's name.
inline std::string LevelParamName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

struct LevelMap {
  std::string name;
  engine::tiled::Map map;
  std::shared_ptr<engine::NavigationGrid> walking;  // as baked when the scene is built
  std::shared_ptr<engine::NavigationGrid> dashing;  // plus the one-tile holes a dash clears

  // Objects placed from this template, in map order.
  std::vector<const engine::tiled::MapObject*> Of(const std::string& type) const;
  // Objects whose template path starts with `prefix` ("Enemies/").
  std::vector<const engine::tiled::MapObject*> Under(const std::string& prefix) const;
  const engine::tiled::MapObject* ById(int id) const;
  // Where the scene builder puts the object (a rectangle's centre), in world units.
  engine::Vec2 Position(const engine::tiled::MapObject& o) const;
  engine::Vec2 World(double px, double py) const;
  bool IsReturnDoor(const engine::tiled::MapObject& o) const;
  // The exit doors: every door but the return door.
  std::vector<const engine::tiled::MapObject*> ExitDoors() const;
  // The map's cell of a world point, as a level designer finds it: "Level07 cell 12,5"
  // (column, row; row 0 at the top, as in the drafts).
  std::string Cell(engine::Vec2 p) const;
  // An object and its cell: "Level07 Coins/Coin (object 31) at cell 12,5".
  std::string Where(const engine::tiled::MapObject& o) const;
};

// Loads content/scenes/<name>.tmj; nullptr with *error on failure.
std::unique_ptr<LevelMap> LoadLevel(const std::string& name, std::string* error);
// The same, from a map already parsed (and perhaps edited by a test).
std::unique_ptr<LevelMap> FromMap(const std::string& name, engine::tiled::Map map, std::string* error);

// A path over the grid ends in the target's own cell (never a stand-in nearest cell).
bool Reaches(const engine::NavigationGrid& grid, engine::Vec2 from, engine::Vec2 to);
bool OnWalkableCell(const engine::NavigationGrid& grid, engine::Vec2 p);
// Length of the shortest path, corners summed; nullopt when there is none.
std::optional<float> PathLength(const engine::NavigationGrid& grid, engine::Vec2 from, engine::Vec2 to,
                                std::vector<engine::Vec2>* corners = nullptr);

// A string or bool property of a map object, as written in the map.
const engine::tiled::Property* FindProp(const engine::tiled::MapObject& o, const std::string& name);

}  // namespace chapter_test
