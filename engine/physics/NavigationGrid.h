#pragma once
// The baked navigation surface: a walkable grid (one cell per tile) with 8-neighbour A*
// that never cuts a blocked corner, and string pulling so paths bend only at corners.
// One grid is active at a time; agents path over the active one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/TiledMap.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsSystem;

class NavigationGrid {
 public:
  NavigationGrid(int width, int height, Vec2 origin, float cellSize = 1);
  ~NavigationGrid();
  NavigationGrid(const NavigationGrid&) = delete;
  NavigationGrid& operator=(const NavigationGrid&) = delete;

  int width() const { return _w; }
  int height() const { return _h; }
  Vec2 origin() const { return _origin; }  // world corner of cell (0, 0), the lower left
  float cellSize() const { return _cell; }
  uint64_t version() const { return _version; }  // changes with every edit

  bool IsWalkable(int x, int y) const;
  void SetWalkable(int x, int y, bool walkable);
  void Fill(bool walkable);
  // Cells whose centre lies in the world rectangle.
  void MarkRect(Vec2 min, Vec2 max, bool walkable);
  // Cells overlapped by a solid (non-trigger) collider of the mask become unwalkable.
  void MarkColliders(PhysicsSystem& physics, uint32_t mask);
  bool WorldToCell(Vec2 p, int& x, int& y) const;
  Vec2 CellCenter(int x, int y) const;

  // Corners from `from` (excluded) to `to` (included, or the nearest walkable cell's centre
  // when `to` is blocked). False when no path exists.
  bool FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& corners) const;
  // The cell route of a caller's last search. The route depends only on the two end cells and
  // the grid, so asking again between the same cells of an unchanged grid skips the search and
  // only bends the route to the new end points: the corners are the same as a fresh search's.
  struct PathMemo {
    uint64_t grid = 0;  // the grid's serial number: grids made later never share it
    uint64_t version = 0;
    int from[2] = {0, 0}, to[2] = {0, 0};
    bool found = false, goalMoved = false;
    std::vector<Vec2> cells;  // cell centres, start to goal
  };
  bool FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& corners, PathMemo& memo) const;
  uint64_t searches() const { return _searches; }  // cell searches run so far (profiling, tests)
  bool LineOfSight(Vec2 a, Vec2 b) const;

  static NavigationGrid* Active();
  void SetActive(bool on);
  bool isActive() const { return Active() == this; }

  // Walkable: cells with floor and without wall, block or spikes on any tile layer; a map
  // without floor tiles counts every cell without those as walkable.
  using ToWorld = std::function<Vec2(double px, double py)>;
  static std::shared_ptr<NavigationGrid> FromMap(const tiled::Map& map, const ToWorld& toWorld, std::string* error);

 private:
  bool _Nearest(int& x, int& y, int radius) const;
  bool _Search(int sx, int sy, int gx, int gy, PathMemo& memo) const;
  size_t _At(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x); }
  int _w, _h;
  Vec2 _origin;
  float _cell;
  std::vector<uint8_t> _walkable;
  uint64_t _version = 1;
  uint64_t _serial;
  // Search buffers, kept between searches.
  mutable std::vector<float> _g;
  mutable std::vector<int32_t> _parent;
  mutable std::vector<uint32_t> _stamp;
  mutable uint32_t _search = 0;
  mutable uint64_t _searches = 0;
  mutable std::vector<std::pair<float, int32_t>> _open;
  mutable std::vector<Vec2> _cells;
};

}  // namespace engine
