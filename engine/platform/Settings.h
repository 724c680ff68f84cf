#pragma once
// The player's settings: one JSON file in the user's config folder, created with defaults
// on first run. Sections: "window" (width, height, fullscreen, vsync, showFps), "audio" (master,
// music, effects), "input" (key and pad bindings, deadZone), "touch" (mode "auto"/"on"/"off",
// size), "language", and free-form objects other modules own ("ranking", "saveKey"...).
// A broken file (not JSON, not an object, nested deeper than 32 levels) is reported in one
// line, kept as settings.json.bad (settings.json.2.bad... when that is taken), and replaced by
// the defaults in memory; nothing here ever throws.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/input/InputBindings.h"

namespace engine {

class Settings {
 public:
  using Json = nlohmann::ordered_json;

  // $XDG_CONFIG_HOME/<game>/settings.json, else ~/.config/<game>/settings.json, else
  // SDL's preference folder.
  static std::string DefaultPath(const std::string& game = "swordhero");
  static Json Defaults();

  Settings() : _data(Defaults()) {}
  // The settings the app loaded (null in programs that load none, such as most tests).
  static Settings* Current();
  static void SetCurrent(Settings* s);
  // True when the file was read as it is; false when it was missing (then written with the
  // defaults) or broken (then moved aside). Missing keys take their defaults either way.
  bool Load(const std::string& path);
  bool Save(std::string* error = nullptr) const;
  const std::string& path() const { return _path; }

  // Dotted keys ("audio.master"); the fallback when missing or of another type.
  int GetInt(const std::string& key, int fallback) const;
  float GetFloat(const std::string& key, float fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
  std::string GetString(const std::string& key, const std::string& fallback) const;
  void Set(const std::string& key, Json value);
  // A free-form object owned by another module; created empty when missing.
  Json& Section(const std::string& name);
  const Json& data() const { return _data; }

  // "audio.master=0.5", "window.fullscreen=true", "language=fr": the value is JSON when it
  // parses as JSON, else a string. False with *error for a malformed assignment.
  bool ApplyOverride(const std::string& assignment, std::string* error = nullptr);

  // The "input" section as bindings (the defaults where it is unusable, with a log line).
  InputBindings bindings() const;

 private:
  const Json* _Find(const std::string& key) const;
  std::string _path;
  Json _data;
};

}  // namespace engine
