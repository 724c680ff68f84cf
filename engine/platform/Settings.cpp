#include "engine/platform/Settings.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
Settings* g_currentSettings = nullptr;
}  // namespace

Settings* Settings::Current() { return g_currentSettings; }
void Settings::SetCurrent(Settings* s) { g_currentSettings = s; }


namespace fs = std::filesystem;

namespace {
// Fills what `have` lacks from `defaults`, recursively through objects.
void _Merge(Settings::Json& have, const Settings::Json& defaults) {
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
  Json input = Json::parse(InputBindings::Defaults().ToJson().dump());
  return Json{
      {"window", {{"width", 1280}, {"height", 720}, {"fullscreen", false}, {"vsync", true}}},
      {"audio", {{"master", 1.0}, {"music", 1.0}, {"effects", 1.0}}},
      {"input", input},
      {"touch", {{"mode", "auto"}, {"size", 0.14}}},
      {"language", ""},  // empty: the system's language
  };
}

bool Settings::Load(const std::string& path) {
  _path = path;
  _data = Defaults();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    std::string err;
    if (!Save(&err)) Log::Warning("Settings: ", err);
    return false;
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  Json j = Json::parse(text.str(), nullptr, false);
  if (!in || j.is_discarded() || !j.is_object()) {
    std::string bad = path + ".bad";
    fs::rename(path, bad, ec);
    Log::Error("Settings: ", path, " is not a valid settings file; using the defaults (kept as ", bad, ")");
    return false;
  }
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
  fs::create_directories(fs::path(_path).parent_path(), ec);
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
  return true;
}

const Settings::Json* Settings::_Find(const std::string& key) const {
  const Json* at = &_data;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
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
    if (!at->is_object()) *at = Json::object();
    if (dot == std::string::npos) {
      (*at)[part] = std::move(value);
      return;
    }
    at = &(*at)[part];
    start = dot + 1;
  }
}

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
  Json v = Json::parse(text, nullptr, false);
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
    return InputBindings::Defaults();
  }
  return b;
}

}  // namespace engine
