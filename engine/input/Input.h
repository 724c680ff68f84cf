#pragma once
// The input service: named axes ("Horizontal", "Vertical", -1..1) and buttons ("Fire1",
// "Fire2", "Submit", "Cancel", "Pause") from the keyboard and any game controller, the
// on-screen touch controls ("Joystick" 2D axis, "Attack" and "Dash" buttons), and the
// pointers (mouse and fingers) the UI reads. State changes once per frame, in BeginFrame.
//
// Replays and scripts drive it by name: SetAxis / SetButton / ApplyFrame override the
// devices for that name until cleared; CurrentValues reads every named value back (for
// recording). Named values are the axes and buttons above plus "Joystick.x", "Joystick.y".
#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputBindings.h"

namespace engine {

class TouchControls;

struct InputFrame {
  std::map<std::string, float> values;
  bool operator==(const InputFrame&) const = default;
};

struct Pointer {
  int64_t id = -1;  // -1 the mouse, else the finger id
  Vec2 position;    // logical pixels, y down
  bool down = false, held = false, up = false;  // down / up: during this frame
  bool downEvent = false, upEvent = false;      // seen since the last frame began
};

class Input : public System {
 public:
  explicit Input(Runtime& rt);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  static Input* Current();

  // Poll SDL's event queue in BeginFrame (off for headless runs driven by replays).
  bool pollEvents = true;

  void SetBindings(const InputBindings& b);
  const InputBindings& bindings() const { return _bindings; }

  float GetAxis(const std::string& name) const;
  Vec2 GetAxis2D(const std::string& name) const;  // "Joystick"
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  const std::vector<Pointer>& pointers() const { return _pointers; }
  // The keys and controller buttons pressed during this frame, by their binding names ("L",
  // "Left Ctrl"; "a", "start"), in the order pressed: what a rebinding page listens for.
  const std::vector<std::string>& keysPressed() const { return _keysPressed; }
  const std::vector<std::string>& padButtonsPressed() const { return _padPressed; }
  Vec2 mousePosition() const { return _mouse; }

  void SetAxis(const std::string& name, float value);
  void SetButton(const std::string& name, bool held);
  void ApplyFrame(const InputFrame& frame);
  void ClearOverrides() { _overrides.clear(); }
  InputFrame CurrentValues() const;

  // Every SDL event goes through here (BeginFrame's poll, or the caller's own loop/tests).
  void HandleEvent(const SDL_Event& e);
  std::vector<std::function<void(const SDL_Event&)>> eventListeners;

  bool quitRequested = false;
  // Set when the window loses focus or a controller is unplugged; the game decides.
  bool pauseRequested = false;
  std::function<void()> onPauseRequested;
  bool ConsumePauseRequest();
  int connectedControllers() const { return static_cast<int>(_controllers.size()); }

  TouchControls& touch() { return *_touch; }
  const TouchControls& touch() const { return *_touch; }
  bool touchEnabled() const;
  void SetTouchEnabled(bool on);
  // Hides the touch controls (they keep `enabled`) on pages with nothing to steer.
  void SetTouchShown(bool on);

  void BeginFrame() override;

 private:
  struct Action {
    bool held = false, prevHeld = false, latchedDown = false, down = false, up = false;
  };
  void _RequestPause();
  bool _Bound(const std::string& name) const;
  float _DeviceAxis(const std::string& axis) const;
  bool _DeviceHeld(const std::string& name) const;
  void _PointerEvent(int64_t id, Vec2 pos, int phase);  // 0 move, 1 down, 2 up

  Runtime& _rt;
  InputBindings _bindings;
  std::map<std::string, std::set<SDL_Keycode>> _keyMap;
  std::map<std::string, std::set<int>> _padMap;
  std::set<SDL_Keycode> _keys;
  std::map<SDL_JoystickID, std::set<int>> _padButtons;
  std::map<SDL_JoystickID, std::pair<float, float>> _sticks;
  std::map<SDL_JoystickID, SDL_GameController*> _controllers;
  std::map<std::string, float> _overrides;
  std::map<std::string, Action> _actions;
  std::map<std::string, float> _axes;
  std::vector<Pointer> _pointers;
  std::vector<std::string> _keysPressed, _padPressed;            // this frame's
  std::vector<std::string> _keyDownEvents, _padDownEvents;  // seen since the last frame began
  Vec2 _mouse;
  std::unique_ptr<TouchControls> _touch;
  Input* _previous = nullptr;
};

}  // namespace engine
