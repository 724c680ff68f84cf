#pragma once
// The sprite twin of CanvasFadeEffect: fades one world sprite's alpha, keeping the colour it had
// when created (effects and props in the level).
#include "engine/render/SpriteRenderer.h"
#include "game/effects/ColorFadeEffect.h"

namespace game {

class SpriteFadeEffect : public ColorFadeEffect<engine::SpriteRenderer> {
  ENGINE_CLASS(SpriteFadeEffect)
};

}  // namespace game
