/*
 * Turns content paths into shared sprites, and JSON fields into sprite handles and back. Load
 * splits the path at '#': a ".json" file goes through SpriteSheet and yields one of its frames,
 * while another file is loaded as a texture and wrapped whole by FromTexture. The field codec
 * reads through Load and writes the sprite's name.
 */
#include "engine/render/Sprite.h"

#include <cctype>

#include "engine/content/Content.h"
#include "engine/render/SpriteSheet.h"

namespace engine {

SpriteHandle Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, texture->width(), texture->height()};
  s->name = texture->name();
  // Moved last, since the rectangle and the name are read from the texture first.
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

SpriteHandle Sprite::Load(const std::string& contentPath, std::string* error) {
  const auto [file, part] = SplitSheetPath(contentPath);
  bool isSheet = file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0;
  if (!isSheet) {
    const std::string path = Content::AssetFile(file);
    auto tex = Texture::Load(path, error);
    if (!tex) return nullptr;
    // FromTexture returns a sprite that is const, so a copy is made to change its name.
    auto s = std::make_shared<Sprite>(*FromTexture(tex));
    s->name = path;  // as asked: the image may be shared with a path spelt another way
    return s;
  }
  auto sheet = SpriteSheet::Load(file, error);
  if (!sheet) return nullptr;
  int index = 0;
  if (!part.empty()) {
    // Digits alone mean a frame number, so a clip named "3" cannot be reached by this path.
    bool numeric = std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (numeric) {
      // Too many digits for a frame number is just a frame that does not exist.
      index = part.size() > 9 ? -1 : std::stoi(part);
      if (index < 0) {
        if (error) *error = file + ": no frame " + part;
        return nullptr;
      }
    } else if (const AnimationClip* clip = sheet->FindClip(part); clip && !clip->frames.empty()) {
      index = clip->frames.front();
    } else {
      if (error) *error = file + ": no clip named '" + part + "'";
      return nullptr;
    }
  }
  // Checks numbers from the path and the default 0 alike: a sheet of 12 frames accepts 0 to 11.
  if (index < 0 || index >= static_cast<int>(sheet->sprites.size())) {
    if (error) *error = file + ": no frame " + std::to_string(index);
    return nullptr;
  }
  return sheet->sprites[static_cast<size_t>(index)];
}

bool FieldCodec<SpriteHandle>::Read(SpriteHandle& out, const Json& j, FieldContext&, std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    *err = std::string("expected a sprite path, got ") + JsonTypeName(j);
    return false;
  }
  // Loaded into a local first, so a failed read leaves the field as it was.
  SpriteHandle s = Sprite::Load(j.get<std::string>(), err);
  if (!s) return false;
  out = std::move(s);
  return true;
}

Json FieldCodec<SpriteHandle>::Write(const SpriteHandle& v) { return v ? Json(v->name) : Json(nullptr); }

}  // namespace engine
