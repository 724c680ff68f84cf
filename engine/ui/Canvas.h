#pragma once
// A screen-space canvas: its object tree is laid out against the screen scaled from a
// reference resolution (scale to fit, so the canvas spans at least the reference size in
// both directions), drawn over every camera by sorting layer and order. CanvasGroup
// multiplies alpha down its subtree and can make it non-interactable or let pointers pass.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class CanvasGroup : public Component {
  ENGINE_CLASS(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Canvas : public Component, public ScreenOverlay {
  ENGINE_CLASS(Canvas)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // kept for screen-space-camera canvases; drawing is the same
  std::string sortingLayerName = "UI";
  int sortingOrder = 0;
  Vec2 referenceResolution{960, 540};
  // Keys and pads may focus and confirm its buttons. Off for an overlay whose buttons are for
  // pointers only (an in-game HUD), so that a key bound to both play and Submit never reaches it.
  bool navigable = true;

  float scaleFactor() const;
  UIBox rootBox() const;  // canvas units
  // Layout of an object of this canvas (its own box or its parent's when it has no UIRect).
  UIBox BoxOf(const GameObject* go) const;
  SDL_FRect ToScreen(const UIBox& b) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;  // screen: logical pixels, y down

  // Alpha and interactivity as the groups above `go` (inside this canvas) make them.
  float GroupAlpha(const GameObject* go) const;
  bool GroupInteractable(const GameObject* go) const;
  bool GroupBlocksRaycasts(const GameObject* go) const;
  // Graphics under a screen point, topmost first.
  std::vector<Graphic*> Raycast(Vec2 screen) const;

  bool isRootCanvas() const;
  int OverlaySortingLayer() const override;
  int OverlaySortingOrder() const override { return sortingOrder; }
  bool OverlayActive() const override { return isActiveAndEnabled() && isRootCanvas(); }
  void DrawOverlay(RenderContext& ctx) override;

 private:
  void _Draw(RenderContext& ctx, GameObject* go, const UIBox& parent, float alpha);
  void _Collect(GameObject* go, const UIBox& parent, bool blocks, Vec2 p, std::vector<Graphic*>& out) const;
};

}  // namespace engine
