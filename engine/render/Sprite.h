#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixel density. Sprites are shared,
// immutable assets handed around by SpriteHandle.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  SDL_Rect rect{0, 0, 0, 0};  // pixels in the texture, y down
  Vec2 pivot{0.5f, 0.5f};     // fraction of the rect, (0, 0) bottom-left, y up
  float pixelsPerUnit = 100;
  std::string name;
  Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

  // A whole texture as one sprite, pivot at its centre.
  static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);
  // Resolves a content path: "sprites/hero.json#3" (frame 3), "sprites/hero.json#Idle"
  // (first frame of that clip), "sprites/hero.json" (frame 0) or an image file.
  static std::shared_ptr<const Sprite> Load(const std::string& contentPath, std::string* error = nullptr);
};
using SpriteHandle = std::shared_ptr<const Sprite>;

// Templates name sprites by content path (see Sprite::Load); null or "" for none.
template <>
struct FieldCodec<SpriteHandle> {
  static constexpr bool kReadsFiles = true;
  static bool Read(SpriteHandle& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const SpriteHandle& v);
};

}  // namespace engine
