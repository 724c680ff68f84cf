#pragma once
// Draws one sprite at its object's transform (position, Z rotation, scale, mirroring), tinted
// by `color` and the material's "_Color", mixed towards "_FlashColor" by "_FlashAmount",
// optionally with a scrolling texture offset.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
  ENGINE_CLASS(SpriteRenderer)
 public:
  SpriteHandle sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  bool GetBounds(WorldRect& out) const override;
  void Draw(RenderContext& ctx) override;

 private:
  struct Placement {
    Vec2 origin;          // world position of the pivot
    float angleDeg = 0;   // counter-clockwise
    Vec2 scale{1, 1};     // signed: negative mirrors
  };
  Placement _Place() const;
  // Bounds from the last GetBounds, reused while the transform, the sprite's size and pivot
  // and the flips are the same (values, not the sprite's address, which a new sprite may reuse).
  struct BoundsCache {
    uint64_t stamp = 0;
    Vec2 size, pivot;
    bool flipX = false, flipY = false;
    WorldRect bounds;
  };
  mutable BoundsCache _boundsCache;
  void _DrawScrolled(RenderContext& ctx, SDL_Texture* tex, const Placement& p, Vec2 offset, SDL_Color c);
};

}  // namespace engine
