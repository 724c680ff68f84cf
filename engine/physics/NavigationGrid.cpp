/*
 * Holds a map of walkable cells and finds paths over it. FindPath() turns both ends into cells,
 * runs an A* search unless the memo already holds the route between them, then straightens that
 * route into corners. Edits raise a version number, which makes memos and planned paths stale. The
 * search buffers belong to the grid and are reused by const calls, so two searches on one grid
 * must not run at once. FromMap() builds a grid from a tile map's floor and blocking tiles.
 */
#include "engine/physics/NavigationGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TileColliders.h"

namespace engine {

namespace {
NavigationGrid* g_active = nullptr;
constexpr float kSqrt2 = 1.41421356f;
// Numbers each grid, so a memo cannot mistake a new grid at a reused address for the old one.
uint64_t g_nextSerial = 1;
}  // namespace

NavigationGrid::NavigationGrid(int width, int height, Vec2 origin, float cellSize)
    : _w(std::max(0, width)), _h(std::max(0, height)), _origin(origin), _cell(cellSize > 0 ? cellSize : 1),
      _serial(g_nextSerial++) {
  _walkable.assign(static_cast<size_t>(_w) * static_cast<size_t>(_h), 1);
}

NavigationGrid::~NavigationGrid() {
  if (g_active == this) g_active = nullptr;
}

NavigationGrid* NavigationGrid::Active() { return g_active; }

void NavigationGrid::SetActive(bool on) {
  if (on)
    g_active = this;
  else if (g_active == this)
    g_active = nullptr;
}

// Cells outside the grid count as blocked, so callers may probe neighbours without their own
// bounds check.
bool NavigationGrid::IsWalkable(int x, int y) const {
  return x >= 0 && y >= 0 && x < _w && y < _h && _walkable[_At(x, y)];
}

void NavigationGrid::SetWalkable(int x, int y, bool walkable) {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return;
  _walkable[_At(x, y)] = walkable ? 1 : 0;
  ++_version;
}

void NavigationGrid::Fill(bool walkable) {
  std::fill(_walkable.begin(), _walkable.end(), walkable ? 1 : 0);
  ++_version;
}

void NavigationGrid::MarkRect(Vec2 min, Vec2 max, bool walkable) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      Vec2 c = CellCenter(x, y);
      if (c.x >= min.x && c.x <= max.x && c.y >= min.y && c.y <= max.y) _walkable[_At(x, y)] = walkable ? 1 : 0;
    }
  ++_version;
}

// Adds blocked cells and clears none, so a moved collider's old cells stay blocked until marked
// walkable again; triggers do not block.
void NavigationGrid::MarkColliders(PhysicsSystem& physics, uint32_t mask) {
  Collider2D* found[16];
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      int n = physics.OverlapBox(CellCenter(x, y), {_cell * 0.96f, _cell * 0.96f}, 0, found, mask);
      for (int i = 0; i < n; ++i)
        if (!found[i]->isTrigger) {
          _walkable[_At(x, y)] = 0;
          break;
        }
    }
  ++_version;
}

bool NavigationGrid::WorldToCell(Vec2 p, int& x, int& y) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  float fx = std::floor((p.x - _origin.x) / _cell), fy = std::floor((p.y - _origin.y) / _cell);
  // Tested as float, because casting a float that does not fit an int is undefined. With origin 0
  // and cell size 0.5, x = 1.3 gives floor(2.6) = 2, while x = -0.1 gives -1 and is refused.
  if (fx < 0 || fy < 0 || fx >= static_cast<float>(_w) || fy >= static_cast<float>(_h)) return false;
  x = static_cast<int>(fx);
  y = static_cast<int>(fy);
  return true;
}

Vec2 NavigationGrid::CellCenter(int x, int y) const {
  return {_origin.x + (static_cast<float>(x) + 0.5f) * _cell, _origin.y + (static_cast<float>(y) + 0.5f) * _cell};
}

// Searches square rings outward and stops at the first with a walkable cell, taking the closest in
// that ring: a side neighbour (squared distance 1) beats a diagonal one (2).
bool NavigationGrid::_Nearest(int& x, int& y, int radius) const {
  if (IsWalkable(x, y)) return true;
  for (int r = 1; r <= radius; ++r) {
    int best = -1;
    float bestD = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r || !IsWalkable(x + dx, y + dy)) continue;
        float d = static_cast<float>(dx * dx + dy * dy);
        if (best < 0 || d < bestD) {
          best = static_cast<int>(_At(x + dx, y + dy));
          bestD = d;
        }
      }
    if (best >= 0) {
      x = best % _w;
      y = best / _w;
      return true;
    }
  }
  return false;
}

bool NavigationGrid::LineOfSight(Vec2 a, Vec2 b) const {
  int x0, y0, x1, y1;
  if (!WorldToCell(a, x0, y0) || !WorldToCell(b, x1, y1)) return false;
  float len = Vec2::Distance(a, b);
  int steps = std::max(1, static_cast<int>(std::ceil(len / (_cell * 0.1f))));
  int px = x0, py = y0;
  if (!IsWalkable(px, py)) return false;
  for (int i = 1; i <= steps; ++i) {
    Vec2 p = Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
    int cx, cy;
    if (!WorldToCell(p, cx, cy) || !IsWalkable(cx, cy)) return false;
    // Passing diagonally between two cells needs both side cells free (no corner cutting).
    if (cx != px && cy != py && (!IsWalkable(cx, py) || !IsWalkable(px, cy))) return false;
    px = cx;
    py = cy;
  }
  return true;
}

bool NavigationGrid::FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& corners) const {
  PathMemo memo;
  return FindPath(from, to, corners, memo);
}

bool NavigationGrid::FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& corners, PathMemo& memo) const {
  corners.clear();
  int sx, sy, gx, gy;
  if (!WorldToCell(from, sx, sy) || !WorldToCell(to, gx, gy)) return false;
  // Keyed on cells, so movement within the same cells reuses the route. A failed search is
  // remembered too.
  if (memo.grid != _serial || memo.version != _version || memo.from[0] != sx || memo.from[1] != sy ||
      memo.to[0] != gx || memo.to[1] != gy) {
    memo.grid = _serial;
    memo.version = _version;
    memo.from[0] = sx;
    memo.from[1] = sy;
    memo.to[0] = gx;
    memo.to[1] = gy;
    memo.found = _Search(sx, sy, gx, gy, memo);
  }
  if (!memo.found) return false;
  Vec2 goal = memo.goalMoved ? memo.cells.back() : to;
  // Works on a copy: the memo keeps its cell centres while the ends here become exact points. With
  // a single cell, front and back are the same entry and the goal wins.
  _cells.assign(memo.cells.begin(), memo.cells.end());
  _cells.front() = from;
  _cells.back() = goal;
  // String pulling: keep a point only where the straight line from the last kept one breaks.
  size_t anchor = 0;
  // If cell 0 sees cell 2 but not cell 3, cell 2 becomes a corner and the next line starts there.
  for (size_t k = 2; k < _cells.size(); ++k)
    if (!LineOfSight(_cells[anchor], _cells[k])) {
      corners.push_back(_cells[k - 1]);
      anchor = k - 1;
    }
  corners.push_back(goal);
  return true;
}

bool NavigationGrid::_Search(int sx, int sy, int gx, int gy, PathMemo& memo) const {
  ++_searches;
  memo.cells.clear();
  if (!_Nearest(sx, sy, 3)) return false;
  // Must be read before _Nearest() moves gx and gy.
  memo.goalMoved = !IsWalkable(gx, gy);
  if (!_Nearest(gx, gy, 6)) return false;
  size_t n = _walkable.size();
  if (_g.size() != n) {
    _g.assign(n, 0);
    _parent.assign(n, -1);
    _stamp.assign(n, 0);
  }
  // Stamps save clearing the buffers: search 1 marks with 2 and 3, search 2 with 4 and 5, so older
  // marks match neither. They are reset before doubling the counter would overflow 32 bits.
  if (++_search >= 0x7FFFFFFFu) {
    std::fill(_stamp.begin(), _stamp.end(), 0);
    _search = 1;
  }
  // Path length on an empty grid: dx = 3, dy = 1 gives 4 - 0.586 = 3.414, two straight steps and
  // one diagonal. It does not exceed the true cost, so the route found is a shortest one.
  auto h = [&](int x, int y) {
    float dx = static_cast<float>(std::abs(x - gx)), dy = static_cast<float>(std::abs(y - gy));
    return (dx + dy) + (kSqrt2 - 2) * std::min(dx, dy);
  };
  // Reversed, as the heap functions put the largest on top and the cheapest is wanted; ties go to
  // the lower index, which keeps routes repeatable.
  auto cmp = [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  };
  // _stamp: 2*search = open, 2*search+1 = closed (search counts by two).
  uint32_t open = _search * 2, closedMark = _search * 2 + 1;
  _open.clear();
  int32_t start = static_cast<int32_t>(_At(sx, sy)), target = static_cast<int32_t>(_At(gx, gy));
  _g[static_cast<size_t>(start)] = 0;
  _parent[static_cast<size_t>(start)] = -1;
  _stamp[static_cast<size_t>(start)] = open;
  _open.push_back({h(sx, sy), start});
  bool found = false;
  while (!_open.empty()) {
    std::pop_heap(_open.begin(), _open.end(), cmp);
    int32_t cur = _open.back().second;
    _open.pop_back();
    // A cell is pushed again when a cheaper way is found, so outdated entries turn up here after
    // it is closed.
    if (_stamp[static_cast<size_t>(cur)] == closedMark) continue;
    _stamp[static_cast<size_t>(cur)] = closedMark;
    if (cur == target) {
      found = true;
      break;
    }
    int cx = cur % _w, cy = cur / _w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        int nx = cx + dx, ny = cy + dy;
        if (!IsWalkable(nx, ny)) continue;
        // Same corner rule as LineOfSight(): a diagonal step needs both side cells free.
        if (dx && dy && (!IsWalkable(cx + dx, cy) || !IsWalkable(cx, cy + dy))) continue;
        size_t ni = _At(nx, ny);
        if (_stamp[ni] == closedMark) continue;
        float g = _g[static_cast<size_t>(cur)] + ((dx && dy) ? kSqrt2 : 1.f);
        if (_stamp[ni] == open && g >= _g[ni]) continue;
        _stamp[ni] = open;
        _g[ni] = g;
        _parent[ni] = cur;
        _open.push_back({g + h(nx, ny), static_cast<int32_t>(ni)});
        std::push_heap(_open.begin(), _open.end(), cmp);
      }
  }
  if (!found) return false;
  for (int32_t c = target; c >= 0; c = _parent[static_cast<size_t>(c)]) memo.cells.push_back(CellCenter(c % _w, c / _w));
  std::reverse(memo.cells.begin(), memo.cells.end());
  return true;
}

std::shared_ptr<NavigationGrid> NavigationGrid::FromMap(const tiled::Map& map, const ToWorld& toWorld,
                                                        std::string* error) {
  int w = map.width, h = map.height;
  if (w <= 0 || h <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0) {
    if (error) *error = "map has no size";
    return nullptr;
  }
  // toWorld may flip an axis, so the lower corner is taken from both ends.
  Vec2 a = toWorld(0, 0), b = toWorld(static_cast<double>(w) * map.tileWidth, static_cast<double>(h) * map.tileHeight);
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  float cell = std::fabs(b.x - a.x) / static_cast<float>(w);
  auto grid = std::make_shared<NavigationGrid>(w, h, lo, cell);
  // Kept apart so the order of layers does not matter: a blocking tile wins over floor from any
  // layer.
  std::vector<uint8_t> floor(grid->_walkable.size(), 0), blocked(grid->_walkable.size(), 0);
  bool anyFloor = false;
  std::function<bool(const std::vector<tiled::Layer>&)> scan = [&](const std::vector<tiled::Layer>& layers) {
    for (const tiled::Layer& layer : layers) {
      if (layer.kind == tiled::Layer::Kind::Group) {
        if (!scan(layer.layers)) return false;
        continue;
      }
      if (layer.kind != tiled::Layer::Kind::Tile) continue;
      std::vector<TileKind> kinds;
      if (!TileColliders::Classify(map, layer, kinds, error)) return false;
      for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == TileKind::None) continue;
        int col = static_cast<int>(i % static_cast<size_t>(layer.width)), row = static_cast<int>(i / static_cast<size_t>(layer.width));
        // Goes through world space so that layer offsets and a flipped axis land in the right
        // cell.
        Vec2 c = toWorld((col + 0.5) * map.tileWidth + layer.offsetX, (row + 0.5) * map.tileHeight + layer.offsetY);
        int x, y;
        if (!grid->WorldToCell(c, x, y)) continue;
        if (kinds[i] == TileKind::Floor) {
          floor[grid->_At(x, y)] = 1;
          anyFloor = true;
        } else {
          blocked[grid->_At(x, y)] = 1;
        }
      }
    }
    return true;
  };
  if (!scan(map.layers)) return nullptr;
  // With no floor tile in the map, every cell not blocked is walkable; with at least one, a cell
  // needs floor.
  for (size_t i = 0; i < floor.size(); ++i) grid->_walkable[i] = (!anyFloor || floor[i]) && !blocked[i];
  return grid;
}

}  // namespace engine
