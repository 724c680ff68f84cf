#pragma once
// What a renderer needs to draw one camera's view (or the screen, for overlays): the device,
// the logical screen size, and the world-to-pixel mapping of the current camera.
#include <SDL2/SDL.h>

#include "engine/core/Math.h"
#include "engine/platform/Window.h"

namespace engine {

class Camera;

struct WorldRect {
  Vec2 min, max;
  bool Overlaps(const WorldRect& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
  }
};

struct RenderContext {
  RenderDevice device;
  int screenWidth = 960, screenHeight = 540;  // logical pixels
  const Camera* camera = nullptr;
  SDL_FRect viewport{0, 0, 960, 540};  // pixels, y down
  Vec2 cameraPosition;
  float pixelsPerUnit = 54;
  WorldRect view;  // what the camera sees, world units

  SDL_FPoint WorldToPixel(Vec2 w) const {
    return {viewport.x + viewport.w * 0.5f + (w.x - cameraPosition.x) * pixelsPerUnit,
            viewport.y + viewport.h * 0.5f - (w.y - cameraPosition.y) * pixelsPerUnit};
  }
};

// Colour in 0..1 to SDL's bytes, clamped.
inline Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace engine
