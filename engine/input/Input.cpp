/*
 * Gathers device events into held sets and latches, then resolves them into values that stay fixed
 * for a frame. HandleEvent updates keys, pads, sticks and pointers as events arrive, either from
 * the poll in BeginFrame or from a caller. BeginFrame then computes the axes and buttons, which
 * the Get methods read until the next frame. Overrides replace device values at that step, except
 * for the joystick, whose overrides are read at the time of the query.
 */
#include "engine/input/Input.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/Window.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
Input* g_current = nullptr;
const char* const kAxes[] = {"Horizontal", "Vertical"};
const char* const kButtonNames[] = {"Fire1", "Fire2", "Submit", "Cancel", "Pause", "Attack", "Dash"};
}  // namespace

Input::Input(Runtime& rt) : _rt(rt), _touch(std::make_unique<TouchControls>()) {
  SetBindings(InputBindings::Defaults());
  // Remembers the instance that was current before, so the destructor can put it back when this
  // one is still current.
  _previous = g_current;
  g_current = this;
  rt.AddSystem(this);
}

Input::~Input() {
  _rt.RemoveSystem(this);
  for (auto& [id, c] : _controllers) SDL_GameControllerClose(c);
  if (g_current == this) g_current = _previous;
}

Input* Input::Current() { return g_current; }

void Input::SetBindings(const InputBindings& b) {
  _bindings = b;
  // Both maps are rebuilt from nothing, so names from the earlier bindings stop working. An
  // unknown key or button is logged and skipped, and the other entries for the same action still
  // apply.
  _keyMap.clear();
  _padMap.clear();
  for (auto& [name, keys] : b.keys)
    for (auto& k : keys) {
      SDL_Keycode code = SDL_GetKeyFromName(k.c_str());
      if (code == SDLK_UNKNOWN) Log::Warning("Input binding ", name, ": unknown key '", k, "'");
      else _keyMap[name].insert(code);
    }
  for (auto& [name, buttons] : b.pad)
    for (auto& k : buttons) {
      SDL_GameControllerButton btn = SDL_GameControllerGetButtonFromString(k.c_str());
      if (btn == SDL_CONTROLLER_BUTTON_INVALID) Log::Warning("Input binding ", name, ": unknown pad button '", k, "'");
      else _padMap[name].insert(btn);
    }
}

bool Input::touchEnabled() const { return _touch->enabled; }
void Input::SetTouchEnabled(bool on) {
  _touch->enabled = on;
  if (!on) _touch->ReleaseAll();
}

void Input::SetTouchShown(bool on) {
  _touch->shown = on;
  if (!on) _touch->ReleaseAll();
}

bool Input::_DeviceHeld(const std::string& name) const {
  // These two take their held state from the touch controls alone; the key and pad maps are not
  // consulted for them here.
  if (name == "Attack" || name == "Dash") return _touch->active() && _touch->held(name);
  if (auto it = _keyMap.find(name); it != _keyMap.end())
    for (SDL_Keycode k : it->second)
      if (_keys.count(k)) return true;
  if (auto it = _padMap.find(name); it != _padMap.end())
    for (auto& [pad, buttons] : _padButtons)
      for (int b : it->second)
        if (buttons.count(b)) return true;
  return false;
}

float Input::_DeviceAxis(const std::string& axis) const {
  // Each direction counts as 0 or 1, so holding both opposite directions gives 0.
  float v = static_cast<float>(_DeviceHeld(axis + "+")) - static_cast<float>(_DeviceHeld(axis + "-"));
  bool horizontal = axis == "Horizontal";
  for (auto& [pad, xy] : _sticks) {
    // Radial dead zone, rescaled so the stick still reaches full speed.
    float len = std::sqrt(xy.first * xy.first + xy.second * xy.second);
    if (len <= _bindings.deadZone) continue;
    // With a dead zone of 0.2, a stick at (0.6, 0) has length 0.6, so k is (0.4 / 0.8) / 0.6 and
    // the axis reads 0.5. The min keeps a stick whose length exceeds 1 from going past full speed.
    float k = std::min(1.f, (len - _bindings.deadZone) / (1 - _bindings.deadZone)) / len;
    // SDL reports stick y as positive downward, while Vertical is positive upward, hence the sign
    // change.
    float s = horizontal ? xy.first * k : -xy.second * k;
    // The strongest source wins instead of being summed, so keys and several sticks together never
    // add up.
    if (std::fabs(s) > std::fabs(v)) v = s;
  }
  return std::clamp(v, -1.f, 1.f);
}

void Input::BeginFrame() {
  // Fingers lifted in an earlier frame are gone; this frame's presses and releases show now.
  std::erase_if(_pointers, [](const Pointer& p) { return !p.held && !p.upEvent && p.id != -1; });
  if (pollEvents) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }
  _keysPressed = std::move(_keyDownEvents);
  _padPressed = std::move(_padDownEvents);
  // A moved-from vector has unspecified contents, so both lists are cleared explicitly before new
  // events are collected.
  _keyDownEvents.clear();
  _padDownEvents.clear();
  // Events become edges visible for this frame only. A tap that starts and ends between two frames
  // shows down and up together, with held false.
  for (auto& p : _pointers) {
    p.down = p.downEvent;
    p.up = p.upEvent;
    p.downEvent = p.upEvent = false;
  }
  for (const char* a : kAxes) {
    auto it = _overrides.find(a);
    _axes[a] = it != _overrides.end() ? std::clamp(it->second, -1.f, 1.f) : _DeviceAxis(a);
  }
  for (const char* b : kButtonNames) {
    Action& act = _actions[b];
    auto it = _overrides.find(b);
    bool held = it != _overrides.end() ? it->second > 0.5f : _DeviceHeld(b);
    // The latch catches what comparing held states would miss. A key pressed and released between
    // frames gives down and up both true with held false; one released and pressed again gives
    // down although held stays true.
    act.down = (held && !act.prevHeld) || act.latchedDown;
    act.up = (!held && act.prevHeld) || (act.latchedDown && !held);
    act.held = held;
    act.prevHeld = held;
    act.latchedDown = false;
  }
}

void Input::_PointerEvent(int64_t id, Vec2 pos, int phase) {
  auto it = std::find_if(_pointers.begin(), _pointers.end(), [id](const Pointer& p) { return p.id == id; });
  // A pointer is created on first sight, even by a plain move, and starts with no button state.
  if (it == _pointers.end()) {
    _pointers.push_back({id, pos, false, false, false, false, false});
    it = _pointers.end() - 1;
  }
  it->position = pos;
  if (phase == 1) it->downEvent = it->held = true;
  if (phase == 2) {
    it->upEvent = true;
    it->held = false;
  }
  if (_touch->active()) {
    _touch->Pointer(id, pos, phase);
    // A quick tap on a touch button still counts as one press.
    if (phase == 1)
      for (const char* b : {"Attack", "Dash"})
        if (_touch->held(b) && !_actions[b].prevHeld) _actions[b].latchedDown = true;
  }
}

void Input::HandleEvent(const SDL_Event& e) {
  // Listeners run before this object's own state changes, so they still see the state from before
  // the event.
  for (auto& l : eventListeners) l(e);
  switch (e.type) {
    case SDL_QUIT: quitRequested = true; break;
    case SDL_WINDOWEVENT:
      if (Window* w = Window::Current()) w->HandleEvent(e);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _RequestPause();
      break;
    case SDL_KEYDOWN:
      // Auto-repeat must be dropped here, or a held key would latch a new press with every repeat.
      if (e.key.repeat) break;
      _keys.insert(e.key.keysym.sym);
      if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name) _keyDownEvents.emplace_back(name);
      for (auto& [name, keys] : _keyMap)
        if (keys.count(e.key.keysym.sym)) _actions[name].latchedDown = true;
      break;
    case SDL_KEYUP: _keys.erase(e.key.keysym.sym); break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
          SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
          // SDL counts opens per controller, so a second open of a known one is closed again to
          // keep one reference per map entry. The handle stays valid for the log line below.
          if (_controllers.count(id)) SDL_GameControllerClose(c);
          else _controllers[id] = c;
          Log::Info("Controller connected: ", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // For removal SDL passes the instance id, whereas the added event above carries a device
      // index.
      SDL_JoystickID id = e.cdevice.which;
      if (auto it = _controllers.find(id); it != _controllers.end()) {
        SDL_GameControllerClose(it->second);
        _controllers.erase(it);
      }
      // Buttons and stick values go with the controller, otherwise whatever was held at unplugging
      // would stay held.
      _padButtons.erase(id);
      _sticks.erase(id);
      Log::Info("Controller disconnected");
      _RequestPause();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      _padButtons[e.cbutton.which].insert(e.cbutton.button);
      if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
        _padDownEvents.emplace_back(name);
      for (auto& [name, buttons] : _padMap)
        if (buttons.count(e.cbutton.button)) _actions[name].latchedDown = true;
      break;
    case SDL_CONTROLLERBUTTONUP: _padButtons[e.cbutton.which].erase(e.cbutton.button); break;
    case SDL_CONTROLLERAXISMOTION: {
      // The raw range is -32768 to 32767, so the lowest value would land just under -1 without the
      // max.
      float v = std::max(-1.f, e.caxis.value / 32767.f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _sticks[e.caxis.which].first = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _sticks[e.caxis.which].second = v;
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL can synthesize mouse events from touches; ignoring them keeps a finger from also
      // acting as the mouse.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      _mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      _PointerEvent(-1, _mouse, 0);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      _mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      _PointerEvent(-1, _mouse, e.type == SDL_MOUSEBUTTONDOWN ? 1 : 2);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger coordinates arrive normalized to the window, so they are scaled by the screen size
      // to match the pointers' units.
      Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()), e.tfinger.y * static_cast<float>(Screen::height())};
      int phase = e.type == SDL_FINGERDOWN ? 1 : e.type == SDL_FINGERUP ? 2 : 0;
      _PointerEvent(static_cast<int64_t>(e.tfinger.fingerId), p, phase);
      break;
    }
    default: break;
  }
}

void Input::_RequestPause() {
  // The flag is set before the callback runs, so the callback itself may consume the request.
  pauseRequested = true;
  if (onPauseRequested) onPauseRequested();
}

bool Input::ConsumePauseRequest() {
  bool was = pauseRequested;
  pauseRequested = false;
  return was;
}

float Input::GetAxis(const std::string& name) const {
  if (name == "Joystick.x") return GetAxis2D("Joystick").x;
  if (name == "Joystick.y") return GetAxis2D("Joystick").y;
  auto it = _axes.find(name);
  return it == _axes.end() ? 0.f : it->second;
}

Vec2 Input::GetAxis2D(const std::string& name) const {
  if (name != "Joystick") return {GetAxis("Horizontal"), GetAxis("Vertical")};
  Vec2 v = _touch->active() ? _touch->joystick() : Vec2{};
  // Each component is overridden separately and without clamping, and the change shows at once
  // instead of at the next BeginFrame.
  if (auto it = _overrides.find("Joystick.x"); it != _overrides.end()) v.x = it->second;
  if (auto it = _overrides.find("Joystick.y"); it != _overrides.end()) v.y = it->second;
  return v;
}

bool Input::GetButton(const std::string& name) const {
  auto it = _actions.find(name);
  return it != _actions.end() && it->second.held;
}
bool Input::GetButtonDown(const std::string& name) const {
  auto it = _actions.find(name);
  return it != _actions.end() && it->second.down;
}
bool Input::GetButtonUp(const std::string& name) const {
  auto it = _actions.find(name);
  return it != _actions.end() && it->second.up;
}

// For the regular axes and buttons the stored value is picked up by the next BeginFrame; until
// then the getters return the old one.
void Input::SetAxis(const std::string& name, float value) { _overrides[name] = value; }
void Input::SetButton(const std::string& name, bool held) { _overrides[name] = held ? 1.f : 0.f; }

void Input::ApplyFrame(const InputFrame& frame) {
  // Values are merged in: names absent from the frame keep any override they already had.
  for (auto& [name, v] : frame.values) _overrides[name] = v;
}

// Reads resolved values, so call it after BeginFrame to record that frame. Buttons become 1 or 0,
// which the 0.5 threshold in BeginFrame turns back into the same held state on replay.
InputFrame Input::CurrentValues() const {
  InputFrame f;
  for (const char* a : kAxes) f.values[a] = GetAxis(a);
  Vec2 j = GetAxis2D("Joystick");
  f.values["Joystick.x"] = j.x;
  f.values["Joystick.y"] = j.y;
  for (const char* b : kButtonNames) f.values[b] = GetButton(b) ? 1.f : 0.f;
  return f;
}

}  // namespace engine
