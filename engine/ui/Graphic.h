#pragma once
// The base of visible UI elements (images, texts): a colour, whether pointers can hit it,
// and the tint a button's state puts on it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct UIDraw {
  SDL_FRect screen;  // logical pixels, y down
  float alpha = 1;   // canvas groups multiplied down the tree
  float scale = 1;   // canvas units to pixels
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  Color stateTint = Color::White();  // set by a button driving this graphic

  Color DrawColour(float groupAlpha) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * groupAlpha};
  }
  virtual void DrawGraphic(RenderContext& ctx, const UIDraw& d) = 0;
};

}  // namespace engine
