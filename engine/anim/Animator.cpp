/*
 * Drives a SpriteRenderer from a sheet's clips. Play resolves a state to a clip, sets the clock
 * and shows the sprite at once, but leaves events at the start position to the next Advance
 * through `_startPending`. LateUpdate feeds Advance, which moves `_time`, fires the events just
 * passed and then picks the sprite, so a handler that switches state decides what is shown.
 * `_time` is not wrapped on loops; the frame and event code do that themselves.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void Animator::Awake() { _LoadSheet(); }

// A parent's Awake may play a state before this one's Awake has run: load the sheet then.
void Animator::_LoadSheet() {
  if (!_sheet && !sheet.empty() && !_sheetTried) {
    _sheetTried = true;
    std::string err;
    auto s = SpriteSheet::Load(sheet, &err);
    if (!s) Log::Error("Animator on ", name(), ": ", err);
    else SetSheet(s);
  }
}

// A state chosen earlier is kept, so neither an early Play nor a re-enable falls back to the
// default.
void Animator::OnEnable() {
  if (!_sheet || !_state.empty()) return;
  std::string first = defaultState;
  if (first.empty()) first = HasState("Idle") ? "Idle" : (_sheet->clips.empty() ? "" : _sheet->clips.begin()->first);
  if (!first.empty()) Play(first);
}

void Animator::SetSheet(std::shared_ptr<const SpriteSheet> s) {
  _sheet = std::move(s);
  // `_clip` was found in the old sheet and must go with it. Clearing the name too makes IsPlaying
  // false, so the next Play resolves against the new sheet.
  _clip = nullptr;
  _state.clear();
  _time = 0;
}

const AnimationClip* Animator::_Resolve(const std::string& state) const {
  if (!_sheet) return nullptr;
  auto it = states.find(state);
  return _sheet->FindClip(it != states.end() ? it->second : state);
}

bool Animator::HasState(const std::string& state) const { return _Resolve(state) != nullptr; }

bool Animator::Play(const std::string& state) {
  if (IsPlaying(state)) return true;
  return Play(state, 0.f);
}

bool Animator::Play(const std::string& state, float normalizedTimeAt) {
  _LoadSheet();
  const AnimationClip* clip = _Resolve(state);
  if (!clip) {
    if (_warned.insert(state).second) Log::Warning("Animator on ", name(), ": no state named '", state, "'");
    return false;
  }
  _clip = clip;
  _state = state;
  _time = std::max(0.f, normalizedTimeAt) * clip->Length();
  _startPending = true;
  _ApplySprite();
  return true;
}

float Animator::normalizedTime() const {
  float len = GetCurrentClipLength();
  return len > 0 ? _time / len : 0.f;
}

int Animator::currentFrame() const {
  if (!_clip || _clip->frames.empty()) return 0;
  int n = static_cast<int>(_clip->frames.size());
  // The small bias keeps a time rounded just under a frame boundary from showing the previous
  // frame. With 4 frames at 10 fps, 0.55 s gives 5, which a loop wraps to 1 and a one-shot holds
  // at 3.
  int f = static_cast<int>(std::floor(_time * _clip->fps + 1e-4f));
  return _clip->loop ? f % n : std::min(f, n - 1);
}

void Animator::_ApplySprite() {
  if (!_clip || _clip->frames.empty()) return;
  if (auto* sr = GetComponent<SpriteRenderer>()) {
    // Most frames show the sprite already set; skipping the copy spares its shared count.
    const SpriteHandle& next = _sheet->sprites[static_cast<size_t>(_clip->frames[static_cast<size_t>(currentFrame())])];
    if (sr->sprite != next) sr->sprite = next;
  }
}

// Leaves out `from` and includes `to`, so an event on the boundary of two updates fires once. For
// a looping 0.4 s clip at 10 fps with an event on frame 1, going from 0.35 to 0.85 walks loops 0
// to 2 (times 0.1, 0.5, 0.9) and fires only 0.5.
void Animator::_Fire(float from, float to, bool includeFrom) {
  if (!_clip || _clip->events.empty()) return;
  const AnimationClip* clip = _clip;
  std::string state = _state;
  float len = clip->Length();
  // Events repeat every loop; walk the loops the interval covers (bounded for tiny clips).
  int firstLoop = clip->loop ? static_cast<int>(std::floor(from / len)) : 0;
  int lastLoop = clip->loop ? static_cast<int>(std::floor(to / len)) : 0;
  lastLoop = std::min(lastLoop, firstLoop + 64);
  for (int loop = firstLoop; loop <= lastLoop; ++loop)
    for (const AnimationEvent& ev : clip->events) {
      float t = loop * len + ev.frame / clip->fps;
      bool hit = includeFrom ? (t >= from && t <= to) : (t > from && t <= to);
      if (!hit) continue;
      // The call below stands left of `||` so that later receivers still get an event already
      // handled.
      bool handled = false;
      std::vector<Ref<Component>> comps;
      for (auto& c : gameObject()->components()) comps.emplace_back(c.get());
      for (auto& r : comps)
        if (auto* recv = dynamic_cast<AnimationEventReceiver*>(r.Get()))
          handled = recv->OnAnimationEvent(ev.function, ev.arg) || handled;
      if (!handled && _warned.insert("event:" + ev.function).second)
        Log::Warning("Animation event '", ev.function, "' on ", name(), " has no receiver");
      // A handler that switched state ends this clip's events.
      if (_clip != clip || _state != state) return;
    }
}

void Animator::Advance(float dt) {
  if (!_clip) return;
  if (_startPending) {
    _startPending = false;
    _Fire(_time, _time, true);
    _ApplySprite();
    return;
  }
  float from = _time;
  _time += dt;
  // A one-shot stops at its length, so its events do not repeat. The inner max keeps a clip
  // started beyond its end from jumping back.
  if (!_clip->loop) _time = std::min(_time, std::max(from, _clip->Length()));
  if (_time > from) _Fire(from, _time, false);
  _ApplySprite();
}

void Animator::LateUpdate() {
  Runtime& rt = gameObject()->runtime();
  float dt = unscaledTime ? rt.time.unscaledDeltaTime : rt.time.deltaTime;
  Advance(dt * speed);
}

}  // namespace engine

namespace {
bool _ReadStates(engine::Animator& a, const engine::Json& j, engine::FieldContext&, std::string* err) {
  if (!j.is_object()) {
    *err = "expected an object of state -> clip names";
    return false;
  }
  // The JSON replaces the whole map; nothing is merged.
  a.states.clear();
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) {
      *err = "state " + k + ": expected a clip name";
      return false;
    }
    a.states[k] = v.get<std::string>();
  }
  return true;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(engine::Animator, "Animator",
  r.Field("sheet", &engine::Animator::sheet);
  r.Setter("states", _ReadStates);
  r.Field("defaultState", &engine::Animator::defaultState);
  r.Field("speed", &engine::Animator::speed);
  r.Field("unscaledTime", &engine::Animator::unscaledTime);)
