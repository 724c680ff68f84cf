#pragma once
// A UI text: UTF-8 in a TrueType font, sized in canvas units, aligned in its rectangle and
// wrapped at its width. The rendered texture is kept until the text, size, font, wrap width
// or device changes (colour changes only re-tint it).
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
  ENGINE_CLASS(Text)
 public:
  Text() { raycastTarget = false; }
  ~Text() override;

  std::string text;
  std::string font;  // content path; empty for the default font
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  // False for text a player wrote (a name): it is drawn as it is, never looked up as a UI text.
  bool translate = true;

  // What is drawn for `text`: the text through the translator, when one is set and `translate`.
  std::string shown() const;
  // One translator for every text (a game's languages); null draws texts as written.
  using Translator = std::function<std::string(const std::string&)>;
  static void SetTranslator(Translator t);

  // Texture renders so far (tests watch the cache with it).
  int renderCount() const { return _renders; }
  void DrawGraphic(RenderContext& ctx, const UIDraw& d) override;

 private:
  void _Free();
  SDL_Texture* _texture = nullptr;
  uint64_t _device = 0;
  std::string _cachedText, _cachedFont;
  int _cachedPx = 0, _cachedWrap = 0, _w = 0, _h = 0;
  int _renders = 0;
};

}  // namespace engine
