/*
 * Builds sprites and animation clips from sheet JSON and keeps the results for reuse. Load finds
 * the file and its image, and Parse checks the description and builds the sheet, frames before
 * clips. Loaded sheets sit in a cache that ClearCache empties; those reached through LoadClip are
 * also held in a second map, because callers keep plain pointers to their clips. The clip codec
 * reads through LoadClip and writes by searching that second map.
 */
#include "engine/render/SpriteSheet.h"

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/content/Content.h"

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<const SpriteSheet>>& _Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const SpriteSheet>> c;
  return c;
}
// Returns false so that a caller can fail in one statement: in "return _Fail(...), nullptr" the
// message is stored first and the comma operator then yields the null.
bool _Fail(std::string* error, const std::string& path, const std::string& what) {
  if (error) *error = path + ": " + what;
  return false;
}
// The sheets clips were loaded from; never dropped, since clip fields point into them.
std::map<std::string, std::shared_ptr<const SpriteSheet>>& _ClipSheets() {
  static std::map<std::string, std::shared_ptr<const SpriteSheet>> kept;
  return kept;
}
// A missing optional key succeeds and leaves out alone, so the caller's initial value is the
// default: without "pivotX" the pivot stays 0.5. A key that is present with another type fails
// even when optional.
bool _Number(const Json& j, const char* key, float& out, bool required = true) {
  if (!j.contains(key)) return !required;
  if (!j[key].is_number()) return false;
  out = j[key].get<float>();
  return true;
}
}  // namespace

// Later '#' characters stay in the part: "a#b#c" gives "a" and "b#c". A trailing '#' gives an
// empty part, the same as none.
SheetPath SplitSheetPath(const std::string& contentPath) {
  const size_t hash = contentPath.find('#');
  if (hash == std::string::npos) return {contentPath, ""};
  return {contentPath.substr(0, hash), contentPath.substr(hash + 1)};
}

const AnimationClip* SpriteSheet::FindClip(const std::string& name) const {
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : &it->second;
}

const AnimationClip* SpriteSheet::LoadClip(const std::string& contentPath, std::string* error) {
  const SheetPath at = SplitSheetPath(contentPath);
  if (at.part.empty()) {
    if (error) *error = "clip '" + contentPath + "' has no '#<clip>' part";
    return nullptr;
  }
  // Indexing creates an empty slot when the file is new, and the reference lets the load fill it
  // in place.
  std::shared_ptr<const SpriteSheet>& sheet = _ClipSheets()[at.file];
  if (!sheet) {
    std::string loadError;
    sheet = Load(at.file, &loadError);
    if (!sheet) {
      // The empty slot has to go, since Write dereferences each sheet in this map.
      _ClipSheets().erase(at.file);
      if (error) *error = "clip '" + contentPath + "': " + loadError;
      return nullptr;
    }
  }
  // A wrong clip name fails here, but the sheet stays held for later calls.
  const AnimationClip* clip = sheet->FindClip(at.part);
  if (!clip && error) *error = "clip '" + contentPath + "': no such clip in " + at.file;
  return clip;
}

bool FieldCodec<const AnimationClip*>::Read(const AnimationClip*& out, const Json& j, FieldContext&, std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    *err = std::string("expected a clip \"sprites/<sheet>.json#<clip>\", got ") + JsonTypeName(j);
    return false;
  }
  // The field changes after success, so a bad path leaves its old clip.
  const AnimationClip* clip = SpriteSheet::LoadClip(j.get<std::string>(), err);
  if (!clip) return false;
  out = clip;
  return true;
}

// Finds the clip by address, not by name or content, so it must belong to a sheet that LoadClip
// holds. The cost grows with the number of clips in those sheets.
Json FieldCodec<const AnimationClip*>::Write(const AnimationClip* const& v) {
  if (v)
    for (const auto& [path, sheet] : _ClipSheets())
      for (const auto& [name, clip] : sheet->clips)
        if (&clip == v) return path + "#" + name;
  return nullptr;
}

// Drops the cache's share of each sheet; sheets held elsewhere live on, and the next Load of a
// path reads its file again.
void SpriteSheet::ClearCache() { _Cache().clear(); }

std::shared_ptr<const SpriteSheet> SpriteSheet::Load(const std::string& contentPath, std::string* error) {
  // The key is the path as spelt, so two spellings of one file give two separate sheets.
  if (auto it = _Cache().find(contentPath); it != _Cache().end()) return it->second;
  std::string file = Content::AssetFile(contentPath);
  std::ifstream in(file);
  if (!in) return _Fail(error, contentPath, "cannot open " + file), nullptr;
  // Parsing without exceptions yields a discarded value on bad syntax, caught by the next check.
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return _Fail(error, contentPath, "not a JSON object"), nullptr;
  if (!j.contains("image") || !j["image"].is_string()) return _Fail(error, contentPath, "missing \"image\""), nullptr;
  // The image name is relative to the folder of the JSON file, not to the content root.
  auto imagePath = (std::filesystem::path(file).parent_path() / j["image"].get<std::string>()).string();
  auto texture = Texture::Load(imagePath, error);
  if (!texture) return nullptr;
  auto sheet = Parse(j, contentPath, texture, error);
  // Failures are not stored, so a later call tries the file again.
  if (sheet) _Cache()[contentPath] = sheet;
  return sheet;
}

// Works from JSON already in memory and leaves the cache alone. The texture must not be null, as
// its size bounds the frames. An error returns null, so a half-built sheet never gets out.
std::shared_ptr<const SpriteSheet> SpriteSheet::Parse(const Json& j, const std::string& path,
                                                      std::shared_ptr<Texture> texture, std::string* error) {
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->path = path;
  float ppu = 100;
  if (!_Number(j, "pixelsPerUnit", ppu, false) || ppu <= 0)
    return _Fail(error, path, "\"pixelsPerUnit\" must be a positive number"), nullptr;
  if (!j.contains("frames") || !j["frames"].is_array() || j["frames"].empty())
    return _Fail(error, path, "\"frames\" must be a non-empty list"), nullptr;
  for (size_t i = 0; i < j["frames"].size(); ++i) {
    const Json& f = j["frames"][i];
    float x = 0, y = 0, w = 0, h = 0, px = 0.5f, py = 0.5f;
    std::string where = "frame " + std::to_string(i) + ": ";
    if (!f.is_object() || !_Number(f, "x", x) || !_Number(f, "y", y) || !_Number(f, "w", w) || !_Number(f, "h", h) ||
        !_Number(f, "pivotX", px, false) || !_Number(f, "pivotY", py, false))
      return _Fail(error, path, where + "needs numbers x, y, w, h (and optional pivotX, pivotY)"), nullptr;
    // A rectangle may touch the far edge: in an image 64 wide, x 48 with w 16 fits and x 49 does
    // not.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > texture->width() || y + h > texture->height())
      return _Fail(error, path, where + "rectangle outside the image"), nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = texture;
    s->rect = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    s->pivot = {px, py};
    s->pixelsPerUnit = ppu;
    // The name is a path that Sprite::Load resolves to this same frame index, which is what the
    // sprite codec writes.
    s->name = path + "#" + std::to_string(i);
    sheet->sprites.push_back(std::move(s));
  }
  if (j.contains("clips")) {
    if (!j["clips"].is_object()) return _Fail(error, path, "\"clips\" must be an object"), nullptr;
    for (auto& [name, c] : j["clips"].items()) {
      std::string where = "clip " + name + ": ";
      AnimationClip clip;
      clip.name = name;
      if (!c.is_object() || !c.contains("frames") || !c["frames"].is_array() || c["frames"].empty())
        return _Fail(error, path, where + "\"frames\" must be a non-empty list"), nullptr;
      for (const Json& f : c["frames"]) {
        // Clip frames index the sprites built above, so the frame loop has to run first.
        if (!f.is_number_integer() || f.get<int>() < 0 || f.get<int>() >= static_cast<int>(sheet->sprites.size()))
          return _Fail(error, path, where + "frame index out of range"), nullptr;
        clip.frames.push_back(f.get<int>());
      }
      // Without "fps" the clip keeps its default of 10. Zero is refused because a clip's length is
      // its frame count divided by this.
      if (!_Number(c, "fps", clip.fps, false) || clip.fps <= 0)
        return _Fail(error, path, where + "\"fps\" must be a positive number"), nullptr;
      if (c.contains("loop")) {
        if (!c["loop"].is_boolean()) return _Fail(error, path, where + "\"loop\" must be true or false"), nullptr;
        clip.loop = c["loop"].get<bool>();
      }
      if (c.contains("events")) {
        if (!c["events"].is_array()) return _Fail(error, path, where + "\"events\" must be a list"), nullptr;
        for (const Json& e : c["events"]) {
          AnimationEvent ev;
          if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("function") ||
              !e["function"].is_string())
            return _Fail(error, path, where + "an event needs an integer \"frame\" and a \"function\" name"), nullptr;
          ev.frame = e["frame"].get<int>();
          // Counts positions in the clip, not sheet frames: a clip of frames [4, 5, 6] takes event
          // frames 0 to 2.
          if (ev.frame < 0 || ev.frame >= static_cast<int>(clip.frames.size()))
            return _Fail(error, path, where + "event frame out of range"), nullptr;
          ev.function = e["function"].get<std::string>();
          // "string" wins when both arguments are given; with neither, or with other types, the
          // argument stays empty.
          if (e.contains("string") && e["string"].is_string()) ev.arg = e["string"].get<std::string>();
          else if (e.contains("float") && e["float"].is_number()) ev.arg = e["float"].get<float>();
          clip.events.push_back(std::move(ev));
        }
        // Stable, so events on the same frame keep their order from the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.frame < b.frame; });
      }
      sheet->clips[name] = std::move(clip);
    }
  }
  return sheet;
}

}  // namespace engine
