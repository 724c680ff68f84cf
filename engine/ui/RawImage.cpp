/*
 * Decodes picture bytes into a texture and stretches it over the element's rectangle, tinted by
 * the graphic's colour. DrawGraphic asks that texture for its SDL counterpart on the device being
 * drawn to, and draws nothing when there is none.
 */
#include "engine/ui/RawImage.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageDecode.h"

namespace engine {

bool RawImage::SetImageBytes(std::span<const std::uint8_t> bytes, std::string* error) {
  std::string err;
  DecodedImage img = DecodeImage(bytes, {}, &err);
  if (!img) {
    texture.reset();
    Log::Warning("RawImage on ", name(), ": ", err);
    if (error) *error = err;
    return false;
  }
  texture = std::make_shared<Texture>(img.release(), "raw");
  return true;
}

void RawImage::DrawGraphic(RenderContext& ctx, const UIDraw& d) {
  Color c = DrawColour(d.alpha);
  if (!texture || c.a <= 0) return;
  SDL_Texture* t = texture->Get(ctx.device);
  if (!t) return;
  // SDL keeps these mods on the texture, which others may share, so they are set before each copy.
  SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(t, ToByte(c.a));
  SDL_RenderCopyF(ctx.device.renderer, t, nullptr, &d.screen);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RawImage, "RawImage",
  r.Field("color", &engine::RawImage::color);
  r.Field("raycastTarget", &engine::RawImage::raycastTarget);)
