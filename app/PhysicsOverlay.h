#pragma once
// --debug-physics: the colliders and this frame's queries drawn over the main camera's view.
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ScreenOverlay.h"

class PhysicsOverlay : public engine::ScreenOverlay {
 public:
  explicit PhysicsOverlay(engine::PhysicsSystem& physics);
  ~PhysicsOverlay() override;
  PhysicsOverlay(const PhysicsOverlay&) = delete;
  PhysicsOverlay& operator=(const PhysicsOverlay&) = delete;

  int OverlaySortingLayer() const override;
  int OverlaySortingOrder() const override { return -1000; }  // under the UI of its layer
  void DrawOverlay(engine::RenderContext& ctx) override;

 private:
  engine::PhysicsSystem& _physics;
  std::vector<engine::DebugPrimitive> _primitives;
};
