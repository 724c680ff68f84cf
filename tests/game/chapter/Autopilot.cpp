#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <queue>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/physics/NavigationGrid.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"
#include "game/camera/ActivationArea.h"
#include "game/economy/Coin.h"
#include "game/flow/GameManager.h"
#include "game/flow/Tags.h"
#include "game/hazards/Spikes.h"
#include "game/levels/doors/ScenePortal.h"
#include "game/levels/keys/KeyController.h"
#include "game/player/PlayerController.h"
#include "game/player/PrincessController.h"

namespace chapter_test {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kCoinDetour = 8;        // extra cells a coin may cost
constexpr float kDashCost = 30;         // a dash is taken only where walking round is long
constexpr float kBlockedCost = 40;      // props: walked round, broken when in the way
constexpr long kReplanEvery = 30;
constexpr long kSwingEvery = 24;        // a swing lasts 18 frames
constexpr long kDashFrames = 40;        // the dash's move and settle, while the fall is off
constexpr long kStuckFrames = 120;

// Values as the replay file will hold them, so that a replay sets the very same floats.
float AsWritten(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
  std::istringstream in(text);
  float parsed = 0;
  in >> parsed;
  return parsed == 0 ? 0.f : parsed;
}

std::string Text(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// One of 32 headings: the axes change only when the heading does.
engine::Vec2 Heading(engine::Vec2 d) {
  const float step = 2 * std::numbers::pi_v<float> / 32;
  const float a = std::round(std::atan2(d.y, d.x) / step) * step;
  return {AsWritten(std::cos(a)), AsWritten(std::sin(a))};
}

}  // namespace

void Autopilot::_Set(const std::string& name, float value, long frame) {
  auto it = _held.find(name);
  if (it != _held.end() && it->second == value) return;
  if (it == _held.end() && value == 0) {
    _held[name] = 0;
    return;
  }
  _held[name] = value;
  _recording.push_back({frame, name, value});
  if (name == "Horizontal" || name == "Vertical") _input.SetAxis(name, value);
  else _input.SetButton(name, value != 0);
}

void Autopilot::_Release(long frame) {
  for (const std::string& b : _releaseNext) _Set(b, 0, frame);
  _releaseNext.clear();
}

void Autopilot::Press(const std::string& button, long frame) {
  _Release(frame);
  _Set(button, 1, frame);
  _releaseNext.push_back(button);
  _frame = frame;
}

bool Autopilot::WriteReplay(const std::string& path, std::string* error) const {
  std::ofstream out(path);
  out << "# written by the chapter play-through's autopilot\n";
  for (const InputChange& c : _recording) out << c.frame << " " << c.name << " " << Text(c.value) << "\n";
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::string Autopilot::Where() const {
  char text[256];
  std::snprintf(text, sizeof text, "%s, hero at (%.2f, %.2f), heading for %s at (%.2f, %.2f)", _scene.c_str(),
                static_cast<double>(_hero.x), static_cast<double>(_hero.y), _target.what.c_str(),
                static_cast<double>(_target.at.x), static_cast<double>(_target.at.y));
  return text;
}

int Autopilot::_Cell(engine::Vec2 p) const {
  int x, y;
  if (!_level || !_level->walking->WorldToCell(p, x, y)) return -1;
  return y * _w + x;
}

engine::Vec2 Autopilot::_Centre(int cell) const { return _level->walking->CellCenter(cell % _w, cell / _w); }

bool Autopilot::_Passable(int cell) const { return cell >= 0 && _walk[static_cast<size_t>(cell)]; }

// A corridor as wide as the hero, with no hole, wall or prop in it.
bool Autopilot::_Clear(engine::Vec2 a, engine::Vec2 b) const {
  const engine::Vec2 d = b - a;
  const float length = d.Length();
  const engine::Vec2 side = length > 0 ? engine::Vec2{-d.y, d.x} / length * 0.22f : engine::Vec2{};
  const int samples = static_cast<int>(length / 0.1f) + 1;
  for (int i = 0; i <= samples; ++i) {
    const engine::Vec2 p = a + d * (static_cast<float>(i) / static_cast<float>(samples));
    for (engine::Vec2 q : {p, p + side, p - side}) {
      const int c = _Cell(q);
      if (!_Passable(c) || _blocked[static_cast<size_t>(c)]) return false;
    }
  }
  return true;
}

void Autopilot::_EnterScene(engine::Runtime& rt) {
  _scene = rt.activeScene() ? rt.activeScene()->name : "";
  _path.clear();
  _level.reset();
  _hasGoal = false;
  std::string error;
  const engine::NavigationGrid* active = engine::NavigationGrid::Active();
  if (!active || _scene == "MainScreen") return;
  _level = LoadLevel(_scene, &error);
  if (!_level) return;
  _w = _level->walking->width();
  _h = _level->walking->height();
  if (active->width() != _w || active->height() != _h) {
    // The scene's own grid is not up yet: look again next frame.
    _level.reset();
    return;
  }
  const size_t n = static_cast<size_t>(_w) * static_cast<size_t>(_h);
  _walk.assign(n, false);
  _hole.assign(n, false);
  _blocked.assign(n, false);
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      const size_t i = static_cast<size_t>(y * _w + x);
      // The grid the game baked for this scene; the map adds which blocked cells are holes.
      _walk[i] = active->IsWalkable(x, y);
      _hole[i] = !_walk[i] && _level->dashing->IsWalkable(x, y);
    }
}

void Autopilot::_Look(engine::Runtime& rt) {
  game::PlayerController* hero = game::PlayerController::instance();
  game::GameManager* gm = game::GameManager::instance();
  _inPlay = hero && gm && gm->InGame() && _level;
  if (!hero) return;
  _hero = hero->transform().position().xy();
  _facing = hero->transform().eulerAngles().y == 180 ? -1.f : 1.f;

  _coins.clear();
  for (game::Coin* c : rt.FindObjectsOfType<game::Coin>())
    if (!c->isLaunching && !c->goToPlayer) _coins.push_back({c->transform().position().xy(), c});
  _enemies.clear();
  for (game::EnemyBehaviour* e : rt.FindObjectsOfType<game::EnemyBehaviour>())
    if (!e->enemyIsDead && e->gameObject()->CompareTag(game::Tags::Enemy)) _enemies.push_back({e->transform().position().xy(), e});
  _breakables.clear();
  std::fill(_blocked.begin(), _blocked.end(), false);
  for (engine::GameObject* go : rt.FindGameObjectsWithTag(game::Tags::Breakable)) {
    _breakables.push_back({go->transform().position().xy(), go});
    if (int c = _Cell(go->transform().position().xy()); c >= 0) _blocked[static_cast<size_t>(c)] = true;
  }
  // A spike plate kills through god mode, and the hero's body reaches over the next cell:
  // keep a cell away from plates wherever the level leaves a way.
  for (game::Spikes* s : rt.FindObjectsOfType<game::Spikes>()) {
    const engine::Vec2 at = s->transform().position().xy();
    for (float dy = -1; dy <= 1; ++dy)
      for (float dx = -1; dx <= 1; ++dx)
        if (int c = _Cell({at.x + dx, at.y + dy}); c >= 0) _blocked[static_cast<size_t>(c)] = true;
  }

  // The goal: a final boss while one fights (its arena's doors stay locked until it falls) or
  // sleeps in its arena, then the key while it lies in the level, then the princess or the way
  // out.
  _hasGoal = false;
  for (game::FinalBossBehaviour* b : rt.FindObjectsOfType<game::FinalBossBehaviour>())
    if (!b->enemyIsDead && b->gameObject()->CompareTag(game::Tags::Enemy)) {
      _goal = {b->transform().position().xy(), "the boss", nullptr};
      _hasGoal = true;
      return;
    }
  // A boss asleep in its arena wakes when the hero steps into the area that holds it; its
  // arena's door may only appear when it falls, so wake it first.
  for (game::ActivationArea* a : rt.FindObjectsOfType<game::ActivationArea>())
    if (!a->activated && a->target && a->target->GetComponentInChildren<game::FinalBossBehaviour>(true)) {
      _goal = {a->transform().position().xy(), "the sleeping boss's arena", nullptr};
      _hasGoal = true;
      return;
    }
  for (game::KeyController* k : rt.FindObjectsOfType<game::KeyController>()) {
    _goal = {k->transform().position().xy(), "the key", nullptr};
    _hasGoal = true;
    return;
  }
  for (game::PrincessController* p : rt.FindObjectsOfType<game::PrincessController>())
    if (_Cell(p->transform().position().xy()) >= 0) {
      _goal = {p->transform().position().xy(), "the princess", nullptr};
      _hasGoal = true;
      return;
    }
  for (game::ScenePortal* d : rt.FindObjectsOfType<game::ScenePortal>())
    if (!d->isReturnPortal && d->LeadsSomewhere()) {
      _goal = {d->transform().position().xy(), "the exit door", nullptr};
      _hasGoal = true;
      return;
    }
  // A boss arena's door may only appear when its boss falls: make for where the map puts it.
  if (_level)
    for (const engine::tiled::MapObject* d : _level->ExitDoors()) {
      _goal = {_level->Position(*d), "the way out (its door not there yet)", nullptr};
      _hasGoal = true;
      return;
    }
}

// Cheapest routes from `from` over walking steps (8 ways, never cutting a corner) and
// dashes over one-tile holes in a row or column.
void Autopilot::_Dijkstra(int from, std::vector<float>& dist, std::vector<int>* prev,
                          std::vector<bool>* dashed) const {
  const size_t n = _walk.size();
  dist.assign(n, kInf);
  if (prev) prev->assign(n, -1);
  if (dashed) dashed->assign(n, false);
  if (!_Passable(from)) return;
  auto walkable = [&](int x, int y) { return x >= 0 && y >= 0 && x < _w && y < _h && _walk[static_cast<size_t>(y * _w + x)]; };
  auto hole = [&](int x, int y) { return x >= 0 && y >= 0 && x < _w && y < _h && _hole[static_cast<size_t>(y * _w + x)]; };
  auto cost = [&](int x, int y) {
    int edges = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) edges += !walkable(x + dx, y + dy);
    return 1 + 0.5f * static_cast<float>(edges) + (_blocked[static_cast<size_t>(y * _w + x)] ? kBlockedCost : 0);
  };
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[static_cast<size_t>(from)] = 0;
  open.push({0, from});
  while (!open.empty()) {
    auto [d, c] = open.top();
    open.pop();
    if (d > dist[static_cast<size_t>(c)]) continue;
    const int x = c % _w, y = c / _w;
    auto relax = [&](int nx, int ny, float step, bool dash) {
      const int nc = ny * _w + nx;
      const float nd = d + step * cost(nx, ny) + (dash ? kDashCost : 0);
      if (nd >= dist[static_cast<size_t>(nc)]) return;
      dist[static_cast<size_t>(nc)] = nd;
      if (prev) (*prev)[static_cast<size_t>(nc)] = c;
      if (dashed) (*dashed)[static_cast<size_t>(nc)] = dash;
      open.push({nd, nc});
    };
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !walkable(x + dx, y + dy)) continue;
        if (dx != 0 && dy != 0 && (!walkable(x + dx, y) || !walkable(x, y + dy))) continue;
        relax(x + dx, y + dy, dx != 0 && dy != 0 ? std::numbers::sqrt2_v<float> : 1.f, false);
      }
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (hole(x + dx, y + dy) && walkable(x + 2 * dx, y + 2 * dy)) relax(x + 2 * dx, y + 2 * dy, 2, true);
  }
}

bool Autopilot::_Plan() {
  _path.clear();
  _next = 0;
  _plannedAt = _frame;
  int from = _Cell(_hero);
  if (!_Passable(from)) {
    // Knocked to the rim of a hole or into a wall's edge: plan from the nearest open cell.
    float best = kInf;
    for (int c = 0; c < static_cast<int>(_walk.size()); ++c)
      if (_walk[static_cast<size_t>(c)] && (_Centre(c) - _hero).SqrLength() < best) {
        best = (_Centre(c) - _hero).SqrLength();
        from = c;
      }
  }
  if (!_Passable(from) || !_hasGoal) return false;
  std::vector<float> fromHero, fromGoal;
  std::vector<int> prev;
  std::vector<bool> dashed;
  _Dijkstra(from, fromHero, &prev, &dashed);
  auto nearestReached = [&](engine::Vec2 p) {
    int c = _Cell(p);
    if (c >= 0 && fromHero[static_cast<size_t>(c)] < kInf) return c;
    int best = -1;
    float bestDistance = 2.25f;  // a door in a wall: the open cell in front of it
    for (int i = 0; i < static_cast<int>(_walk.size()); ++i)
      if (fromHero[static_cast<size_t>(i)] < kInf && (_Centre(i) - p).SqrLength() < bestDistance) {
        bestDistance = (_Centre(i) - p).SqrLength();
        best = i;
      }
    return best;
  };
  const int goal = nearestReached(_goal.at);
  if (goal < 0) return false;
  _target = _goal;
  int end = goal;
  _Dijkstra(goal, fromGoal, nullptr, nullptr);
  float bestDetour = kCoinDetour;
  for (const Seen& coin : _coins) {
    const int c = _Cell(coin.at);
    if (c < 0 || fromHero[static_cast<size_t>(c)] == kInf) continue;
    const float detour = fromHero[static_cast<size_t>(c)] + fromGoal[static_cast<size_t>(c)] - fromHero[static_cast<size_t>(goal)];
    if (detour < bestDetour) {
      bestDetour = detour;
      _target = {coin.at, "a coin", coin.object};
      end = c;
    }
  }
  for (int c = end; c != from && c >= 0; c = prev[static_cast<size_t>(c)])
    _path.push_back({_Centre(c), dashed[static_cast<size_t>(c)]});
  std::reverse(_path.begin(), _path.end());
  _path.push_back({_target.at, false});
  return true;
}

bool Autopilot::_SwingIfInReach(long frame) {
  if (frame - _lastSwing < kSwingEvery) return false;
  auto inReach = [&](engine::Vec2 at, float& side) {
    const engine::Vec2 rel = at - _hero;
    side = rel.x >= 0 ? 1.f : -1.f;
    return std::fabs(rel.x) < 1.0f && std::fabs(rel.y - 0.25f) < 0.6f;
  };
  float side = 1;
  bool found = false;
  for (const Seen& e : _enemies)
    if (inReach(e.at, side)) {
      found = true;
      break;
    }
  if (!found && !_path.empty())
    // A prop on the next steps of the route: break it rather than squeeze past.
    for (const Seen& b : _breakables) {
      const int c = _Cell(b.at);
      for (size_t i = _next; i < std::min(_path.size(), _next + 2); ++i)
        if (_Cell(_path[i].at) == c && inReach(b.at, side)) found = true;
      if (found) break;
    }
  if (!found) return false;
  if (side != _facing) {
    // Turn first: the facing follows the last horizontal input.
    _Set("Horizontal", side, frame);
    _Set("Vertical", 0, frame);
    return true;
  }
  _Set("Horizontal", 0, frame);
  _Set("Vertical", 0, frame);
  _Set("Fire1", 1, frame);
  _releaseNext.push_back("Fire1");
  _lastSwing = frame;
  ++_swings;
  return true;
}

void Autopilot::_Steer(long frame) {
  auto go = [&](engine::Vec2 d) {
    const engine::Vec2 h = d.SqrLength() > 1e-6f ? Heading(d) : engine::Vec2{};
    _Set("Horizontal", h.x, frame);
    _Set("Vertical", h.y, frame);
  };
  if (!_inPlay || frame < _dashUntil) {
    // Waiting for play (a load, a door) or dashing is no sign of being stuck.
    _lastProgressAt = _hero;
    _lastProgress = frame;
  }
  if (!_inPlay) {
    go({});
    _path.clear();
    return;
  }
  if (frame < _dashUntil) {
    go(_dashDir);
    return;
  }
  if ((_hero - _lastProgressAt).Length() > 0.4f) {
    _lastProgressAt = _hero;
    _lastProgress = frame;
  }
  if (frame < _unstickUntil) {
    go(_unstickDir);
    return;
  }
  if (frame - _lastProgress > kStuckFrames) {
    // Pinned (by an enemy in a corridor, a prop, a corner): side-step, then plan again.
    const engine::Vec2 ahead = _path.empty() ? engine::Vec2{1, 0} : (_path[std::min(_next, _path.size() - 1)].at - _hero);
    _unstickDir = (++_unsticks % 2) ? engine::Vec2{-ahead.y, ahead.x} : engine::Vec2{ahead.y, -ahead.x};
    _unstickUntil = frame + 25;
    _lastProgress = frame;
    _path.clear();
    go(_unstickDir);
    return;
  }
  if (_SwingIfInReach(frame)) return;

  bool targetGone = _target.object && std::none_of(_coins.begin(), _coins.end(), [&](const Seen& c) { return c.object == _target.object; });
  bool offRoute = !_path.empty() && _next < _path.size() && (_path[_next].at - _hero).Length() > 2.5f;
  if (_path.empty() || targetGone || offRoute || frame - _plannedAt >= kReplanEvery) {
    _frame = frame;
    if (!_Plan()) {
      go({});
      return;
    }
  }
  while (_next + 1 < _path.size() && !_path[_next].dash && (_path[_next].at - _hero).Length() < 0.35f) ++_next;
  const Step& step = _path[_next];
  if (step.dash) {
    const engine::Vec2 from = _next > 0 ? _path[_next - 1].at : _Centre(_Cell(_hero));
    const engine::Vec2 across = step.at - from;
    if ((from - _hero).Length() > 0.12f) {
      go(from - _hero);
      return;
    }
    _dashDir = across;
    go(across);
    _Set("Fire2", 1, frame);
    _releaseNext.push_back("Fire2");
    _dashUntil = frame + kDashFrames;
    ++_dashes;
    ++_next;
    return;
  }
  size_t aim = _next;
  for (size_t j = _next + 1; j < std::min(_path.size(), _next + 8); ++j) {
    if (_path[j].dash) break;
    if (_Clear(_hero, _path[j].at)) aim = j;
  }
  const engine::Vec2 to = _path[aim].at - _hero;
  go(aim + 1 == _path.size() && to.Length() < 0.05f ? engine::Vec2{} : to);
}

void Autopilot::Drive(engine::Runtime& rt, long frame) {
  if (frame != _frame) _Release(frame);
  _frame = frame;
  const std::string scene = rt.activeScene() ? rt.activeScene()->name : "";
  if (scene != _scene || (!_level && engine::NavigationGrid::Active() && scene != "MainScreen")) _EnterScene(rt);
  _Look(rt);
  _Steer(frame);
}

}  // namespace chapter_test
