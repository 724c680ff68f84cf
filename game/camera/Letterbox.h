#pragma once
// AspectUtility: keeps the camera it sits on (or the main camera) at one aspect ratio, with
// black bars on a window of another shape: a wider window gets bars left and right, a taller
// one above and below. A "BackgroundCam" drawn first clears the bars. The window's shape is
// checked every frame, so resizing or going full screen keeps the picture right.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class AspectUtility : public engine::Component {
  ENGINE_CLASS(AspectUtility)

 public:
  static float _wantedAspectRatio;
  float wantedAspectRatio = 1.333333f;
  static engine::Ref<engine::Camera> cam;
  static engine::Ref<engine::Camera> backgroundCam;

  void Awake() override;
  void LateUpdate() override;
  // Fits the camera's viewport to the wanted ratio on the current screen.
  static void SetCamera();

  // The picture's rectangle in screen pixels, origin bottom-left.
  static int screenHeight();
  static int screenWidth();
  static int xOffset();
  static int yOffset();
  static engine::ViewportRect screenRect();
  // A pointer position (screen pixels) relative to the picture's corner.
  static engine::Vec3 mousePosition(engine::Vec3 pointer);
  // A pointer position held inside the picture.
  static engine::Vec2 guiMousePosition(engine::Vec2 pointer);

 private:
  int _seenWidth = 0, _seenHeight = 0;
};

}  // namespace game
