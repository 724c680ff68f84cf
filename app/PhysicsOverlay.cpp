/*
 * Draws the physics system's debug primitives straight through the SDL renderer, as single lines
 * and 20-sided circle outlines. The object registers itself on construction and withdraws on
 * destruction. Each draw has the physics system fill `_primitives`, then projects every point
 * through the main camera; without a camera or a renderer it draws nothing.
 */
#include "PhysicsOverlay.h"

#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"

PhysicsOverlay::PhysicsOverlay(engine::PhysicsSystem& physics) : _physics(physics) { Register(this); }
PhysicsOverlay::~PhysicsOverlay() { Unregister(this); }

int PhysicsOverlay::OverlaySortingLayer() const { return engine::SortingLayers::IdOf("UI"); }

void PhysicsOverlay::DrawOverlay(engine::RenderContext& ctx) {
  const engine::Camera* cam = engine::Camera::main();
  SDL_Renderer* r = ctx.device.renderer;
  if (!cam || !r) return;
  // Camera output is in Screen units and the renderer wants target pixels: a target 1280 wide over
  // a Screen of 640 gives sx = 2. The max keeps a zero-sized Screen from dividing by zero.
  const float sx = static_cast<float>(ctx.screenWidth) / static_cast<float>(std::max(1, engine::Screen::width()));
  const float sy = static_cast<float>(ctx.screenHeight) / static_cast<float>(std::max(1, engine::Screen::height()));
  auto pixel = [&](engine::Vec2 w) {
    const engine::Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    return SDL_FPoint{s.x * sx, static_cast<float>(ctx.screenHeight) - s.y * sy};  // screen y is up
  };
  _physics.DebugPrimitives(_primitives);
  for (const auto& p : _primitives) {
    SDL_SetRenderDrawColor(r, engine::ToByte(p.color.r), engine::ToByte(p.color.g), engine::ToByte(p.color.b),
                           engine::ToByte(p.color.a));
    if (p.kind == engine::DebugPrimitive::Kind::Line) {
      const SDL_FPoint a = pixel(p.a), b = pixel(p.b);
      SDL_RenderDrawLineF(r, a.x, a.y, b.x, b.y);
      continue;
    }
    constexpr int kSegments = 20;
    // One point more than there are segments: i = 20 lands back on the start angle and closes the
    // outline, as SDL does not join the last point to the first.
    SDL_FPoint pts[kSegments + 1];
    for (int i = 0; i <= kSegments; ++i) {
      const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      pts[i] = pixel({p.a.x + p.radius * std::cos(t), p.a.y + p.radius * std::sin(t)});
    }
    SDL_RenderDrawLinesF(r, pts, kSegments + 1);
  }
}
