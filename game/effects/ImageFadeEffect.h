#pragma once
// The image twin of CanvasFadeEffect: fades one UI image's alpha, keeping the colour it had
// when created (the boss presentation's pictures).
#include "engine/ui/Image.h"
#include "game/effects/ColorFadeEffect.h"

namespace game {

class ImageFadeEffect : public ColorFadeEffect<engine::Image> {
  ENGINE_CLASS(ImageFadeEffect)
};

}  // namespace game
