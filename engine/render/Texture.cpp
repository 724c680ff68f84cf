#include "engine/render/Texture.h"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
// Images stay decoded for the run, so going back to a level decodes nothing. Past the budget the
// oldest images nobody holds are let go.
constexpr size_t kCacheBudgetBytes = size_t{96} << 20;

struct _CacheEntry {
  std::shared_ptr<Texture> texture;
  uint64_t used = 0;  // load order of the last request
};

struct _TextureCache {
  std::unordered_map<std::string, _CacheEntry> byPath;
  uint64_t clock = 0;
  size_t bytes = 0;

  static size_t Size(const Texture& t) { return static_cast<size_t>(t.width()) * t.height() * 4; }

  void Trim() {
    while (bytes > kCacheBudgetBytes) {
      auto oldest = byPath.end();
      for (auto it = byPath.begin(); it != byPath.end(); ++it)
        if (it->second.texture.use_count() == 1 && (oldest == byPath.end() || it->second.used < oldest->second.used))
          oldest = it;
      if (oldest == byPath.end()) return;
      bytes -= Size(*oldest->second.texture);
      byPath.erase(oldest);
    }
  }
};

_TextureCache& _Cache() {
  static _TextureCache c;
  return c;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : _name(std::move(name)) {
  _surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!_surface) _surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
}

Texture::~Texture() {
  _Release(_main);
  _Release(_white);
  for (Scaled& v : _scaled) {
    _Release(v.upload);
    SDL_FreeSurface(v.surface);
  }
  SDL_FreeSurface(_surface);
  if (_silhouette) SDL_FreeSurface(_silhouette);
}

void Texture::_Release(Upload& slot) {
  // A texture of a destroyed renderer was freed with it.
  if (slot.texture && RenderDevice::IsAlive(slot.device)) SDL_DestroyTexture(slot.texture);
  slot = {};
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  auto& cache = _Cache();
  if (auto it = cache.byPath.find(path); it != cache.byPath.end()) {
    it->second.used = ++cache.clock;
    return it->second.texture;
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    if (error) *error = "cannot load image " + path + ": " + IMG_GetError();
    return nullptr;
  }
  auto t = std::make_shared<Texture>(s, path);
  cache.byPath[path] = {t, ++cache.clock};
  cache.bytes += _TextureCache::Size(*t);
  cache.Trim();
  return t;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = [] {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return std::make_shared<Texture>(s, "white");
  }();
  return white;
}

void Texture::ClearCache() {
  _Cache().byPath.clear();
  _Cache().bytes = 0;
}

SDL_Texture* Texture::_Upload(const RenderDevice& device, Upload& slot, SDL_Surface* from) {
  if (slot.texture && slot.device == device.id) return slot.texture;
  _Release(slot);
  slot.texture = SDL_CreateTextureFromSurface(device.renderer, from);
  slot.device = device.id;
  if (slot.texture) SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
  return slot.texture;
}

SDL_Texture* Texture::Get(const RenderDevice& device) { return _Upload(device, _main, _surface); }

SDL_Texture* Texture::GetSilhouette(const RenderDevice& device) { return _Upload(device, _white, _Silhouette()); }

SDL_Texture* Texture::GetScaled(const RenderDevice& device, float scale, bool silhouette, SDL_Rect& rect) {
  if (std::fabs(scale - 1) < 1e-3f || scale <= 0) return silhouette ? GetSilhouette(device) : Get(device);
  auto map = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  int x0 = map(rect.x), y0 = map(rect.y);
  rect = {x0, y0, std::max(1, map(rect.x + rect.w) - x0), std::max(1, map(rect.y + rect.h) - y0)};
  for (Scaled& v : _scaled)
    if (v.silhouette == silhouette && std::fabs(v.scale - scale) < 1e-4f) return _Upload(device, v.upload, v.surface);
  if (_scaled.size() >= 4) {
    _Release(_scaled.front().upload);
    SDL_FreeSurface(_scaled.front().surface);
    _scaled.erase(_scaled.begin());
  }
  SDL_Surface* from = silhouette ? _Silhouette() : _surface;
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, map(from->w)), std::max(1, map(from->h)), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
  if (!to || SDL_SoftStretchLinear(from, nullptr, to, nullptr) != 0) {
    if (to) SDL_FreeSurface(to);
    return silhouette ? GetSilhouette(device) : Get(device);
  }
  _scaled.push_back({scale, silhouette, {}, to});
  return _Upload(device, _scaled.back().upload, to);
}

SDL_Surface* Texture::_Silhouette() {
  if (!_silhouette) {
    _silhouette = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_LockSurface(_silhouette);
    auto* px = static_cast<Uint8*>(_silhouette->pixels);
    for (int y = 0; y < _silhouette->h; ++y) {
      Uint8* row = px + y * _silhouette->pitch;
      for (int x = 0; x < _silhouette->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(_silhouette);
  }
  return _silhouette;
}

}  // namespace engine
