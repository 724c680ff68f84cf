#pragma once
// Property tracks over time with easing, for UI fades and moves: each track calls a setter
// with the eased value every frame until its duration ends, then once more with the exact
// end value and its completion callback. Tracks die with the component.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine, OutBack };
float Evaluate(Ease ease, float t);  // t in 0..1

class Tween : public Component {
  ENGINE_CLASS(Tween)
 public:
  using Id = uint64_t;
  bool unscaledTime = false;

  Id Float(float from, float to, float duration, std::function<void(float)> set, Ease ease = Ease::Linear,
           std::function<void()> done = {});
  Id Move(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set, Ease ease = Ease::Linear,
          std::function<void()> done = {});
  Id Colour(Color from, Color to, float duration, std::function<void(Color)> set, Ease ease = Ease::Linear,
            std::function<void()> done = {});
  void Kill(Id id);
  void KillAll() { _tracks.clear(); }
  bool IsRunning(Id id) const;
  size_t activeCount() const { return _tracks.size(); }

  // Advances every track by dt seconds; Update calls it.
  void Advance(float dt);
  void Update() override;

 private:
  struct Track {
    Id id;
    float duration, elapsed = 0;
    Ease ease;
    std::function<void(float)> apply;  // eased fraction
    std::function<void()> done;
  };
  Id _Add(float duration, Ease ease, std::function<void(float)> apply, std::function<void()> done);
  std::vector<Track> _tracks;
  Id _next = 1;
};

}  // namespace engine
