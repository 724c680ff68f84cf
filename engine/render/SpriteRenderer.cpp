/*
 * Places a sprite in the world, reports its bounds and draws it through SDL. _Place reduces the
 * transform and the flips to an origin, an angle and a signed scale, which GetBounds and Draw both
 * build on. Draw hands a material with a scroll offset to _DrawScrolled; otherwise it copies one
 * rectangle and, when the material flashes, a tinted silhouette over it. World coordinates have y
 * up and turn counter-clockwise, while texture rectangles and SDL have y down, so several steps
 * convert between the two.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RotatedSpriteCache.h"

namespace engine {

// The matrix columns are the images of the x and y axes: their lengths give the scale, and the y
// column gives the angle because a mirror is put on x. A quarter turn has m01 = -1 and m11 = 0, so
// atan2(1, 0) gives 90 degrees. With m00 = -1 and m11 = 1 the determinant is -1, the angle 0 and
// the x scale -1. Shear has no place in the result.
SpriteRenderer::Placement SpriteRenderer::_Place() const {
  const Transform& t = transform();
  Mat3 m = t.WorldLinear();
  // The world 2x2 part as rotation * (signed) scale; a negative determinant is a mirror in x.
  float m00 = m.m[0][0], m01 = m.m[0][1], m10 = m.m[1][0], m11 = m.m[1][1];
  float det = m00 * m11 - m01 * m10;
  Placement p;
  p.origin = t.position().xy();
  float sy = std::sqrt(m01 * m01 + m11 * m11);
  float sx = std::sqrt(m00 * m00 + m10 * m10);
  // A y axis squashed to nothing has no direction, so the x axis supplies the angle.
  float theta = sy > 1e-6f ? std::atan2(-m01, m11) : std::atan2(m10, m00);
  if (det < 0) sx = -sx;
  p.angleDeg = theta * mathf::kRad2Deg;
  // A flip on an object already mirrored along that axis cancels the mirror.
  p.scale = {sx * (flipX ? -1.f : 1.f), sy * (flipY ? -1.f : 1.f)};
  return p;
}

bool SpriteRenderer::GetBounds(WorldRect& out) const {
  if (!sprite || !sprite->texture) return false;
  const uint64_t stamp = transform().changeStamp();
  const Vec2 size = sprite->WorldSize();
  BoundsCache& k = _boundsCache;
  if (k.stamp == stamp && k.size == size && k.pivot == sprite->pivot && k.flipX == flipX && k.flipY == flipY) {
    out = k.bounds;
    return true;
  }
  Placement p = _Place();
  // Edges relative to the pivot, in world units before scaling: size 2 by 1 with pivot (0.5, 0)
  // gives l = -1, r = 1, b = 0, tp = 1.
  float l = -sprite->pivot.x * size.x, r = (1 - sprite->pivot.x) * size.x;
  float b = -sprite->pivot.y * size.y, tp = (1 - sprite->pivot.y) * size.y;
  float c = std::cos(p.angleDeg * mathf::kDeg2Rad), s = std::sin(p.angleDeg * mathf::kDeg2Rad);
  out.min = {1e30f, 1e30f};
  out.max = {-1e30f, -1e30f};
  // Scaling comes before turning, as in _Place's split. A negative scale swaps corners, which the
  // min and max absorb.
  for (Vec2 corner : {Vec2{l, b}, Vec2{r, b}, Vec2{l, tp}, Vec2{r, tp}}) {
    Vec2 v{corner.x * p.scale.x, corner.y * p.scale.y};
    Vec2 w{p.origin.x + v.x * c - v.y * s, p.origin.y + v.x * s + v.y * c};
    out.min = {std::min(out.min.x, w.x), std::min(out.min.y, w.y)};
    out.max = {std::max(out.max.x, w.x), std::max(out.max.y, w.y)};
  }
  // The values follow the declaration order of BoundsCache.
  k = {stamp, size, sprite->pivot, flipX, flipY, out};
  return true;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!sprite || !sprite->texture) return;
  const Material& mat = *sharedMaterial();
  // A material texture replaces the image, but the sprite's rectangle still selects the region.
  const std::shared_ptr<Texture>& source = mat.mainTexture ? mat.mainTexture : sprite->texture;
  Color tint = mat.tint();
  SDL_Color c{ToByte(color.r * tint.r), ToByte(color.g * tint.g), ToByte(color.b * tint.b), ToByte(color.a * tint.a)};
  if (c.a == 0) return;
  Placement p = _Place();
  Vec2 offset = mat.scrollOffset();
  if (offset.x != 0 || offset.y != 0) {
    if (SDL_Texture* tex = source->Get(ctx.device)) _DrawScrolled(ctx, tex, p, offset, c);
    return;
  }
  SDL_Rect src = sprite->rect;
  // Screen pixels per texture pixel: a camera at 50 and a sprite at 100 give 0.5, so 64 texture
  // pixels at scale 1 cover 32.
  float k = ctx.pixelsPerUnit / sprite->pixelsPerUnit;
  float dw = src.w * std::fabs(p.scale.x) * k, dh = src.h * std::fabs(p.scale.y) * k;
  // Software drawing: blit from a copy already at the camera's pixel density (the image itself
  // is then never uploaded).
  float pre = ctx.device.software ? k : 1.f;
  // GetScaled rewrites the rectangle it is given into the scaled copy's pixels. The silhouette
  // lookup below needs the original one, and the destination size above had to be taken before the
  // change.
  SDL_Rect srcFlash = src;
  SDL_Texture* tex = ctx.device.software ? source->GetScaled(ctx.device, pre, false, src) : source->Get(ctx.device);
  if (!tex) return;
  // Where the pivot sits inside the destination rectangle once SDL has flipped the image.
  SDL_FPoint pivot{p.scale.x >= 0 ? sprite->pivot.x * dw : (1 - sprite->pivot.x) * dw,
                   p.scale.y >= 0 ? (1 - sprite->pivot.y) * dh : sprite->pivot.y * dh};
  SDL_FPoint at = ctx.WorldToPixel(p.origin);
  SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, dw, dh};
  // The copy has whole pixels where the computed size may not: 33 pixels at 0.5 ask for 16.5, but
  // the copy's rectangle is 17 wide. Taking the size from src avoids a resample.
  if (ctx.device.software && std::fabs(std::fabs(p.scale.x) - 1) < 1e-4f && std::fabs(std::fabs(p.scale.y) - 1) < 1e-4f) {
    // Whole pixels keep the blit unscaled.
    dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
  }
  const auto flip = static_cast<SDL_RendererFlip>((p.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (p.scale.y < 0 ? SDL_FLIP_VERTICAL : 0));
  // SDL turns clockwise for positive angles, the placement counter-clockwise.
  double angle = -p.angleDeg;
  // Turned or mirrored software copies come from kept copies; everything else goes straight to SDL.
  RotatedSpriteCache& turned = RotatedSpriteCache::Shared();
  if (!turned.Copy(ctx.device, source, pre, false, src, dst, angle, pivot, flip, c)) {
    // SDL keeps the modulation on the texture, which other sprites may share, so it is set before
    // each copy.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(ctx.device.renderer, tex, &src, &dst, angle, &pivot, flip);
  }
  float flash = mat.flashAmount();
  if (flash > 0) {
    // A white silhouette tinted with the flash colour over the sprite gives the mix
    // sprite * (1 - amount) + flashColor * amount on opaque pixels.
    SDL_Texture* white = ctx.device.software ? source->GetScaled(ctx.device, pre, true, srcFlash)
                                             : source->GetSilhouette(ctx.device);
    if (!white) return;
    Color fc = mat.flashColor();
    // The sprite's own alpha scales the flash, so both fade together: amount 0.5, flash alpha 1
    // and c.a 128 give about 0.25.
    SDL_Color wc{ToByte(fc.r), ToByte(fc.g), ToByte(fc.b), ToByte(std::min(flash, 1.f) * fc.a * c.a / 255.f)};
    if (!turned.Copy(ctx.device, source, pre, true, srcFlash, dst, angle, pivot, flip, wc)) {
      SDL_SetTextureColorMod(white, wc.r, wc.g, wc.b);
      SDL_SetTextureAlphaMod(white, wc.a);
      SDL_RenderCopyExF(ctx.device.renderer, white, &srcFlash, &dst, angle, &pivot, flip);
    }
  }
}

void SpriteRenderer::_DrawScrolled(RenderContext& ctx, SDL_Texture* tex, const Placement& p, Vec2 offset, SDL_Color c) {
  // The sprite rectangle shows its texture region shifted by `offset` (fractions), wrapping:
  // split into up to four quads in sprite space, each mapped to a sub-rectangle.
  const SDL_Rect& src = sprite->rect;
  float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
  Vec2 size = sprite->WorldSize();
  // Keeps the fractional part in 0 to 1 for negative offsets too: -0.25 becomes 0.75, and 1.25
  // becomes 0.25.
  float ox = offset.x - std::floor(offset.x), oy = offset.y - std::floor(offset.y);
  float cs = std::cos(p.angleDeg * mathf::kDeg2Rad), sn = std::sin(p.angleDeg * mathf::kDeg2Rad);
  auto toScreen = [&](float fx, float fy) {  // fx, fy: fractions of the sprite, y up
    Vec2 v{(fx - sprite->pivot.x) * size.x * p.scale.x, (fy - sprite->pivot.y) * size.y * p.scale.y};
    Vec2 w{p.origin.x + v.x * cs - v.y * sn, p.origin.y + v.x * sn + v.y * cs};
    return ctx.WorldToPixel(w);
  };
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  // Cut where the texture wraps: with ox = 0.25, sprite range 0 to 0.75 shows texture 0.25 to 1,
  // and 0.75 to 1 shows 0 to 0.25.
  float xs[2][2] = {{0, 1 - ox}, {1 - ox, 1}}, ys[2][2] = {{0, 1 - oy}, {1 - oy, 1}};
  for (auto& xr : xs)
    for (auto& yr : ys) {
      // Without an offset along an axis its second range is empty, so scrolling along one axis
      // gives two quads.
      if (xr[1] - xr[0] <= 0 || yr[1] - yr[0] <= 0) continue;
      int base = static_cast<int>(verts.size());
      for (int k = 0; k < 4; ++k) {
        float fx = (k & 1) ? xr[1] : xr[0], fy = (k & 2) ? yr[1] : yr[0];
        // Texture fraction: shifted and wrapped inside the sprite rectangle (texture y down).
        float u = std::fmod(fx + ox, 1.f), v = std::fmod(fy + oy, 1.f);
        // A far edge landing exactly on the wrap comes out of fmod as 0. Left so, the first quad
        // above would run from 0.25 back to 0 instead of on to 1.
        if ((k & 1) && u == 0) u = 1;
        if ((k & 2) && v == 0) v = 1;
        SDL_FPoint s = toScreen(fx, fy);
        verts.push_back({s, c, {(src.x + u * src.w) / tw, (src.y + (1 - v) * src.h) / th}});
      }
      // Corners are numbered bottom-left, bottom-right, top-left, top-right; the two triangles
      // share the diagonal from 1 to 2.
      for (int i : {0, 1, 2, 1, 3, 2}) idx.push_back(base + i);
    }
  // The tint travels in the vertices, so modulation left by an earlier Draw is put back to
  // neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(ctx.device.renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SpriteRenderer, "SpriteRenderer",
  r.Field("sprite", &engine::SpriteRenderer::sprite);
  r.Field("color", &engine::SpriteRenderer::color);
  r.Field("flipX", &engine::SpriteRenderer::flipX);
  r.Field("flipY", &engine::SpriteRenderer::flipY);
  r.Field("sortingLayerName", &engine::SpriteRenderer::sortingLayerName);
  r.Field("sortingOrder", &engine::SpriteRenderer::sortingOrder);
  r.Setter("material", [](engine::SpriteRenderer& s, const engine::Json& j, engine::FieldContext& ctx, std::string* err) {
    // Read into a local, so a failed read keeps the renderer's current material.
    engine::MaterialHandle m;
    if (!engine::FieldCodec<engine::MaterialHandle>::Read(m, j, ctx, err)) return false;
    s.SetSharedMaterial(m);
    return true;
  });)
