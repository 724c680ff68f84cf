/*
 * Caches open fonts in one shared table keyed by path and clamped size. The table owns the
 * pointers Get returns, so they are no longer valid after CloseAll.
 */
#include "engine/ui/Font.h"

#include <map>
#include <set>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Fonts {
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  std::set<std::string> failed;
  ~Fonts() {
    for (auto& [k, f] : open) TTF_CloseFont(f);
  }
};
Fonts& _Fonts() {
  static Fonts f;
  return f;
}
}  // namespace

TTF_Font* Font::Get(const std::string& contentPath, int pixelSize) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("Text: cannot start SDL_ttf: ", TTF_GetError());
    return nullptr;
  }
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::string& path = contentPath.empty() ? std::string(kDefault) : contentPath;
  auto& fonts = _Fonts();
  auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(Content::AssetFile(path).c_str(), pixelSize);
  if (!f) {
    // Failures are remembered by path alone: a missing file asked for at sizes 12 and 24 logs
    // once, though opening it is tried each time.
    if (fonts.failed.insert(path).second) Log::Error("Text: cannot open font ", path, ": ", TTF_GetError());
    // The default path must stop here, or the fallback would call itself forever.
    return path == kDefault ? nullptr : Get(kDefault, pixelSize);
  }
  fonts.open[key] = f;
  return f;
}

void Font::CloseAll() {
  for (auto& [k, f] : _Fonts().open) TTF_CloseFont(f);
  _Fonts().open.clear();
}

}  // namespace engine
