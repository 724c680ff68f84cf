/*
 * Looks up a material's named shader values and loads materials from JSON files. Load builds a
 * material completely before putting it in a cache keyed by content path, so later loads of that
 * path share one object. The field codec goes through Load, which means fields naming the same
 * path hold the same material, and a write to it reaches all of them.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <unordered_map>

#include "engine/content/Content.h"

namespace engine {

// Uses find, not operator[], so asking for a missing name adds no entry and HasProperty stays
// truthful.
float Material::GetFloat(const std::string& n, float fallback) const {
  auto it = _floats.find(n);
  return it == _floats.end() ? fallback : it->second;
}
Color Material::GetColor(const std::string& n, Color fallback) const {
  auto it = _colors.find(n);
  return it == _colors.end() ? fallback : it->second;
}
Vec4 Material::GetVector(const std::string& n, Vec4 fallback) const {
  auto it = _vectors.find(n);
  return it == _vectors.end() ? fallback : it->second;
}
bool Material::HasProperty(const std::string& n) const {
  return _floats.count(n) || _colors.count(n) || _vectors.count(n);
}

Vec2 Material::scrollOffset() const {
  // "_ScrollOffset" wins whenever it is present, even at zero. Otherwise a "_MainTex_ST" of (1, 1,
  // 0.25, 0) gives the offset (0.25, 0).
  if (auto it = _vectors.find("_ScrollOffset"); it != _vectors.end()) return {it->second.x, it->second.y};
  if (auto it = _vectors.find("_MainTex_ST"); it != _vectors.end()) return {it->second.z, it->second.w};
  return {};
}

std::shared_ptr<Material> Material::Default() {
  static std::shared_ptr<Material> m = std::make_shared<Material>();
  return m;
}

namespace {
// The colour codec's Read takes a FieldContext, but a material file has no scene objects to refer
// to, so this one refuses each reference.
class NoContext : public FieldContext {
 public:
  GameObject* ResolveObject(const Json&, std::string* error) override {
    *error = "references are not allowed here";
    return nullptr;
  }
  std::string DescribeObject(const GameObject*) const override { return {}; }
};
}  // namespace

std::shared_ptr<Material> Material::Load(const std::string& contentPath, std::string* error) {
  static std::unordered_map<std::string, std::shared_ptr<Material>> cache;
  // A hit returns without touching the disk, so edits to the file after a successful load are not
  // picked up. Failures are not stored, and the next call tries the file again.
  if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
  auto fail = [&](const std::string& what) {
    if (error) *error = contentPath + ": " + what;
    return nullptr;
  };
  std::ifstream in(Content::AssetFile(contentPath));
  if (!in) return fail("cannot open the material file");
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // check reports.
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto m = std::make_shared<Material>();
  m->name = j.value("name", contentPath);
  NoContext ctx;
  std::string err;
  for (auto& [k, v] : j.value("floats", Json::object()).items()) {
    if (!v.is_number()) return fail("float " + k + " is not a number");
    m->SetFloat(k, v.get<float>());
  }
  for (auto& [k, v] : j.value("colors", Json::object()).items()) {
    Color c;
    if (!FieldCodec<Color>::Read(c, v, ctx, &err)) return fail("colour " + k + ": " + err);
    m->SetColor(k, c);
  }
  for (auto& [k, v] : j.value("vectors", Json::object()).items()) {
    if (!v.is_array() || v.size() < 2 || v.size() > 4) return fail("vector " + k + " must be 2 to 4 numbers");
    // Missing components stay 0: [0.5, 2] is stored as (0.5, 2, 0, 0).
    float f[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return fail("vector " + k + " must be numbers");
      f[i] = v[i].get<float>();
    }
    m->SetVector(k, {f[0], f[1], f[2], f[3]});
  }
  if (j.contains("texture")) {
    if (!j["texture"].is_string()) return fail("\"texture\" must be a path");
    m->mainTexture = Texture::Load(Content::AssetFile(j["texture"].get<std::string>()), error);
    if (!m->mainTexture) return nullptr;
  }
  cache[contentPath] = m;
  return m;
}

bool FieldCodec<MaterialHandle>::Read(MaterialHandle& out, const Json& j, FieldContext&, std::string* err) {
  // Null and the empty string both clear the handle and count as success. On a failed load below,
  // out keeps its old value.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    *err = std::string("expected a material path, got ") + JsonTypeName(j);
    return false;
  }
  auto m = Material::Load(j.get<std::string>(), err);
  if (!m) return false;
  out = m;
  return true;
}

}  // namespace engine
