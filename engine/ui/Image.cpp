/*
 * Draws a sprite, or a plain rectangle when there is none, in the colour from DrawColour. Any
 * aspect fitting comes before the fill cut, so the fill amount is a share of the fitted picture
 * and not of the whole box.
 */
#include "engine/ui/Image.h"

#include "engine/content/Registry.h"

namespace engine {

ENGINE_ENUM_NAMES(ImageType, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
ENGINE_ENUM_NAMES(FillMethod, {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});

void Image::DrawGraphic(RenderContext& ctx, const UIDraw& d) {
  Color c = DrawColour(d.alpha);
  if (c.a <= 0) return;
  SDL_FRect dst = d.screen;
  SDL_Rect src = sprite ? sprite->rect : SDL_Rect{0, 0, 1, 1};
  if (sprite && preserveAspect && src.w > 0 && src.h > 0) {
    // The smaller ratio fits the whole sprite: 64 by 32 in a 100 by 100 box gives 1.5625, so 100
    // by 50, moved down 25 to centre it.
    float k = std::min(dst.w / src.w, dst.h / src.h);
    float w = src.w * k, h = src.h * k;
    dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
  }
  if (type == ImageType::Filled) {
    float f = mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      float w = dst.w * f;
      // Source and destination are cut by the same share, so the picture is cropped and not
      // squeezed: 64 pixels at 0.25 keep 16.
      int sw = static_cast<int>(src.w * f + 0.5f);
      if (fillOrigin == 1) {
        dst.x += dst.w - w;
        src.x += src.w - sw;
      }
      dst.w = w;
      // A tiny fill can round to 0 source pixels, which would leave nothing to copy.
      src.w = std::max(1, sw);
    } else {
      float h = dst.h * f;
      int sh = static_cast<int>(src.h * f + 0.5f);
      if (fillOrigin == 0) {  // from the bottom: keep the lower part
        dst.y += dst.h - h;
        src.y += src.h - sh;
      }
      dst.h = h;
      src.h = std::max(1, sh);
    }
  }
  SDL_Renderer* r = ctx.device.renderer;
  if (!sprite) {
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderFillRectF(r, &dst);
    return;
  }
  SDL_Texture* t = sprite->texture->Get(ctx.device);
  if (!t) return;
  // SDL keeps these on the texture, so they are set at every draw, white included, or an earlier
  // tint would show.
  SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(t, ToByte(c.a));
  SDL_RenderCopyF(r, t, &src, &dst);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Image, "Image",
  r.Field("sprite", &engine::Image::sprite);
  r.Field("color", &engine::Image::color);
  r.Field("raycastTarget", &engine::Image::raycastTarget);
  r.Field("type", &engine::Image::type);
  r.Field("fillMethod", &engine::Image::fillMethod);
  r.Field("fillOrigin", &engine::Image::fillOrigin);
  r.Field("fillAmount", &engine::Image::fillAmount);
  r.Field("preserveAspect", &engine::Image::preserveAspect);)
