/*
 * Fades the alpha of the object's graphics linearly between 0 and 1. Play sets the end points and
 * duration and writes the first alpha; Update then advances it each frame until it equals the end
 * value.
 */
#include "game/ui/UIFadeAnimation.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"

namespace game {

bool UIFadeAnimation::Play(const std::string& state) {
  if (state != "FadeIn" && state != "FadeOut") {
    engine::Log::Warning("UIFadeAnimation on '", name(), "': no state '", state, "'");
    return false;
  }
  _state = state;
  _from = state == "FadeIn" ? 0.f : 1.f;
  _to = 1.f - _from;
  _duration = state == "FadeIn" ? fadeInTime : fadeOutTime;
  _elapsed = 0;
  // A zero or negative duration lands on the end value at once, leaving Update nothing to do.
  _alpha = _duration > 0 ? _from : _to;
  _Apply();
  return true;
}

void UIFadeAnimation::Update() {
  if (_state.empty() || _alpha == _to) return;
  const engine::Time& t = gameObject()->runtime().time;
  _elapsed += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  // Clamping makes the last step hit `_to` exactly, which the early return above relies on: 0.6 s
  // into a 0.5 s fade gives k = 1.
  const float k = _duration > 0 ? std::clamp(_elapsed / _duration, 0.f, 1.f) : 1.f;
  _alpha = _from + (_to - _from) * k;
  _Apply();
}

void UIFadeAnimation::_Apply() {
  for (auto* g : gameObject()->GetComponents<engine::Graphic>()) g->color.a = _alpha;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::UIFadeAnimation, "UIFadeAnimation",
  r.Field("fadeInTime", &game::UIFadeAnimation::fadeInTime);
  r.Field("fadeOutTime", &game::UIFadeAnimation::fadeOutTime);
  r.Field("unscaledTime", &game::UIFadeAnimation::unscaledTime);)
