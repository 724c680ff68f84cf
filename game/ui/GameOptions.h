#pragma once
// What the options page changes, in one place: music and effects volume, full screen, the
// language, the frames-per-second counter and the key and pad bindings. Each change takes
// effect at once (mixer, window, texts, input) and is written to the settings file, so it
// survives a restart. Only the changed value is written: a run's --set overrides stay out of
// the file. Without loaded settings (most tests) values live for the process only.
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace game {

enum class BindingDevice { Keyboard, Pad };

class GameOptions {
 public:
  // The actions a player may rebind, in the order the controls page lists them.
  struct Action {
    const char* name;   // the input name ("Fire1", "Horizontal-")
    const char* label;  // what the page calls it ("Attack", "Left")
  };
  static const std::vector<Action>& Actions();

  static float MusicVolume();
  static void SetMusicVolume(float volume);  // clamped to 0..1
  static float EffectsVolume();
  static void SetEffectsVolume(float volume);
  static bool Fullscreen();
  static void SetFullscreen(bool on);
  static std::string Language();
  static void SetLanguage(const std::string& code);
  static bool ShowFps();
  static void SetShowFps(bool on);

  static engine::InputBindings Bindings();
  // Makes `name` the first key (or pad button) of `action`, in place of its first one; another
  // action of the same kind (play, or menus) that had it loses it, so one press never drives
  // two moves. Menu and play actions may share a key (Space attacks and confirms).
  static void Rebind(const std::string& action, BindingDevice device, const std::string& name);
  static void ResetBindings();
  // How a key or pad button reads in hints and on the controls page ("Enter", "A").
  static std::string DisplayName(BindingDevice device, const std::string& name);
  // The bindings of `action` as the page shows them: "J / Space", "A"; "-" when unbound.
  static std::string BoundText(const std::string& action, BindingDevice device);

  // Grows with every change, so pages and hints redraw only when something changed.
  static int version();
  // Forgets the values held (the next read takes them from the settings again).
  static void Reset();
};

}  // namespace game
