#pragma once
// Something drawn over every camera in screen space, ordered by sorting layer and order:
// canvases and the touch controls. Components that implement it are found in the scene;
// other owners (services) register themselves.
#include <vector>

#include "engine/render/RenderContext.h"

namespace engine {

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual int OverlaySortingLayer() const = 0;
  virtual int OverlaySortingOrder() const = 0;
  virtual bool OverlayActive() const { return true; }
  virtual void DrawOverlay(RenderContext& ctx) = 0;

  static void Register(ScreenOverlay* o);
  static void Unregister(ScreenOverlay* o);
  static const std::vector<ScreenOverlay*>& Registered();
};

}  // namespace engine
