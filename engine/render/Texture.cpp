#include "engine/render/Texture.h"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecode.h"
#include "engine/render/PngDecode.h"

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

// The pixel format loaded images are decoded into; RGBA32 until a software renderer asks for its own.
Uint32 g_decodeFormat = SDL_PIXELFORMAT_RGBA32;

// Which of a pixel's four bytes holds alpha, in the formats images are kept in.
int _AlphaByte(const SDL_PixelFormat* f) {
  const int byte = f->Ashift / 8;
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? byte : 3 - byte;
}

// True when some pixel is neither opaque nor fully clear.
bool _ScanPartialAlpha(SDL_Surface* pixels) {
  SDL_LockSurface(pixels);
  const auto* px = static_cast<const Uint8*>(pixels->pixels) + _AlphaByte(pixels->format);
  bool found = false;
  // Whole rows without an early exit, so the compiler can test many pixels at once.
  for (int y = 0; y < pixels->h && !found; ++y) {
    const Uint8* row = px + y * pixels->pitch;
    bool partial = false;
    for (int x = 0; x < pixels->w; ++x) partial |= static_cast<Uint8>(row[x * 4] - 1) < 254;
    found = partial;
  }
  SDL_UnlockSurface(pixels);
  return found;
}

// A streaming texture whose locked pixels `fill` writes (a software texture locks onto its own
// pixels, so nothing is copied again); null when it cannot be made or filled.
SDL_Texture* _FilledTexture(SDL_Renderer* renderer, Uint32 format, int w, int h,
                            const std::function<bool(void* pixels, int pitch)>& fill) {
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
    const bool filled = fill(pixels, pitch);
    SDL_UnlockTexture(t);
    if (filled) return t;
  }
  if (t) SDL_DestroyTexture(t);
  return nullptr;
}

SDL_Surface* _DecodeBytes(const std::vector<Uint8>& bytes, Uint32 format, std::string* error) {
  if (SDL_Surface* quick = DecodePngQuick(bytes, format)) return quick;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    *error = IMG_GetError();
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  SDL_FreeSurface(s);
  if (!converted) *error = SDL_GetError();
  return converted;
}

#ifndef __EMSCRIPTEN__
// A few threads that decode images queued by Load, oldest first, only when the machine has time
// to spare: on a busy core they yield to the game, which decodes what it draws itself.
class _DecodeWorkers {
 public:
  static _DecodeWorkers& Get() {
    static _DecodeWorkers w;
    return w;
  }
  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(_mutex);
      _jobs.push_back(std::move(job));
      if (_threads.size() < _Count() && _idle == 0) _threads.emplace_back([this] { _Run(); });
    }
    _wake.notify_one();
  }
  ~_DecodeWorkers() {
    {
      std::lock_guard lock(_mutex);
      _stop = true;
      _jobs.clear();  // images still waiting are decoded by whoever needs them, or never
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
  }

 private:
  // Asked once: the count is read from the system's files, which costs more than a decode queue.
  static size_t _Count() {
    static const size_t n = std::clamp<size_t>(std::thread::hardware_concurrency(), 3, 9) - 1;
    return n;
  }
  void _Run() {
#ifdef __linux__
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
    std::unique_lock lock(_mutex);
    for (;;) {
      ++_idle;
      _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
      --_idle;
      if (_jobs.empty()) {
        SDL_TLSCleanup();  // the decoders' error messages live in SDL's per-thread storage
        return;
      }
      std::function<void()> job = std::move(_jobs.front());
      _jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  std::vector<std::thread> _threads;
  size_t _idle = 0;
  bool _stop = false;
};
#endif
}  // namespace

// The pixels of one image file, decoded by whichever thread gets to it first: a worker with time
// to spare or the thread that needs them. That one never waits for a worker (an idle-priority
// thread may not get the core for a long while): it decodes the file too, and the first result
// is kept. Both give the same pixels.
struct Texture::_Decode {
  std::mutex mutex;
  bool started = false, finished = false;
  std::shared_ptr<const std::vector<Uint8>> bytes;  // the file, until decoded
  Uint32 format = SDL_PIXELFORMAT_RGBA32;
  SDL_Surface* surface = nullptr;
  int partialAlpha = -1;  // looked at by a worker that decoded it, else unknown
  std::string error;

  ~_Decode() { SDL_FreeSurface(surface); }

  // Decodes unless it is done, or (for a worker, `needed` false) someone has begun.
  void Run(bool needed) {
    std::shared_ptr<const std::vector<Uint8>> file;
    {
      std::lock_guard lock(mutex);
      // No bytes: the image was dropped while a worker was decoding it.
      if (finished || !bytes || (started && !needed)) return;
      started = true;
      file = bytes;
    }
    std::string err;
    SDL_Surface* s = _DecodeBytes(*file, format, &err);
    // A worker has the time to look at the alpha too, which a tile layer asks about on its first frame.
    const int partial = !needed && s ? _ScanPartialAlpha(s) : -1;
    std::lock_guard lock(mutex);
    if (finished) {
      SDL_FreeSurface(s);
      return;
    }
    surface = s;
    partialAlpha = partial;
    error = std::move(err);
    finished = true;
    bytes.reset();
  }
  // For an image dropped: a decode not begun never will be; one under way frees its own pixels.
  SDL_Surface* Abandon() {
    std::lock_guard lock(mutex);
    started = true;
    bytes.reset();
    return std::exchange(surface, nullptr);
  }
};

std::vector<std::weak_ptr<Texture::_Decode>>& Texture::_Running() {
  static std::vector<std::weak_ptr<_Decode>> r;
  return r;
}

Texture::Texture(SDL_Surface* surface, std::string name) : _name(std::move(name)) {
  _surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!_surface) _surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  _width = _surface->w;
  _height = _surface->h;
}

Texture::Texture(std::string name, int width, int height, std::shared_ptr<_Decode> decode)
    : _decode(std::move(decode)), _width(width), _height(height), _name(std::move(name)) {}

SDL_Surface* Texture::_Pixels() const {
  if (_decode) {
    _decode->Run(true);
    {
      std::lock_guard lock(_decode->mutex);
      _surface = std::exchange(_decode->surface, nullptr);
      if (_surface && _decode->partialAlpha >= 0) _partialAlpha = _decode->partialAlpha;
    }
    if (!_surface) {
      Log::Error("cannot decode image " + _name + ": " + _decode->error);
      _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, _decode->format);
      if (!_surface) _surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, _decode->format);
    }
    _decode.reset();
  }
  return _surface;
}

bool Texture::Decoded() const {
  if (!_decode) return true;
  std::lock_guard lock(_decode->mutex);
  return _decode->finished;
}

Texture::~Texture() {
  // Never used: the decode's pixels go with it, without a word about how it went.
  if (_decode) _surface = _decode->Abandon();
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
  // One image however its path is spelt ("sprites/../tiles/pond.png" is "tiles/pond.png").
  const std::string key = std::filesystem::path(path).lexically_normal().string();
  if (auto it = cache.byPath.find(key); it != cache.byPath.end()) {
    it->second.used = ++cache.clock;
    return it->second.texture;
  }
  std::vector<Uint8> bytes;
  if (std::ifstream in{path, std::ios::binary}) {
    in.seekg(0, std::ios::end);
    bytes.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
  } else {
    if (error) *error = "cannot load image " + path + ": cannot open the file";
    return nullptr;
  }
  std::shared_ptr<Texture> t;
  std::optional<ImageInfo> info = ProbeImage(bytes);
  if (info && info->width > 0 && info->height > 0) {
    // What SDL sets up on first use is set up here, on this thread, before any worker runs:
    // neither the image decoders nor the CPU feature flags (which pick SDL's blitters and sound
    // converters for good) are safe to set up from two threads at once.
    static const bool started = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), SDL_HasSSE2(), SDL_SIMDGetAlignment(), true);
    (void)started;
    auto decode = std::make_shared<_Decode>();
    decode->bytes = std::make_shared<const std::vector<Uint8>>(std::move(bytes));
    decode->format = g_decodeFormat;
    t = std::shared_ptr<Texture>(new Texture(path, info->width, info->height, decode));
    auto& running = _Running();
    std::erase_if(running, [](const std::weak_ptr<_Decode>& d) { return d.expired(); });
    running.push_back(decode);
#ifndef __EMSCRIPTEN__
    _DecodeWorkers::Get().Post([weak = std::weak_ptr<_Decode>(decode)] {
      if (std::shared_ptr<_Decode> d = weak.lock()) d->Run(false);
    });
#endif
  } else {
    std::string err;
    SDL_Surface* s = _DecodeBytes(bytes, g_decodeFormat, &err);
    if (!s) {
      if (error) *error = "cannot load image " + path + ": " + err;
      return nullptr;
    }
    t = std::shared_ptr<Texture>(new Texture(path, s->w, s->h, nullptr));
    t->_surface = s;
  }
  cache.byPath[key] = {t, ++cache.clock};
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

void Texture::FinishDecoding() {
  for (const std::weak_ptr<_Decode>& w : _Running())
    if (std::shared_ptr<_Decode> d = w.lock()) d->Run(true);
  _Running().clear();
}

void Texture::SetDecodeFormat(Uint32 format) {
  int bpp = 0;
  Uint32 r, g, b, a;
  const bool bytes = SDL_BITSPERPIXEL(format) == 32 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
                     SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) && a != 0;
  g_decodeFormat = bytes ? format : Uint32{SDL_PIXELFORMAT_RGBA32};
}

Uint32 Texture::DecodeFormat() { return g_decodeFormat; }

void Texture::ClearCache() {
  _Cache().byPath.clear();
  _Cache().bytes = 0;
}

Uint32 Texture::SoftwareFormat(const RenderDevice& device) {
  if (!device.software || !device.pixelFormat) return 0;
  return SDL_ISPIXELFORMAT_ALPHA(device.pixelFormat) ? device.pixelFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

int Texture::_ScaledSide(int side, float scale) { return std::max(1, static_cast<int>(std::lround(side * scale))); }

SDL_Texture* Texture::_Upload(const RenderDevice& device, Upload& slot, SDL_Surface* from) {
  if (slot.texture && slot.device == device.id) return slot.texture;
  _Release(slot);
  if (const Uint32 format = SoftwareFormat(device)) {
    // Same pixels with an alpha channel in the frame's channel order, converted (or, for images
    // decoded in that order, copied) straight into the texture.
    slot.texture = _FilledTexture(device.renderer, format, from->w, from->h, [&](void* pixels, int pitch) {
      return SDL_ConvertPixels(from->w, from->h, from->format->format, from->pixels, from->pitch, format, pixels,
                               pitch) == 0;
    });
  }
  if (!slot.texture) slot.texture = SDL_CreateTextureFromSurface(device.renderer, from);
  slot.device = device.id;
  if (slot.texture) SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
  return slot.texture;
}

bool Texture::HasPartialAlpha() const {
  SDL_Surface* pixels = _Pixels();  // a worker that decoded them may have looked already
  if (_partialAlpha < 0) _partialAlpha = _ScanPartialAlpha(pixels) ? 1 : 0;
  return _partialAlpha == 1;
}

bool Texture::OpaqueIn(const SDL_Rect& rect) const {
  if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > _width || rect.y + rect.h > _height)
    return false;
  // Inside an image of at most 65535 pixels a side, 16 bits a number tell rectangles apart.
  const bool keyed = _width <= 0xFFFF && _height <= 0xFFFF;
  const uint64_t key = (uint64_t(rect.x) << 48) | (uint64_t(rect.y) << 32) | (uint64_t(rect.w) << 16) | uint64_t(rect.h);
  if (auto it = _opaqueRects.find(key); keyed && it != _opaqueRects.end()) return it->second;
  SDL_Surface* pixels = _Pixels();
  bool opaque = pixels->w >= rect.x + rect.w && pixels->h >= rect.y + rect.h;
  SDL_LockSurface(pixels);
  const auto* px = static_cast<const Uint8*>(pixels->pixels) + _AlphaByte(pixels->format);
  for (int y = rect.y; opaque && y < rect.y + rect.h; ++y) {
    const Uint8* row = px + y * pixels->pitch + rect.x * 4;
    Uint8 all = 255;
    for (int x = 0; x < rect.w; ++x) all &= row[x * 4];
    opaque = all == 255;
  }
  SDL_UnlockSurface(pixels);
  if (keyed) _opaqueRects.emplace(key, opaque);
  return opaque;
}

SDL_Texture* Texture::Get(const RenderDevice& device) { return _Upload(device, _main, _Pixels()); }

SDL_Texture* Texture::GetSilhouette(const RenderDevice& device) { return _Upload(device, _white, _Silhouette()); }

Texture::Scaled* Texture::_FindScaled(float scale, bool silhouette) {
  if (std::fabs(scale - 1) < 1e-3f || scale <= 0) return nullptr;
  for (Scaled& v : _scaled)
    if (v.silhouette == silhouette && std::fabs(v.scale - scale) < 1e-4f) return &v;
  if (_scaled.size() >= 4) {
    _Release(_scaled.front().upload);
    SDL_FreeSurface(_scaled.front().surface);
    _scaled.erase(_scaled.begin());
  }
  _scaled.push_back({scale, silhouette, {}, nullptr});
  return &_scaled.back();
}

void Texture::_DropScaled(Scaled* v) {
  _Release(v->upload);
  SDL_FreeSurface(v->surface);
  _scaled.erase(_scaled.begin() + (v - _scaled.data()));
}

SDL_Surface* Texture::_ScaledSurface(Scaled& v) {
  if (v.surface) return v.surface;
  SDL_Surface* from = v.silhouette ? _Silhouette() : _Pixels();
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, _ScaledSide(from->w, v.scale), _ScaledSide(from->h, v.scale), 32,
                                                   from->format->format);
  if (!to || SDL_SoftStretchLinear(from, nullptr, to, nullptr) != 0) {
    if (to) SDL_FreeSurface(to);
    return nullptr;
  }
  v.surface = to;
  return to;
}

SDL_Texture* Texture::_UploadScaled(const RenderDevice& device, Scaled& v) {
  if (v.upload.texture && v.upload.device == device.id) return v.upload.texture;
  SDL_Surface* from = v.silhouette ? _Silhouette() : _Pixels();
  const Uint32 format = SoftwareFormat(device);
  if (!v.surface && format && from->format->format == format) {
    // Resampled straight into the texture, which has the image's byte order: no pixels of the
    // copy's own to make, fill and copy again (they are made only if asked for).
    _Release(v.upload);
    const int w = _ScaledSide(from->w, v.scale), h = _ScaledSide(from->h, v.scale);
    SDL_Texture* t = _FilledTexture(device.renderer, format, w, h, [&](void* pixels, int pitch) {
      SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
      const bool made = into && SDL_SoftStretchLinear(from, nullptr, into, nullptr) == 0;
      SDL_FreeSurface(into);
      return made;
    });
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      v.upload = {device.id, t};
      return t;
    }
  }
  SDL_Surface* s = _ScaledSurface(v);
  return s ? _Upload(device, v.upload, s) : nullptr;
}

SDL_Texture* Texture::GetScaled(const RenderDevice& device, float scale, bool silhouette, SDL_Rect& rect) {
  Scaled* v = _FindScaled(scale, silhouette);
  SDL_Texture* t = v ? _UploadScaled(device, *v) : nullptr;
  if (!t) {
    // No copy at that scale (or none could be made): the image itself, the rectangle as it is.
    if (v) _DropScaled(v);
    return silhouette ? GetSilhouette(device) : Get(device);
  }
  auto map = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  int x0 = map(rect.x), y0 = map(rect.y);
  rect = {x0, y0, std::max(1, map(rect.x + rect.w) - x0), std::max(1, map(rect.y + rect.h) - y0)};
  return t;
}

SDL_Surface* Texture::ScaledPixels(float scale, bool silhouette) {
  if (Scaled* v = _FindScaled(scale, silhouette)) {
    if (SDL_Surface* s = _ScaledSurface(*v)) return s;
    _DropScaled(v);
  }
  return silhouette ? _Silhouette() : _Pixels();
}

SDL_Surface* Texture::_Silhouette() {
  if (!_silhouette) {
    SDL_Surface* pixels = _Pixels();
    _silhouette = SDL_ConvertSurfaceFormat(pixels, pixels->format->format, 0);
    SDL_LockSurface(_silhouette);
    auto* px = static_cast<Uint8*>(_silhouette->pixels);
    const int alpha = _AlphaByte(_silhouette->format);
    for (int y = 0; y < _silhouette->h; ++y) {
      Uint8* row = px + y * _silhouette->pitch;
      for (int x = 0; x < _silhouette->w; ++x)
        for (int c = 0; c < 4; ++c)
          if (c != alpha) row[x * 4 + c] = 255;
    }
    SDL_UnlockSurface(_silhouette);
  }
  return _silhouette;
}

}  // namespace engine
