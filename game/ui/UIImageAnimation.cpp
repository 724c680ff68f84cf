/*
 * Animates the Image on its object by swapping sprites. Awake passes the field values to Play,
 * which loads the sheet and finds the clip; Update turns accumulated time into a frame number, and
 * that frame into an index into the sheet's sprites.
 */
#include "game/ui/UIImageAnimation.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace game {

void UIImageAnimation::Awake() { Play(sheet, clip); }

void UIImageAnimation::Play(const std::string& sheetPath, const std::string& clipName) {
  sheet = sheetPath;
  clip = clipName;
  _time = 0;
  // Cleared before loading, so that after a failed load Update finds no clip and returns.
  _clip = nullptr;
  std::string error;
  _sheet = engine::SpriteSheet::Load(sheet, &error);
  if (!_sheet) {
    engine::Log::Error("UIImageAnimation on '", name(), "': ", error);
    return;
  }
  _clip = _sheet->FindClip(clip);
  if (!_clip || _clip->frames.empty())
    engine::Log::Error("UIImageAnimation on '", name(), "': ", sheet, " has no clip '", clip, "'");
}

void UIImageAnimation::Update() {
  if (!_clip || _clip->frames.empty() || _clip->fps <= 0) return;
  auto* image = GetComponent<engine::Image>();
  if (!image) return;
  const engine::Time& t = gameObject()->runtime().time;
  _time += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  const auto n = static_cast<long>(_clip->frames.size());
  long frame = static_cast<long>(std::floor(_time * _clip->fps));
  // At 10 fps with 4 frames, 0.65 s gives frame 6: a looping clip shows 6 % 4 = 2, any other holds
  // its last frame, 3.
  frame = _clip->loop ? frame % n : std::min(frame, n - 1);
  const int index = _clip->frames[static_cast<size_t>(frame)];
  // An index outside the sheet leaves the current sprite in place.
  if (index >= 0 && static_cast<size_t>(index) < _sheet->sprites.size()) image->sprite = _sheet->sprites[static_cast<size_t>(index)];
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::UIImageAnimation, "UIImageAnimation",
  r.Field("sheet", &game::UIImageAnimation::sheet);
  r.Field("clip", &game::UIImageAnimation::clip);
  r.Field("unscaledTime", &game::UIImageAnimation::unscaledTime);)
