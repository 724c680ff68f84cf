// A boss waits asleep behind an activation area so that its title card and its fight begin with
// the boss in front of the hero. That holds only if the boss is inside the camera's view from
// every cell where the hero can first step into the area; an area drawn too wide, or a boss set
// too deep in its arena, wakes it off screen and the card names a boss nobody sees. In view is
// not enough either: the card is a banner across the view, and a boss standing behind it is
// hidden for as long as its name is shown.
// Every level of the campaign that holds a boss is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include <nlohmann/json.hpp>

#include "ChapterMaps.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/ai/final_bosses/BossPresentation.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"
#include "support/GameTestWorld.h"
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
  Rect Moved(Vec2 by) const { return {lo + by, hi + by}; }
  float Area() const { return (hi.x - lo.x) * (hi.y - lo.y); }
  // The part of this box that `o` covers, 0 to 1.
  float CoveredBy(const Rect& o) const {
    const float w = std::min(hi.x, o.hi.x) - std::max(lo.x, o.lo.x), h = std::min(hi.y, o.hi.y) - std::max(lo.y, o.lo.y);
    return w > 0 && h > 0 && Area() > 0 ? w * h / Area() : 0;
  }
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

// Builds the presentation manager and each boss from their templates, as the game does: the
// box a boss's picture covers round its position (its sprite at its first frame), and its
// title card laid out by the manager for a boss standing at a given place in the view.
class BossLooks {
 public:
  // The picture's box round the boss's position; nullptr when the template builds no boss
  // with a sprite and a title card.
  const Rect* Body(const std::string& bossTemplate) {
    const Boss* boss = _Of(bossTemplate);
    return boss ? &boss->body : nullptr;
  }
  // The card's box while the boss is drawn over `body`; both as fractions of the view
  // (0,0 at the bottom left, 1,1 at the top right).
  Rect Card(const std::string& bossTemplate, const Rect& body) {
    const Boss* boss = _Of(bossTemplate);
    auto* canvas = _presenter->GetComponent<engine::Canvas>();
    const engine::UIBox view = canvas->rootBox();
    auto onCanvas = [&](Vec2 f) { return Vec2{view.min.x + f.x * view.size.x, view.min.y + f.y * view.size.y}; };
    const Vec2 lo = onCanvas(body.lo), hi = onCanvas(body.hi);
    auto* rect = boss->card->GetComponent<engine::UIRect>();
    rect->anchoredPosition = _presenter->CardPosition(boss->card, {lo, hi - lo});
    const engine::UIBox box = canvas->BoxOf(boss->card);
    auto fraction = [&](Vec2 c) { return Vec2{(c.x - view.min.x) / view.size.x, (c.y - view.min.y) / view.size.y}; };
    return {fraction(box.min), fraction(box.max())};
  }

 private:
  struct Boss {
    Rect body;
    engine::GameObject* card = nullptr;
  };
  const Boss* _Of(const std::string& bossTemplate) {
    auto known = _bosses.find(bossTemplate);
    if (known != _bosses.end()) return known->second ? &*known->second : nullptr;
    std::optional<Boss>& slot = _bosses[bossTemplate];
    _presenter = game::BossPresentation::instance();
    engine::GameObject* made = _world.rt.Instantiate(bossTemplate, {});
    const auto* behaviour = made ? made->GetComponent<game::FinalBossBehaviour>() : nullptr;
    engine::WorldRect sprite{};
    if (!_presenter || !_presenter->GetComponent<engine::Canvas>() || !behaviour || !behaviour->spriteHolder ||
        !behaviour->spriteHolder->GetBounds(sprite))
      return nullptr;
    const engine::Vec3 at = made->transform().position();
    Boss boss{Rect{sprite.min, sprite.max}.Moved({-at.x, -at.y})};
    for (const game::BossPresentationData& p : _presenter->presentations)
      if (p.finalBossId == behaviour->finalBossId && p.animationObject && p.animationObject->GetComponent<engine::UIRect>())
        boss.card = p.animationObject.Get();
    _world.rt.Destroy(made);
    if (!boss.card) return nullptr;
    slot = boss;
    return &*slot;
  }
  test_support::GameTestWorld _world{{.seed = 1}};
  game::BossPresentation* _presenter = nullptr;
  std::map<std::string, std::optional<Boss>> _bosses;
};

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

// A box in the world as fractions of the view centred on `camera`.
Rect InView(const Rect& r, Vec2 camera, Vec2 half) {
  auto at = [&](Vec2 p) { return Vec2{(p.x - camera.x + half.x) / (2 * half.x), (p.y - camera.y + half.y) / (2 * half.y)}; };
  return {at(r.lo), at(r.hi)};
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
  BossLooks looks;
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
      const Rect* picture = looks.Body(boss->type);
      ASSERT_NE(picture, nullptr) << level->Where(*boss) << ": its template builds no boss with a sprite and a card";
      const Rect body = picture->Moved(at);
      const auto entries = EntryCells(*level, RectOf(*level, *area), start);
      EXPECT_FALSE(entries.empty()) << name << ": the hero cannot step into the area that wakes " << boss->name;
      // One line per fault and area: the worst way in, and how many ways in share the fault.
      float worst = 0;
      Vec2 worstAt{}, hiddenAt{};
      int unseen = 0, hidden = 0;
      float mostHidden = 0;
      for (auto [x, y] : entries) {
        const Vec2 hero = level->dashing->CellCenter(x, y);
        const Vec2 camera = CameraCentre(*level, hero, half);
        const Rect seen = InView(body, camera, half);
        if (const float covered = seen.CoveredBy(looks.Card(boss->type, seen)); covered > 0) {
          ++hidden;
          if (covered > mostHidden) mostHidden = covered, hiddenAt = hero;
        }
        const float out = OutOfView(camera, half, at);
        if (out <= 0) continue;
        ++unseen;
        if (out > worst) worst = out, worstAt = hero;
      }
      EXPECT_EQ(unseen, 0) << boss->name << " wakes " << std::fixed << std::setprecision(1) << worst
                           << " units out of view when the hero steps in at " << level->Cell(worstAt) << " ("
                           << unseen << " of " << entries.size() << " ways into " << area->name
                           << " wake it unseen)";
      EXPECT_EQ(hidden, 0) << level->Where(*boss) << " stands behind its title card, " << std::fixed
                           << std::setprecision(0) << 100 * mostHidden << "% of it hidden, when the hero steps in at "
                           << level->Cell(hiddenAt) << " (" << hidden << " of " << entries.size() << " ways into "
                           << area->name << ")";
    }
    for (const MapObject* boss : bosses)
      EXPECT_TRUE(woken.count(boss->id)) << level->Where(*boss) << " waits behind no activation area";
  }
  EXPECT_GT(bossLevels, 0) << "no level of the campaign holds a boss";
}

}  // namespace
}  // namespace chapter_test
