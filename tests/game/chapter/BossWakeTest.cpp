// A boss waits asleep behind an activation area so that its title card and its fight begin with
// the boss in front of the hero. That holds only if the boss is inside the camera's view from
// every cell where the hero can first step into the area; an area drawn too wide, or a boss set
// too deep in its arena, wakes it off screen and the card names a boss nobody sees.
// Every level of the campaign that holds a boss is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <queue>
#include <set>

#include <nlohmann/json.hpp>

#include "ChapterMaps.h"
#include "support/Paths.h"

namespace chapter_test {
namespace {

using engine::Vec2;
using engine::tiled::MapObject;

// The picture is always 16:9 (other window shapes get black bars round it).
constexpr float kAspect = 16.f / 9.f;
// The boss's body must be inside the view, not just its feet on the edge.
constexpr float kMargin = 0.5f;

struct Rect {
  Vec2 lo, hi;
  bool Holds(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

float CameraHalfHeight() {
  std::ifstream in(test_support::ContentDir() + "/templates/Camera/MainCamera.json");
  const nlohmann::json t = nlohmann::json::parse(in);
  for (const auto& c : t.at("components"))
    if (c.at("type") == "Camera") return c.at("fields").at("orthographicSize").get<float>();
  ADD_FAILURE() << "the main camera template has no Camera";
  return 0;
}

Rect RectOf(const LevelMap& level, const MapObject& o) {
  const Vec2 a = level.World(o.x, o.y + o.height), b = level.World(o.x + o.width, o.y);
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// Where the camera looks while the hero stands at `hero`: on him, held inside the limits of the
// camera area or boss room he is in (a boss room holds the camera to the room when he steps in).
Vec2 CameraCentre(const LevelMap& level, Vec2 hero, Vec2 half) {
  std::vector<const MapObject*> areas = level.Of("Camera/BossArea");
  for (const MapObject* a : level.Of("Camera/CameraArea")) areas.push_back(a);
  for (const MapObject* a : areas) {
    const Rect r = RectOf(level, *a);
    if (!r.Holds(hero)) continue;
    auto clamp = [](float v, float lo, float hi, float h) { return hi - lo <= 2 * h ? (lo + hi) / 2 : std::clamp(v, lo + h, hi - h); };
    return {clamp(hero.x, r.lo.x, r.hi.x, half.x), clamp(hero.y, r.lo.y, r.hi.y, half.y)};
  }
  return hero;
}

// How far `p` lies outside the view centred on `camera` (0 when it is inside, with the margin).
float OutOfView(Vec2 camera, Vec2 half, Vec2 p) {
  const float ox = std::max(0.f, std::fabs(p.x - camera.x) - (half.x - kMargin));
  const float oy = std::max(0.f, std::fabs(p.y - camera.y) - (half.y - kMargin));
  return std::hypot(ox, oy);
}

// The walkable cells inside `area` that the hero can step onto first, coming from his start
// without crossing the area.
std::vector<std::pair<int, int>> EntryCells(const LevelMap& level, const Rect& area, Vec2 start) {
  const auto& g = *level.dashing;  // the way in may cross a one-tile gap
  auto inside = [&](int x, int y) { return area.Holds(g.CellCenter(x, y)); };
  auto open = [&](int x, int y) { return x >= 0 && y >= 0 && x < g.width() && y < g.height() && g.IsWalkable(x, y); };
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  std::set<std::pair<int, int>> reached;
  std::queue<std::pair<int, int>> todo;
  int sx = 0, sy = 0;
  if (g.WorldToCell(start, sx, sy) && open(sx, sy) && !inside(sx, sy)) {
    reached.insert({sx, sy});
    todo.push({sx, sy});
  }
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop();
    for (int k = 0; k < 4; ++k) {
      const int nx = x + dx[k], ny = y + dy[k];
      if (open(nx, ny) && !inside(nx, ny) && reached.insert({nx, ny}).second) todo.push({nx, ny});
    }
  }
  std::vector<std::pair<int, int>> entries;
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      if (!open(x, y) || !inside(x, y)) continue;
      for (int k = 0; k < 4; ++k)
        if (reached.count({x + dx[k], y + dy[k]})) {
          entries.push_back({x, y});
          break;
        }
    }
  return entries;
}

TEST(CampaignBosses, AnActivationAreaWakesItsBossInView) {
  const float halfHeight = CameraHalfHeight();
  ASSERT_GT(halfHeight, 0);
  const Vec2 half{halfHeight * kAspect, halfHeight};
  int bossLevels = 0;
  for (const std::string& name : CampaignLevels()) {
    std::string error;
    auto level = LoadLevel(name, &error);
    ASSERT_NE(level, nullptr) << error;
    const auto bosses = level->Under("Bosses/");
    if (bosses.empty()) continue;
    ++bossLevels;
    auto heroes = level->Of("Characters/Hero");
    if (heroes.size() != 1) continue;  // the layout tests report a level without its one hero
    const Vec2 start = level->Position(*heroes[0]);

    std::set<int> woken;
    for (const MapObject* area : level->Of("Game/ActivationArea")) {
      const engine::tiled::Property* ref = FindProp(*area, "ActivationArea.target");
      if (!ref || ref->type != "object") continue;
      const MapObject* boss = level->ById(ref->value.get<int>());
      if (!boss || boss->type.rfind("Bosses/", 0) != 0) continue;
      woken.insert(boss->id);
      const Vec2 at = level->Position(*boss);
      const auto entries = EntryCells(*level, RectOf(*level, *area), start);
      EXPECT_FALSE(entries.empty()) << name << ": the hero cannot step into the area that wakes " << boss->name;
      // One line per area: the worst way in, and how many ways in share the fault.
      float worst = 0;
      Vec2 worstAt{};
      int unseen = 0;
      for (auto [x, y] : entries) {
        const Vec2 hero = level->dashing->CellCenter(x, y);
        const float out = OutOfView(CameraCentre(*level, hero, half), half, at);
        if (out <= 0) continue;
        ++unseen;
        if (out > worst) worst = out, worstAt = hero;
      }
      EXPECT_EQ(unseen, 0) << boss->name << " wakes " << std::fixed << std::setprecision(1) << worst
                           << " units out of view when the hero steps in at " << level->Cell(worstAt) << " ("
                           << unseen << " of " << entries.size() << " ways into " << area->name
                           << " wake it unseen)";
    }
    for (const MapObject* boss : bosses)
      EXPECT_TRUE(woken.count(boss->id)) << level->Where(*boss) << " waits behind no activation area";
  }
  EXPECT_GT(bossLevels, 0) << "no level of the campaign holds a boss";
}

}  // namespace
}  // namespace chapter_test
