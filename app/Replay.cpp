/*
 * Reads input replays into a list of changes sorted by frame, and writes recordings in the same
 * text format. Load checks the whole file up front, down to key and button names, so a bad line
 * shows up before the game starts. During play ChangesAt picks out one frame's changes and
 * DeviceEvent turns the "key:" and "pad:" ones into SDL events. Recorder goes the other way: Open
 * once, Frame after each step, then Close.
 */
#include "Replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Entries read before a bad line stay in `_changes`, still unsorted, so a Replay whose Load
// returned false must not be played.
bool Replay::Load(const std::string& path, std::string& error) {
  // A folder opens as a stream that reads nothing, which would replay nothing and succeed.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": cannot read the replay: is a folder";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the replay";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream s(line);
    Change c;
    std::string extra;
    // Reading a fourth word has to fail: "12 Fire1 1 x" is refused rather than cut short. Frame 0
    // is refused because the game's loop starts at 1 and would not reach it.
    if (!(s >> c.frame >> c.name >> c.value) || (s >> extra) || c.frame < 1) {
      error = path + ":" + std::to_string(lineNo) + ": expected '<frame> <name> <value>' with frame >= 1, got '" + line + "'";
      return false;
    }
    SDL_Event device;
    const bool isDevice = c.name.rfind("key:", 0) == 0 || c.name.rfind("pad:", 0) == 0;
    // DeviceEvent is called just for its verdict on the name; the event itself is built again when
    // the frame comes.
    if (isDevice && ((c.value != 0 && c.value != 1) || !DeviceEvent(c, device))) {
      error = path + ":" + std::to_string(lineNo) + ": '" + c.name + "': " +
              (c.value != 0 && c.value != 1 ? "a key or pad button is pressed (1) or released (0)"
                                            : "no such key or pad button");
      return false;
    }
    _changes.push_back(c);
  }
  // getline ends the loop both at the end of the file and on a read error; only bad() tells them
  // apart.
  if (in.bad()) {
    error = path + ": cannot read the replay";
    return false;
  }
  // ChangesAt searches by halves and needs this order. Stability matters too: "5 Fire1 1" followed
  // by "5 Fire1 0" must end released.
  std::stable_sort(_changes.begin(), _changes.end(), [](const Change& a, const Change& b) { return a.frame < b.frame; });
  return true;
}

bool Replay::DeviceEvent(const Change& c, SDL_Event& out) {
  out = SDL_Event{};
  const bool down = c.value != 0;
  if (c.name.rfind("key:", 0) == 0) {
    std::string key = c.name.substr(4);
    // The file's fields are split at spaces, so a key name that has one, such as "Left Ctrl", is
    // written with an underscore.
    std::replace(key.begin(), key.end(), '_', ' ');
    const SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    if (code == SDLK_UNKNOWN) return false;
    out.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    out.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    out.key.keysym.sym = code;
    out.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    return true;
  }
  if (c.name.rfind("pad:", 0) == 0) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(c.name.substr(4).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
    out.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    out.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    out.cbutton.button = static_cast<Uint8>(button);
    return true;
  }
  return false;
}

std::vector<Replay::Change> Replay::ChangesAt(long frame) const {
  std::vector<Change> out;
  auto it = std::lower_bound(_changes.begin(), _changes.end(), frame, [](const Change& c, long f) { return c.frame < f; });
  for (; it != _changes.end() && it->frame == frame; ++it) out.push_back(*it);
  return out;
}

bool Recorder::Open(const std::string& path, std::string& error) {
  _file = std::fopen(path.c_str(), "w");
  if (!_file) {
    error = path + ": cannot write the recording";
    return false;
  }
  std::fprintf(_file, "# frame name value\n");
  return true;
}

void Recorder::Frame(long frame, const std::map<std::string, float>& values) {
  if (!_file) return;
  for (auto& [name, v] : values) {
    auto it = _last.find(name);
    if (it != _last.end() && it->second == v) continue;
    // An input first seen at rest is remembered but not written. Values 0, 0, 1, 1, 0 on frames 1
    // to 5 give just two lines, at frame 3 and frame 5.
    if (it == _last.end() && v == 0) {
      _last[name] = 0;
      continue;
    }
    std::fprintf(_file, "%ld %s %g\n", frame, name.c_str(), static_cast<double>(v));
    _last[name] = v;
  }
}

void Recorder::Close() {
  if (_file) std::fclose(_file);
  // Lets the destructor call Close again after an explicit Close, and turns later Frame calls into
  // no-ops.
  _file = nullptr;
}
