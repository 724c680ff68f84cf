/*
 * Keeps the settings as one JSON tree in _data, loaded from and saved to the file at _path. Load
 * starts from the defaults, parses with a depth bound and fills in what the file lacks; the
 * getters and Set then walk the tree by dotted keys. Changes, overrides included, stay in memory
 * until Save, which writes the whole tree to the path Load recorded. Save therefore fails on an
 * object that was never loaded.
 */
#include "engine/platform/Settings.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
// Not owned: whoever sets it must keep the object alive, or set null before destroying it.
Settings* g_currentSettings = nullptr;
}  // namespace

Settings* Settings::Current() { return g_currentSettings; }
void Settings::SetCurrent(Settings* s) { g_currentSettings = s; }


namespace fs = std::filesystem;

namespace {
// Nothing the game keeps in its settings nests this deep; a deeper file is not one of ours,
// and walking it (saving, copying a section) would recurse without bound.
constexpr int kMaxDepth = 32;

// Returns a discarded value instead of throwing on bad JSON. Once the bound is passed each later
// callback refuses too, and tooDeep lets the caller tell this from a syntax error.
Settings::Json _ParseBounded(const std::string& text, bool& tooDeep) {
  tooDeep = false;
  const Settings::Json::parser_callback_t bound = [&tooDeep](int depth, Settings::Json::parse_event_t,
                                                               Settings::Json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  return Settings::Json::parse(text, bound, false);
}

// settings.json.bad, then settings.json.2.bad, .3.bad...: an earlier broken file is kept too.
std::string _FreeBadName(const std::string& path) {
  std::error_code ec;
  std::string name = path + ".bad";
  // The cap ends the search at .999.bad, which is returned even when taken.
  for (int n = 2; fs::exists(name, ec) && n < 1000; ++n) name = path + "." + std::to_string(n) + ".bad";
  return name;
}

// Fills what `have` lacks from `defaults`, recursively through objects.
void _Merge(Settings::Json& have, const Settings::Json& defaults) {
  // A value already there wins, whatever its type. With {"audio":{"master":0.5}}, master stays 0.5
  // while music and effects are added as 1.0.
  if (!have.is_object() || !defaults.is_object()) return;
  for (auto& [k, v] : defaults.items()) {
    if (!have.contains(k)) have[k] = v;
    else if (v.is_object() && have[k].is_object()) _Merge(have[k], v);
  }
}
}  // namespace

std::string Settings::DefaultPath(const std::string& game) {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return (fs::path(xdg) / game / "settings.json").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".config" / game / "settings.json").string();
  if (char* pref = SDL_GetPrefPath(nullptr, game.c_str())) {
    std::string p = (fs::path(pref) / "settings.json").string();
    SDL_free(pref);
    return p;
  }
  return "settings.json";
}

Settings::Json Settings::Defaults() {
  // The dump and reparse carry the bindings' JSON over into this class's ordered_json.
  Json input = Json::parse(InputBindings::Defaults().ToJson().dump());
  return Json{
      {"window", {{"width", 1280}, {"height", 720}, {"fullscreen", false}, {"vsync", true}}},
      {"audio", {{"master", 1.0}, {"music", 1.0}, {"effects", 1.0}}},
      {"input", input},
      {"touch", {{"mode", "auto"}, {"size", 0.14}}},
      {"language", "en"},
  };
}

bool Settings::Load(const std::string& path) {
  _path = path;
  // Set first, so that each failing return below leaves usable defaults.
  _data = Defaults();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    std::string err;
    if (!Save(&err)) Log::Warning("Settings: ", err);
    return false;
  }
  // A FIFO or a device in place of the file would block the start (or never end).
  const bool regular = fs::is_regular_file(path, ec);
  std::ifstream in;
  if (regular) in.open(path);
  std::stringstream text;
  if (regular) text << in.rdbuf();
  bool tooDeep = false;
  Json j = _ParseBounded(text.str(), tooDeep);
  if (!regular || !in || tooDeep || j.is_discarded() || !j.is_object()) {
    const std::string bad = _FreeBadName(path);
    fs::rename(path, bad, ec);
    Log::Error("Settings: ", path, " is not a valid settings file",
               !regular  ? std::string(" (not a regular file)")
               : tooDeep ? " (nests deeper than " + std::to_string(kMaxDepth) + " levels)"
                         : std::string(),
               "; using the defaults (kept as ", bad, ")");
    return false;
  }
  // Merging the defaults into j keeps the file's key order and the sections the defaults do not
  // know.
  _Merge(j, _data);
  _data = std::move(j);
  return true;
}

bool Settings::Save(std::string* error) const {
  if (_path.empty()) {
    if (error) *error = "no settings file path";
    return false;
  }
  std::error_code ec;
  // The result is not checked: a bare "settings.json" has no parent to create, and a folder still
  // missing makes the open below fail.
  fs::create_directories(fs::path(_path).parent_path(), ec);
  // Written beside the target and renamed over it, so a write cut off midway leaves the old file
  // whole. The inner block closes the stream before the rename.
  std::string tmp = _path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << _data.dump(2) << "\n";
    if (!out) {
      if (error) *error = "cannot write " + tmp;
      return false;
    }
  }
  fs::rename(tmp, _path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + _path + ": " + ec.message();
    return false;
  }
  Platform::FlushPersistentData();
  return true;
}

const Settings::Json* Settings::_Find(const std::string& key) const {
  const Json* at = &_data;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // The const operator[] does not insert and needs the key to exist, hence contains first.
    if (!at->is_object() || !at->contains(part)) return nullptr;
    at = &(*at)[part];
    if (dot == std::string::npos) return at;
    start = dot + 1;
  }
}

int Settings::GetInt(const std::string& key, int fallback) const {
  const Json* j = _Find(key);
  return j && j->is_number() ? static_cast<int>(j->get<double>()) : fallback;
}
float Settings::GetFloat(const std::string& key, float fallback) const {
  const Json* j = _Find(key);
  return j && j->is_number() ? j->get<float>() : fallback;
}
bool Settings::GetBool(const std::string& key, bool fallback) const {
  const Json* j = _Find(key);
  // Strict: the number 1 or the string "true" gives the fallback.
  return j && j->is_boolean() ? j->get<bool>() : fallback;
}
std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const Json* j = _Find(key);
  return j && j->is_string() ? j->get<std::string>() : fallback;
}

void Settings::Set(const std::string& key, Json value) {
  Json* at = &_data;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // A value in the way is replaced: setting "language.x" turns "en" into an object holding only
    // x.
    if (!at->is_object()) *at = Json::object();
    if (dot == std::string::npos) {
      (*at)[part] = std::move(value);
      return;
    }
    at = &(*at)[part];
    start = dot + 1;
  }
}

// The reference points into _data. ordered_json keeps its members in a vector, so adding another
// top-level key, or a Load, can leave it dangling; fetch it again after either.
Settings::Json& Settings::Section(const std::string& name) {
  Json& s = _data[name];
  if (!s.is_object()) s = Json::object();
  return s;
}

bool Settings::ApplyOverride(const std::string& assignment, std::string* error) {
  size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    if (error) *error = "expected key=value, got '" + assignment + "'";
    return false;
  }
  std::string key = assignment.substr(0, eq), text = assignment.substr(eq + 1);
  bool tooDeep = false;
  Json v = _ParseBounded(text, tooDeep);
  if (tooDeep) {
    if (error) *error = "the value of '" + key + "' nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  // "audio.master=0.5" stores the number 0.5; fr alone is not JSON, so "language=fr" stores the
  // string.
  Set(key, v.is_discarded() ? Json(text) : v);
  return true;
}

InputBindings Settings::bindings() const {
  InputBindings b = InputBindings::Defaults();
  const Json* j = _Find("input");
  if (!j) return b;
  std::string err;
  if (!InputBindings::FromJson(nlohmann::json::parse(j->dump()), b, &err)) {
    Log::Warning("Settings: input bindings ignored: ", err);
    // Fresh defaults rather than b, which the failed call may have partly filled.
    return InputBindings::Defaults();
  }
  return b;
}

}  // namespace engine
