/*
 * Renders a string through SDL_ttf into a texture and copies that texture to its aligned place in
 * the rectangle. DrawGraphic first works out what the texture depends on, re-renders only if one
 * of those values differs from the cached ones, then tints and positions the result. The
 * translator is shared by all texts, and its output is part of the comparison, so a change of
 * language shows at the next draw.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/ui/Font.h"

namespace engine {

ENGINE_ENUM_NAMES(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});

Text::~Text() { _Free(); }

void Text::_Free() {
  // Destroying an SDL renderer frees its textures too, so a texture whose device is gone must only
  // be forgotten, not destroyed again.
  if (_texture && RenderDevice::IsAlive(_device)) SDL_DestroyTexture(_texture);
  _texture = nullptr;
}

namespace {
Text::Translator& CurrentTranslator() {
  // A function-local static is built on first use, so SetTranslator does not depend on the
  // initialisation order of other globals.
  static Text::Translator t;
  return t;
}
}  // namespace

void Text::SetTranslator(Translator t) { CurrentTranslator() = std::move(t); }

std::string Text::shown() const { return translate && CurrentTranslator() ? CurrentTranslator()(text) : text; }

void Text::DrawGraphic(RenderContext& ctx, const UIDraw& d) {
  Color c = DrawColour(d.alpha);
  if (text.empty() || c.a <= 0) return;
  const std::string drawn = shown();
  // Rounded to whole pixels and never below 1: size 14 at scale 1.5 gives 21.
  int px = std::max(1, static_cast<int>(std::lround(fontSize * d.scale)));
  int wrapWidth = wrap ? std::max(1, static_cast<int>(d.screen.w)) : 0;
  if (!_texture || _device != ctx.device.id || _cachedText != drawn || _cachedFont != font || _cachedPx != px ||
      _cachedWrap != wrapWidth) {
    // Freed before rendering, so a failure below leaves no texture and the next draw tries again.
    _Free();
    TTF_Font* f = Font::Get(font, px);
    if (!f) return;
    // Rendered in white because the colour mod multiplies: white times the tint gives the tint
    // itself.
    SDL_Surface* s = wrap ? TTF_RenderUTF8_Blended_Wrapped(f, drawn.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrapWidth))
                          : TTF_RenderUTF8_Blended(f, drawn.c_str(), {255, 255, 255, 255});
    if (!s) return;
    _texture = SDL_CreateTextureFromSurface(ctx.device.renderer, s);
    _w = s->w;
    _h = s->h;
    SDL_FreeSurface(s);
    if (!_texture) return;
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    _device = ctx.device.id;
    _cachedText = drawn;
    _cachedFont = font;
    _cachedPx = px;
    _cachedWrap = wrapWidth;
    ++_renders;
  }
  int a = static_cast<int>(alignment);
  // Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, so column 2,
  // row 1.
  int col = a % 3, row = a / 3;
  // Column 0, 1 or 2 takes none, half or all of the spare width: 100 wide with 40 of text starts
  // at 0, 30 or 60.
  float x = d.screen.x + (d.screen.w - static_cast<float>(_w)) * 0.5f * static_cast<float>(col);
  float y = d.screen.y + (d.screen.h - static_cast<float>(_h)) * 0.5f * static_cast<float>(row);
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(_w), static_cast<float>(_h)};
  SDL_SetTextureColorMod(_texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(_texture, ToByte(c.a));
  SDL_RenderCopyF(ctx.device.renderer, _texture, nullptr, &dst);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Text, "Text",
  r.Field("text", &engine::Text::text);
  r.Field("font", &engine::Text::font);
  r.Field("fontSize", &engine::Text::fontSize);
  r.Field("color", &engine::Text::color);
  r.Field("alignment", &engine::Text::alignment);
  r.Field("wrap", &engine::Text::wrap);
  r.Field("translate", &engine::Text::translate);
  r.Field("raycastTarget", &engine::Text::raycastTarget);)
