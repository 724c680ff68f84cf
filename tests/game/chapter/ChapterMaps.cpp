/*
 * Turns a level's .tmj file into a LevelMap: the parsed map, the engine's walkable grid for it,
 * and a second grid that also opens one-tile holes. LoadLevel parses and hands the map to FromMap,
 * which bakes the walking grid first because the dashing one is derived from it; if either fails
 * there is no level. Object queries return pointers into the level's own map, so they must not
 * outlive it. Position turns an object into a world point, which the path helpers test against
 * whichever grid the caller passes.
 */
#include "ChapterMaps.h"
#include "BuildPaths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/content/Content.h"
#include "engine/physics/TileColliders.h"

namespace chapter_test {

using engine::NavigationGrid;
using engine::Vec2;
using engine::tiled::MapObject;

// Exactly two digits count, so "Level7" and "Level100" give 0, as does "Level00". The size test
// comes first so that the digit positions exist.
int LevelNumber(const std::string& name) {
  if (name.size() != 7 || name.compare(0, 5, "Level") != 0 || !std::isdigit(static_cast<unsigned char>(name[5])) ||
      !std::isdigit(static_cast<unsigned char>(name[6])))
    return 0;
  return std::stoi(name.substr(5));
}

const std::vector<std::string>& CampaignLevels() {
  // Scanned once per process; a level file added later is not seen.
  static const std::vector<std::string> names = [] {
    std::vector<int> numbers;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_CONTENT_DIR) + "/scenes", ec)) {
      const std::filesystem::path file = entry.path().filename();
      if (file.extension() != ".tmj") continue;
      if (int n = LevelNumber(file.stem().string()); n > 0) numbers.push_back(n);
    }
    // Directory order is unspecified, and the first-merchant test needs the levels in playing
    // order.
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(LevelName(n));
    return out;
  }();
  return names;
}

std::string LevelName(int number) { return std::string("Level") + (number < 10 ? "0" : "") + std::to_string(number); }

std::vector<const MapObject*> LevelMap::ExitDoors() const {
  std::vector<const MapObject*> out;
  for (const MapObject* d : Under("Doors/"))
    if (!IsReturnDoor(*d)) out.push_back(d);
  return out;
}

namespace {
// World y grows upward, one unit to a tile, while rows count down: on a map 20 high, (12.5, 14.5)
// is column 12, row floor(5.5) = 5. Using floor keeps a point just left of the map at column -1,
// where a plain cast would say 0.
std::string ColumnRow(const engine::tiled::Map& map, Vec2 p) {
  const int col = static_cast<int>(std::floor(p.x));
  const int row = static_cast<int>(std::floor(static_cast<float>(map.height) - p.y));
  return std::to_string(col) + "," + std::to_string(row);
}
}  // namespace

std::string LevelMap::Cell(Vec2 p) const { return name + " cell " + ColumnRow(map, p); }

std::string LevelMap::Where(const MapObject& o) const {
  const std::string named = o.name.empty() ? "" : " '" + o.name + "'";
  return name + " " + o.type + named + " (object " + std::to_string(o.id) + ") at cell " + ColumnRow(map, Position(o));
}

std::vector<const MapObject*> LevelMap::Of(const std::string& type) const {
  std::vector<const MapObject*> out;
  for (const auto& layer : map.layers)
    for (const auto& o : layer.objects)
      if (o.type == type) out.push_back(&o);
  return out;
}

// Matches at the start of the type only; an empty prefix takes in every object.
std::vector<const MapObject*> LevelMap::Under(const std::string& prefix) const {
  std::vector<const MapObject*> out;
  for (const auto& layer : map.layers)
    for (const auto& o : layer.objects)
      if (o.type.rfind(prefix, 0) == 0) out.push_back(&o);
  return out;
}

const MapObject* LevelMap::ById(int id) const {
  for (const auto& layer : map.layers)
    for (const auto& o : layer.objects)
      if (o.id == id) return &o;
  return nullptr;
}

Vec2 LevelMap::World(double px, double py) const { return engine::Content::MapToWorld(map, px, py); }

Vec2 LevelMap::Position(const MapObject& o) const {
  double px = o.x, py = o.y;
  // Tiled anchors a tile object at its bottom left, so only x moves to the middle and y stays at
  // its feet; a rectangle is anchored at its top left and moves both ways. A 32 by 16 rectangle at
  // (32, 48) gives (48, 56). Points and polylines without a size stay put.
  if (o.gid != 0) {
    px += o.width / 2;
  } else if (!o.point && (o.width > 0 || o.height > 0)) {
    px += o.width / 2;
    py += o.height / 2;
  }
  return World(px, py);
}

bool LevelMap::IsReturnDoor(const MapObject& o) const {
  if (o.type == "Doors/ReturnDoor") return true;
  const engine::tiled::Property* p = FindProp(o, "ScenePortal.isReturnPortal");
  // The short name is read only when the full one is absent, so a full one set to false still
  // decides.
  if (!p) p = FindProp(o, "isReturnPortal");
  return o.type == "Doors/Door" && p && p->value.is_boolean() && p->value.get<bool>();
}

const engine::tiled::Property* FindProp(const MapObject& o, const std::string& name) {
  return engine::tiled::FindProperty(o.properties, name);
}

namespace {

// Hole cells a dash clears: no floor and nothing solid, one tile wide between two walkable
// cells in a row or a column (the hero's dash carries him about 1.3 tiles).
std::shared_ptr<NavigationGrid> WithDashes(const LevelMap& level, std::string* error) {
  const auto& m = level.map;
  const NavigationGrid& walk = *level.walking;
  std::vector<uint8_t> floor(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0), solid(floor);
  for (const auto& layer : m.layers) {
    if (layer.kind != engine::tiled::Layer::Kind::Tile) continue;
    std::vector<engine::TileKind> kinds;
    if (!engine::TileColliders::Classify(m, layer, kinds, error)) return nullptr;
    for (size_t i = 0; i < kinds.size(); ++i) {
      // Spikes land in solid too, so a dash never opens a lava cell.
      if (kinds[i] == engine::TileKind::Floor) floor[i] = 1;
      else if (kinds[i] != engine::TileKind::None) solid[i] = 1;
    }
  }
  auto grid = std::make_shared<NavigationGrid>(walk.width(), walk.height(), walk.origin(), walk.cellSize());
  for (int y = 0; y < walk.height(); ++y)
    for (int x = 0; x < walk.width(); ++x) grid->SetWalkable(x, y, walk.IsWalkable(x, y));
  for (int row = 0; row < m.height; ++row)
    for (int col = 0; col < m.width; ++col) {
      size_t i = static_cast<size_t>(row) * static_cast<size_t>(m.width) + static_cast<size_t>(col);
      if (floor[i] || solid[i]) continue;
      int x, y;
      // The tile's centre goes through world units, so map rows and grid rows need not run the
      // same way.
      if (!walk.WorldToCell(level.World((col + 0.5) * m.tileWidth, (row + 0.5) * m.tileHeight), x, y)) continue;
      // Neighbours are read from the walking grid, not the one being filled, so an opened hole
      // never serves as ground for the next. In a row of ground, hole, hole, ground, each hole has
      // one walkable side and stays shut.
      bool across = walk.IsWalkable(x - 1, y) && walk.IsWalkable(x + 1, y);
      bool along = walk.IsWalkable(x, y - 1) && walk.IsWalkable(x, y + 1);
      if (across || along) grid->SetWalkable(x, y, true);
    }
  return grid;
}

}  // namespace

std::unique_ptr<LevelMap> FromMap(const std::string& name, engine::tiled::Map map, std::string* error) {
  auto level = std::make_unique<LevelMap>();
  level->name = name;
  level->map = std::move(map);
  // The parameter has been moved from by now; everything below must read the level's copy.
  const engine::tiled::Map& m = level->map;
  level->walking = NavigationGrid::FromMap(m, [&m](double px, double py) { return engine::Content::MapToWorld(m, px, py); },
                                           error);
  if (!level->walking) return nullptr;
  level->dashing = WithDashes(*level, error);
  if (!level->dashing) return nullptr;
  return level;
}

std::unique_ptr<LevelMap> LoadLevel(const std::string& name, std::string* error) {
  engine::tiled::LoadError le;
  auto map = engine::tiled::LoadMap(std::string(GAME_CONTENT_DIR) + "/scenes/" + name + ".tmj", &le);
  if (!map) {
    *error = le.message;
    return nullptr;
  }
  return FromMap(name, std::move(*map), error);
}

bool OnWalkableCell(const NavigationGrid& grid, Vec2 p) {
  int x, y;
  return grid.WorldToCell(p, x, y) && grid.IsWalkable(x, y);
}

bool Reaches(const NavigationGrid& grid, Vec2 from, Vec2 to) {
  std::vector<Vec2> corners;
  return OnWalkableCell(grid, from) && OnWalkableCell(grid, to) && grid.FindPath(from, to, corners);
}

std::optional<float> PathLength(const NavigationGrid& grid, Vec2 from, Vec2 to, std::vector<Vec2>* corners) {
  std::vector<Vec2> c;
  // Reaches rejects ends off walkable ground; the second search then fetches the corners. On
  // failure the caller's corners are left untouched.
  if (!Reaches(grid, from, to) || !grid.FindPath(from, to, c)) return std::nullopt;
  float length = 0;
  // Starts at the origin of the path so the first leg counts: from (0,0) by corners (3,0) and
  // (3,4) the sum is 3 + 4 = 7.
  Vec2 at = from;
  for (Vec2 p : c) {
    length += (p - at).Length();
    at = p;
  }
  if (corners) *corners = c;
  return length;
}

}  // namespace chapter_test
