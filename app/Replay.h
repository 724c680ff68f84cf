#pragma once
// Input replays: a text file with one line per change of a named input:
//   <frame> <name> <value>        e.g. "12 Horizontal 1", "30 Fire1 1", "31 Fire1 0"
// Lines starting with '#' are comments. A value holds from its frame until the next change
// of the same name. Frames count from 1 (the first frame the game runs).
// "key:<key>" and "pad:<button>" press (1) and release (0) a keyboard key or a controller
// button itself, as the devices would, so its bindings decide what it drives:
//   "40 key:L 1", "41 key:Left_Ctrl 0" (an underscore stands for a space), "50 pad:start 1".
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

class Replay {
 public:
  struct Change {
    long frame;
    std::string name;
    float value;
  };
  // False with a message naming the file and line when the file is malformed.
  bool Load(const std::string& path, std::string& error);
  // A device change's SDL event ("key:..." / "pad:..."); false for a named input.
  static bool DeviceEvent(const Change& c, SDL_Event& out);
  // The changes to apply before `frame` runs.
  std::vector<Change> ChangesAt(long frame) const;
  long LastFrame() const { return _changes.empty() ? 0 : _changes.back().frame; }

 private:
  std::vector<Change> _changes;  // sorted by frame, file order within a frame
};

class Recorder {
 public:
  bool Open(const std::string& path, std::string& error);
  // Writes the values that differ from the last ones written.
  void Frame(long frame, const std::map<std::string, float>& values);
  void Close();
  ~Recorder() { Close(); }

 private:
  FILE* _file = nullptr;
  std::map<std::string, float> _last;
};
