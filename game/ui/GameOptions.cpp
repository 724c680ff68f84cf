/*
 * Holds the player's options for the run and carries each change to where it takes effect: the
 * held copy, then the mixer, window or input if there is one, then the settings file. Most getters
 * read their source once and answer from the held copy afterwards. Every stored change raises a
 * version number, by which BindingHint notices that its line is out of date.
 */
#include "game/ui/GameOptions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "game/ui/FpsCounter.h"
#include "game/ui/Texts.h"

namespace game {

namespace {

// An empty optional means "not read yet", which keeps a held false or a volume of 0 distinct from
// an option nobody has asked for.
struct HeldOptions {
  std::optional<float> music, effects;
  std::optional<bool> fullscreen, fps;
  std::optional<engine::InputBindings> bindings;
  int version = 0;
};

HeldOptions& OptionsHeld() {
  static HeldOptions h;
  return h;
}

// Writes one key to the settings file: the file is read afresh so that this run's --set
// overrides of other keys are not written with it.
void StoreOption(const std::string& key, const nlohmann::ordered_json& value) {
  // Raised before the early returns, because the held option has changed even when there are no
  // settings to write to.
  ++OptionsHeld().version;
  engine::Settings* current = engine::Settings::Current();
  if (!current) return;
  current->Set(key, value);
  // Settings without a path have no file behind them, so the value stays in memory only.
  if (current->path().empty()) return;
  engine::Settings file;
  file.Load(current->path());
  file.Set(key, value);
  // A failed save costs only a warning; the new value still holds for this run.
  std::string error;
  if (!file.Save(&error)) engine::Log::Warning("Options: ", key, " not saved: ", error);
}

// Full volume when there are no settings or the key is missing; values outside 0 to 1 are pulled
// to the nearer end.
float OptionSettingFloat(const char* key) {
  engine::Settings* s = engine::Settings::Current();
  return std::clamp(s ? s->GetFloat(key, 1.f) : 1.f, 0.f, 1.f);
}

float VolumeTenths(float v) { return std::clamp(std::round(v * 10.f) / 10.f, 0.f, 1.f); }

// Splits the actions into two groups. Rebind settles conflicts only inside a group, so one key may
// serve both Submit and Fire1 but not both Fire1 and Fire2.
bool IsMenuOnlyAction(const std::string& action) { return action == "Submit" || action == "Cancel"; }

std::map<std::string, std::vector<std::string>>& BindingTable(engine::InputBindings& b, BindingDevice device) {
  return device == BindingDevice::Keyboard ? b.keys : b.pad;
}

void UseOptionBindings(const engine::InputBindings& b) {
  // The held copy is replaced before StoreOption raises the version, so whoever reacts to the new
  // version reads the new bindings.
  OptionsHeld().bindings = b;
  if (engine::Input* input = engine::Input::Current()) input->SetBindings(b);
  // The JSON goes through text to become the ordered type that StoreOption takes.
  StoreOption("input", nlohmann::ordered_json::parse(b.ToJson().dump()));
}

}  // namespace

const std::vector<GameOptions::Action>& GameOptions::Actions() {
  static const std::vector<Action> actions = {
      {"Vertical+", "Up"},  {"Vertical-", "Down"}, {"Horizontal-", "Left"}, {"Horizontal+", "Right"},
      {"Fire1", "Attack"},  {"Fire2", "Dash"},     {"Pause", "Pause"},      {"Submit", "Confirm"},
      {"Cancel", "Back"},
  };
  return actions;
}

float GameOptions::MusicVolume() {
  if (!OptionsHeld().music) OptionsHeld().music = OptionSettingFloat("audio.music");
  return *OptionsHeld().music;
}

void GameOptions::SetMusicVolume(float volume) {
  OptionsHeld().music = VolumeTenths(volume);
  // The mixer gets the rounded value, the same one that is held and saved.
  if (engine::Mixer* mixer = engine::Mixer::Current()) mixer->SetGroupVolume(engine::AudioGroup::Music, *OptionsHeld().music);
  StoreOption("audio.music", *OptionsHeld().music);
}

float GameOptions::EffectsVolume() {
  if (!OptionsHeld().effects) OptionsHeld().effects = OptionSettingFloat("audio.effects");
  return *OptionsHeld().effects;
}

void GameOptions::SetEffectsVolume(float volume) {
  OptionsHeld().effects = VolumeTenths(volume);
  if (engine::Mixer* mixer = engine::Mixer::Current()) mixer->SetGroupVolume(engine::AudioGroup::Effects, *OptionsHeld().effects);
  StoreOption("audio.effects", *OptionsHeld().effects);
}

bool GameOptions::Fullscreen() {
  // A live window knows its own state best; the held value and the setting count only without one.
  if (engine::Window* w = engine::Window::Current()) return w->fullscreen();
  if (!OptionsHeld().fullscreen) {
    engine::Settings* s = engine::Settings::Current();
    OptionsHeld().fullscreen = s && s->GetBool("window.fullscreen", false);
  }
  return *OptionsHeld().fullscreen;
}

void GameOptions::SetFullscreen(bool on) {
  OptionsHeld().fullscreen = on;
  if (engine::Window* w = engine::Window::Current()) w->SetFullscreen(on);
  StoreOption("window.fullscreen", on);
}

std::string GameOptions::Language() { return Texts::language(); }

void GameOptions::SetLanguage(const std::string& code) {
  Texts::SetLanguage(code);
  // Saves the language Texts reports after the change rather than the code passed in, so the file
  // matches what is in use.
  StoreOption("language", Texts::language());
}

bool GameOptions::ShowFps() {
  if (!OptionsHeld().fps) {
    engine::Settings* s = engine::Settings::Current();
    OptionsHeld().fps = s && s->GetBool("window.showFps", false);
  }
  return *OptionsHeld().fps;
}

void GameOptions::SetShowFps(bool on) {
  // Must be held before Sync runs, since Sync asks ShowFps whether the counter should exist.
  OptionsHeld().fps = on;
  StoreOption("window.showFps", on);
  FpsCounter::Sync();
}

// Copies the live input's bindings first, else the settings', else the defaults. The caller gets a
// copy, so edits count only once they pass through UseOptionBindings.
engine::InputBindings GameOptions::Bindings() {
  if (!OptionsHeld().bindings) {
    if (engine::Input* input = engine::Input::Current()) OptionsHeld().bindings = input->bindings();
    else if (engine::Settings* s = engine::Settings::Current()) OptionsHeld().bindings = s->bindings();
    else OptionsHeld().bindings = engine::InputBindings::Defaults();
  }
  return *OptionsHeld().bindings;
}

// Makes `name` the action's first binding on one device and replaces the old first one, keeping
// the others: Z, Space rebound to X gives X, Space. An empty name changes nothing.
void GameOptions::Rebind(const std::string& action, BindingDevice device, const std::string& name) {
  if (name.empty()) return;
  engine::InputBindings b = Bindings();
  auto& table = BindingTable(b, device);
  // Takes the name away from the other actions of the same group. One that loses its only name is
  // left with an empty list, which BoundText shows as "-".
  for (auto& [other, names] : table)
    if (other != action && IsMenuOnlyAction(other) == IsMenuOnlyAction(action)) std::erase(names, name);
  std::vector<std::string>& mine = table[action];
  // When the name is already first nothing is dropped here, so choosing it again leaves the list
  // as it was.
  if (!mine.empty() && mine.front() != name) mine.erase(mine.begin());
  // The name may also sit further down the list; removing it before the insert prevents a
  // duplicate.
  std::erase(mine, name);
  mine.insert(mine.begin(), name);
  UseOptionBindings(b);
}

void GameOptions::ResetBindings() {
  engine::InputBindings b = engine::InputBindings::Defaults();
  // The dead zone is not a key or button choice, so the player's value survives the reset.
  b.deadZone = Bindings().deadZone;
  UseOptionBindings(b);
}

// A name without an entry in the device's table is shown as it is.
std::string GameOptions::DisplayName(BindingDevice device, const std::string& name) {
  if (device == BindingDevice::Keyboard) {
    static const std::map<std::string, std::string> keys = {{"Return", "Enter"}, {"Escape", "Esc"}};
    auto it = keys.find(name);
    return it != keys.end() ? it->second : name;
  }
  static const std::map<std::string, std::string> pad = {
      {"a", "A"},          {"b", "B"},           {"x", "X"},           {"y", "Y"},
      {"start", "Start"},  {"back", "Select"},     {"guide", "Guide"},   {"leftshoulder", "LB"},
      {"rightshoulder", "RB"}, {"leftstick", "L3"}, {"rightstick", "R3"}, {"dpup", "D-pad up"},
      {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"}};
  auto it = pad.find(name);
  return it != pad.end() ? it->second : name;
}

std::string GameOptions::BoundText(const std::string& action, BindingDevice device) {
  engine::InputBindings b = Bindings();
  const auto& table = BindingTable(b, device);
  auto it = table.find(action);
  if (it == table.end() || it->second.empty()) return "-";
  std::string text = DisplayName(device, it->second[0]);
  // A second name only when both fit the box.
  if (it->second.size() > 1) {
    const std::string second = DisplayName(device, it->second[1]);
    // The limit counts the two names without the separator: "Enter" and "Space" make 10 and both
    // show, while "D-pad down" and "Start" make 15 and only the first does.
    if (text.size() + second.size() <= 14) text += " / " + second;
  }
  return text;
}

int GameOptions::version() { return OptionsHeld().version; }

// Forgets the held values so that the next getters read their sources again. The version is
// carried over and raised instead of returning to 0, or a hint that remembers an equal number
// would miss the change.
void GameOptions::Reset() {
  const int version = OptionsHeld().version + 1;
  OptionsHeld() = HeldOptions{};
  OptionsHeld().version = version;
}

}  // namespace game
