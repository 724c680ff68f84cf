#pragma once
// An orthographic camera: it looks at its transform's (x, y), sees `orthographicSize` world
// units above and below its centre, and draws into its viewport rectangle (fractions of the
// screen, origin bottom-left). Several cameras draw in depth order; each sees only the
// object layers in its culling mask. Screen points are logical pixels, origin bottom-left.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  ENGINE_CLASS(Camera)
 public:
  float orthographicSize = 5;
  ViewportRect rect;
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras, by depth (creation order among equals).
  static std::vector<Camera*> allCameras();

  float aspect() const;
  Vec2 ViewSize() const;  // world units
  WorldRect ViewRect() const;
  SDL_FRect PixelRect() const;  // logical pixels, y down
  bool Sees(int layer) const { return (cullingMask >> layer) & 1u; }

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  RenderContext MakeContext(const RenderDevice& device) const;
};

}  // namespace engine
