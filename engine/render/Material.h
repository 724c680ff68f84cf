#pragma once
// A material: the named shader values a renderer draws with. The built-in sprite shading
// reads "_Color" (tint, multiplied with the renderer's colour), "_FlashAmount" and
// "_FlashColor" (mix towards a colour, for hit flashes) and "_ScrollOffset" (texture offset
// in fractions of the sprite, wrapping; "_MainTex_ST" z, w work too).
// Renderers share a material until someone writes through Renderer::material(), which makes
// a private copy first, so one enemy's flash never lights its neighbours.
#include <map>
#include <memory>
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

class Material {
 public:
  std::string name = "Sprites-Default";
  std::shared_ptr<Texture> mainTexture;  // overrides the sprite's texture when set

  float GetFloat(const std::string& n, float fallback = 0) const;
  void SetFloat(const std::string& n, float v) { _floats[n] = v; }
  Color GetColor(const std::string& n, Color fallback = Color::White()) const;
  void SetColor(const std::string& n, Color c) { _colors[n] = c; }
  Vec4 GetVector(const std::string& n, Vec4 fallback = {}) const;
  void SetVector(const std::string& n, Vec4 v) { _vectors[n] = v; }
  bool HasProperty(const std::string& n) const;

  // The drawing inputs, read once per draw.
  Color tint() const { return GetColor("_Color"); }
  float flashAmount() const { return GetFloat("_FlashAmount"); }
  Color flashColor() const { return GetColor("_FlashColor"); }
  Vec2 scrollOffset() const;

  // The default material every renderer starts with (shared).
  static std::shared_ptr<Material> Default();
  // {"name": "...", "floats": {"_FlashAmount": 0}, "colors": {"_FlashColor": "#FFFFFF"},
  //  "vectors": {"_ScrollOffset": [0, 0]}, "texture": "sprites/x.png"}, cached by path.
  static std::shared_ptr<Material> Load(const std::string& contentPath, std::string* error = nullptr);

 private:
  std::map<std::string, float> _floats;
  std::map<std::string, Color> _colors;
  std::map<std::string, Vec4> _vectors;
};
using MaterialHandle = std::shared_ptr<Material>;

template <>
struct FieldCodec<MaterialHandle> {
  static constexpr bool kReadsFiles = true;
  static bool Read(MaterialHandle& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const MaterialHandle& v) { return v ? Json(v->name) : Json(nullptr); }
};

}  // namespace engine
