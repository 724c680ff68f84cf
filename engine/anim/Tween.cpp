/*
 * Runs timed value changes through setter callbacks. Float, Move and Colour each wrap their setter
 * in a function of one eased fraction, so `_Add` and Advance handle a single kind of track. Update
 * passes the frame's time to Advance, which tolerates callbacks that add or kill tracks.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * mathf::kPi);
    // Overshoots before settling: t = 0.5 gives about 1.09, so setters can receive values beyond
    // `to`.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
  }
  return t;
}

Tween::Id Tween::_Add(float duration, Ease ease, std::function<void(float)> apply, std::function<void()> done) {
  Id id = _next++;
  // The start value is set at once, before the track is listed, so nothing shows a stale value
  // until the first Advance.
  apply(0);
  _tracks.push_back({id, std::max(0.f, duration), 0, ease, std::move(apply), std::move(done)});
  return id;
}

Tween::Id Tween::Float(float from, float to, float duration, std::function<void(float)> set, Ease ease,
                       std::function<void()> done) {
  return _Add(duration, ease, [=](float k) { set(from + (to - from) * k); }, std::move(done));
}
Tween::Id Tween::Move(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set, Ease ease,
                      std::function<void()> done) {
  return _Add(duration, ease, [=](float k) { set(from + (to - from) * k); }, std::move(done));
}
Tween::Id Tween::Colour(Color from, Color to, float duration, std::function<void(Color)> set, Ease ease,
                        std::function<void()> done) {
  return _Add(duration, ease, [=](float k) {
    set({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
         from.a + (to.a - from.a) * k});
  }, std::move(done));
}

// Drops the track where it stands, without setting the end value or calling `done`.
void Tween::Kill(Id id) {
  std::erase_if(_tracks, [id](const Track& t) { return t.id == id; });
}
bool Tween::IsRunning(Id id) const {
  return std::any_of(_tracks.begin(), _tracks.end(), [id](const Track& t) { return t.id == id; });
}

void Tween::Advance(float dt) {
  // Callbacks may add or kill tracks: step over a copy of the ids.
  std::vector<Id> ids;
  for (auto& t : _tracks) ids.push_back(t.id);
  for (Id id : ids) {
    // Looked up afresh for each id because callbacks can reallocate or shrink `_tracks`. Tracks
    // added during this pass are not among the ids and first move on the next one.
    auto it = std::find_if(_tracks.begin(), _tracks.end(), [id](const Track& t) { return t.id == id; });
    if (it == _tracks.end()) continue;
    it->elapsed += dt;
    bool finished = it->elapsed >= it->duration;
    // Testing `finished` first also keeps a zero duration from being divided by. A 0.5 s track
    // stepped by 0.2 s gets fractions 0.4 and 0.8 to ease, then exactly 1.
    float k = finished ? 1.f : Evaluate(it->ease, it->elapsed / it->duration);
    auto apply = it->apply;
    std::function<void()> done = finished ? it->done : nullptr;
    // Erased before the callbacks run, so `done` sees the track as no longer running; the copies
    // above keep both functions alive.
    if (finished) _tracks.erase(it);
    apply(k);
    if (done) done();
  }
}

void Tween::Update() {
  Runtime& rt = gameObject()->runtime();
  Advance(unscaledTime ? rt.time.unscaledDeltaTime : rt.time.deltaTime);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Tween, "Tween", r.Field("unscaledTime", &engine::Tween::unscaledTime);)
