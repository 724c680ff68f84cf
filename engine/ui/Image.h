#pragma once
// A UI image: a sprite stretched over its rectangle (or a plain colour without one), and a
// fill amount that cuts it from one side for bars.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
  ENGINE_CLASS(Image)
 public:
  SpriteHandle sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0 left / bottom, 1 right / top
  float fillAmount = 1;
  bool preserveAspect = false;

  void DrawGraphic(RenderContext& ctx, const UIDraw& d) override;
};

}  // namespace engine
