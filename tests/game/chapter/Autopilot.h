#pragma once
// A closed-loop player for tests: before each frame it looks at the scene (where the hero,
// the coins, the key, the doors, the princess, the props and the enemies are), plans a route
// over the level's walkable grid to its current goal and drives the real Input with the
// axes and buttons a player has. A recorded walk cannot fight or recover from a knock-back;
// this one re-plans, swings at enemies in reach and dashes over one-tile holes. It never
// moves the hero or changes game state itself, and it records every input change in the
// game's --input replay format, so the executable can play the same run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChapterMaps.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace chapter_test {

struct InputChange {
  long frame;
  std::string name;
  float value;
};

class Autopilot {
 public:
  explicit Autopilot(engine::Input& input) : _input(input) {}

  // Looks, plans and sets the input for frame `frame` (counted from 1, as replays count),
  // before that frame runs.
  void Drive(engine::Runtime& rt, long frame);
  // Holds `button` during frame `frame` only (the title page's Submit); call before Drive.
  void Press(const std::string& button, long frame);

  const std::vector<InputChange>& recording() const { return _recording; }
  bool WriteReplay(const std::string& path, std::string* error) const;

  // Where the hero is and what he is heading for, for failure messages.
  std::string Where() const;
  const std::string& scene() const { return _scene; }
  int swings() const { return _swings; }
  int dashes() const { return _dashes; }

 private:
  struct Step {
    engine::Vec2 at;     // a cell centre
    bool dash = false;   // reached by dashing over the hole before it
  };
  struct Target {
    engine::Vec2 at;
    std::string what;
    const void* object = nullptr;  // the coin aimed at, to notice when it is gone
  };

  void _Set(const std::string& name, float value, long frame);
  void _Release(long frame);
  void _EnterScene(engine::Runtime& rt);
  void _Look(engine::Runtime& rt);
  bool _Plan();
  void _Steer(long frame);
  bool _SwingIfInReach(long frame);
  int _Cell(engine::Vec2 p) const;
  engine::Vec2 _Centre(int cell) const;
  bool _Passable(int cell) const;
  bool _Clear(engine::Vec2 a, engine::Vec2 b) const;
  void _Dijkstra(int from, std::vector<float>& dist, std::vector<int>* prev, std::vector<bool>* dashed) const;

  engine::Input& _input;
  std::map<std::string, float> _held;
  std::vector<InputChange> _recording;
  std::vector<std::string> _releaseNext;

  std::string _scene;
  std::unique_ptr<LevelMap> _level;
  int _w = 0, _h = 0;
  std::vector<bool> _walk, _hole, _blocked;

  // What the hero sees this frame.
  bool _inPlay = false;
  engine::Vec2 _hero;
  float _facing = 1;
  struct Seen {
    engine::Vec2 at;
    const void* object;
  };
  std::vector<Seen> _coins, _enemies, _breakables;
  bool _hasGoal = false;
  Target _goal;

  Target _target;
  std::vector<Step> _path;
  size_t _next = 0;
  long _plannedAt = -1000;
  long _frame = 0;
  long _dashUntil = 0;
  engine::Vec2 _dashDir;
  long _lastSwing = -1000;
  long _facingUntil = 0;
  engine::Vec2 _lastProgressAt;
  long _lastProgress = 0;
  long _unstickUntil = 0;
  engine::Vec2 _unstickDir;
  int _unsticks = 0;
  int _swings = 0;
  int _dashes = 0;
};

}  // namespace chapter_test
