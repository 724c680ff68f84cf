/*
 * Draws turned or mirrored sprites from finished copies, kept in a list ordered by last use with a
 * hash index from key to list node. Copy() snaps the angle, builds the key and looks it up; on a
 * miss _Make() brings the source rectangle to destination size, turns it, cuts off clear edges and
 * uploads the rest as a texture. The list, the index and the byte count have to change together,
 * so entries leave only through _Drop(). Trimming comes after drawing, when the copy just used is
 * at the front and cannot be evicted.
 */
#include "engine/render/RotatedSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxStepExponent = 10;  // 1/1024 of a degree: images far larger than any frame
// Charged to each entry on top of its pixels, so copies that turn out empty still count towards
// the budget.
constexpr size_t kEntryOverhead = 96;

// The bounding box of the turned image relative to the destination corner, and the turn's
// sine and cosine, the way the software renderer works them out (clockwise angles).
struct Turn {
  SDL_Rect box;
  double cosine, sine;
  int quarter;  // 0..3 for exact multiples of 90 degrees, else -1
};

Turn _TurnOf(int w, int h, double angle, SDL_FPoint center) {
  const double rad = angle * (kPi / 180.0);
  const double s = std::sin(rad), c = std::cos(rad);
  auto turn = [&](double x, double y, double& ox, double& oy) {
    x -= center.x;
    y -= center.y;
    ox = c * x - s * y + center.x;
    oy = s * x + c * y + center.y;
  };
  double x[4], y[4];
  // The centres of the corner pixels are turned, not the outer edges. A 4 x 2 image turned 45
  // degrees about (2, 1) spans x 0.59 to 3.41 and y -0.41 to 2.41, which gives a box at (0, -1) of
  // 4 x 4.
  turn(0.5, 0.5, x[0], y[0]);
  turn(w - 0.5, 0.5, x[1], y[1]);
  turn(0.5, h - 0.5, x[2], y[2]);
  turn(w - 0.5, h - 0.5, x[3], y[3]);
  const int minx = static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
  const int maxx = static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
  const int miny = static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
  const int maxy = static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
  // The sine is stored negated: _TurnPixels walks the output and needs the inverse turn, from
  // output pixel back to source pixel.
  Turn t{{minx, miny, maxx - minx, maxy - miny}, c, -s, -1};
  const int q = static_cast<int>(angle / 90);
  if (q == angle / 90) {
    // Whole quarter turns are exact transpositions; the trigonometry can be a pixel off.
    t.quarter = ((q % 4) + 4) % 4;
    t.box.w = (t.quarter & 1) ? h : w;
    // Odd quarters swap the sides: 4 x 2 at 90 degrees becomes 2 x 4. The double modulo above
    // keeps negative angles in range, so -90 gives quarter 3.
    t.box.h = (t.quarter & 1) ? w : h;
  }
  return t;
}

// Turns a w x h image (pitch in pixels) into `out` (t.box.w x t.box.h), nearest sampling, with
// the software renderer's fixed-point stepping so that every pixel comes out the same.
void _TurnPixels(const Uint32* in, int w, int h, int inPitch, Uint32* out, int outPitch, const Turn& t,
                 SDL_FPoint center, bool flipX, bool flipY) {
  const int ow = t.box.w, oh = t.box.h;
  if (t.quarter >= 0) {
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x) {
        // Finds the source column and row for each output pixel. With a 4 x 2 image and quarter 1,
        // output (0, 0) reads column 0, row 1: the bottom left corner moves to the top left, a
        // clockwise turn.
        int c = x, r = y;
        switch (t.quarter) {
          case 1: c = y, r = h - 1 - x; break;
          case 2: c = w - 1 - x, r = h - 1 - y; break;
          case 3: c = w - 1 - y, r = x; break;
          default: break;
        }
        // Mirroring acts on source coordinates, so the image is flipped first and turned
        // afterwards, here and in the stepped path below.
        if (flipX) c = w - 1 - c;
        if (flipY) r = h - 1 - r;
        out[y * outPitch + x] = in[r * inPitch + c];
      }
    return;
  }
  // Positions carry 16 fractional bits, so 65536 is one pixel and a shift by 16 gives the whole
  // pixel.
  const int isin = static_cast<int>(t.sine * 65536.0), icos = static_cast<int>(t.cosine * 65536.0);
  const int cx = static_cast<int>(center.x * 65536.0), cy = static_cast<int>(center.y * 65536.0);
  constexpr int kHalf = 1 << 15;
  for (int y = 0; y < oh; ++y) {
    const double sx = t.box.x + 0.5 - center.x, sy = t.box.y + y + 0.5 - center.y;
    // Each row's start is worked out afresh in floating point, so the rounding of the integer
    // steps builds up along one row only. The half pixel added to reach the output pixel's centre
    // is taken off again to land on a source index.
    int sdx = static_cast<int>((icos * sx - isin * sy) + cx - kHalf);
    int sdy = static_cast<int>((isin * sx + icos * sy) + cy - kHalf);
    Uint32* row = out + y * outPitch;
    for (int x = 0; x < ow; ++x, sdx += icos, sdy += isin) {
      int dx = sdx >> 16, dy = sdy >> 16;
      // As unsigned, a negative coordinate becomes a huge one, so a single comparison checks both
      // ends of the range.
      if (static_cast<unsigned>(dx) < static_cast<unsigned>(w) && static_cast<unsigned>(dy) < static_cast<unsigned>(h)) {
        if (flipX) dx = w - 1 - dx;
        if (flipY) dy = h - 1 - dy;
        row[x] = in[dy * inPitch + dx];
      } else {
        row[x] = 0;
      }
    }
  }
}
}  // namespace

// A field that affects the picture must be compared here, or one image's copy would be drawn for
// another. Leaving it out of the hash would only cost collisions.
bool RotatedSpriteCache::Key::operator==(const Key& o) const {
  return texture == o.texture && device == o.device && prescale == o.prescale && silhouette == o.silhouette &&
         src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && w == o.w && h == o.h &&
         angleSteps == o.angleSteps && stepExponent == o.stepExponent && cx == o.cx && cy == o.cy && flip == o.flip;
}

size_t RotatedSpriteCache::KeyHash::operator()(const Key& k) const {
  auto mix = [](size_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  size_t h = std::hash<const void*>()(k.texture);
  h = mix(h, k.device);
  h = mix(h, bits(k.prescale) ^ (uint64_t{k.silhouette} << 32));
  h = mix(h, (uint64_t(uint32_t(k.src.x)) << 32) | uint32_t(k.src.y));
  h = mix(h, (uint64_t(uint32_t(k.src.w)) << 32) | uint32_t(k.src.h));
  h = mix(h, (uint64_t(uint32_t(k.w)) << 32) | uint32_t(k.h));
  // The exponent is at most 10, so it fits below the multiplier of 64 without running into the
  // step count.
  h = mix(h, uint64_t(k.angleSteps) * 64 + uint64_t(k.stepExponent));
  h = mix(h, (uint64_t(bits(k.cx)) << 32) | bits(k.cy));
  return mix(h, uint64_t(k.flip));
}

RotatedSpriteCache::~RotatedSpriteCache() { Clear(); }

RotatedSpriteCache& RotatedSpriteCache::Shared() {
  // The device registry is made first so that it outlives this cache at exit.
  static const bool registry = (RenderDevice::IsAlive(0), true);
  (void)registry;
  static RotatedSpriteCache cache;
  return cache;
}

double RotatedSpriteCache::SnapStep(double radius) {
  // Snapping by up to half a step moves a pixel at `radius` by radius * halfStep (radians);
  // a quarter of a pixel at most stays below what nearest sampling already rounds away.
  const double widest = 2 * 0.25 / std::max(radius, 1.0) * (180.0 / kPi);
  // Halves the step from one degree until it fits. Radius 100 allows 0.286 degrees, so the step is
  // 0.25; small images stay at a whole degree.
  int e = 0;
  while (e < kMaxStepExponent && std::ldexp(1.0, -e) > widest) ++e;
  return std::ldexp(1.0, -e);
}

double RotatedSpriteCache::SnapAngle(double angle, double radius) {
  const double step = SnapStep(radius);
  const double turn = 360.0 / step;
  // Rounding can reach a full turn, and the remainder brings that back to zero: 359.9 at step 0.25
  // rounds to 1440 steps, which becomes 0. A negative angle gains one turn, so -90 becomes 270.
  double steps = std::fmod(std::nearbyint(angle / step), turn);
  if (steps < 0) steps += turn;
  return steps * step;
}

void RotatedSpriteCache::SetBudget(size_t bytes) {
  _budget = bytes;
  _Trim();
}

void RotatedSpriteCache::Clear() {
  while (!_lru.empty()) _Drop(std::prev(_lru.end()));
}

void RotatedSpriteCache::_Drop(List::iterator it) {
  // A destroyed renderer took its textures with it.
  if (it->texture && RenderDevice::IsAlive(it->key.device)) SDL_DestroyTexture(it->texture);
  _bytes -= it->bytes;
  // The key lives inside the list node, so the index entry has to go before the node is erased.
  _index.erase(it->key);
  _lru.erase(it);
}

void RotatedSpriteCache::_Trim() {
  // The most recent copy stays even alone over budget: it may be queued for drawing.
  while (_bytes > _budget && _lru.size() > 1) _Drop(std::prev(_lru.end()));
}

RotatedSpriteCache::Entry* RotatedSpriteCache::_Make(const RenderDevice& device, const Key& key,
                                                     const std::shared_ptr<Texture>& source, double angle) {
  SDL_Surface* pixels = source->ScaledPixels(key.prescale, key.silhouette);
  // Pixels outside the turned image must be clear, so a frame format without alpha is replaced by
  // one that has it.
  const Uint32 format = SDL_ISPIXELFORMAT_ALPHA(device.pixelFormat) ? device.pixelFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
  // The source rectangle at the destination size, in the frame's pixel format.
  static std::vector<Uint32> sized;
  // This buffer and `turned` are static to reuse their storage, so calls must not overlap.
  sized.resize(static_cast<size_t>(key.w) * key.h);
  if (key.src.w == key.w && key.src.h == key.h) {
    const auto* from = static_cast<const Uint8*>(pixels->pixels) + key.src.y * pixels->pitch + key.src.x * 4;
    SDL_ConvertPixels(key.w, key.h, pixels->format->format, from, pixels->pitch, format, sized.data(), key.w * 4);
  } else {
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels->pixels, pixels->w, pixels->h, 32, pixels->pitch,
                                                           pixels->format->format);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, pixels->format->format);
    if (!view || !scaled) {
      SDL_FreeSurface(view);
      SDL_FreeSurface(scaled);
      return nullptr;
    }
    // Without this the blit would blend the source into the empty target instead of copying its
    // colour and alpha. The mode is set on a view that borrows the pixels, which leaves the
    // texture's own surface as it was.
    SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
    SDL_Rect from = key.src, to{0, 0, key.w, key.h};
    SDL_BlitScaled(view, &from, scaled, &to);
    SDL_ConvertPixels(key.w, key.h, pixels->format->format, scaled->pixels, scaled->pitch, format, sized.data(),
                      key.w * 4);
    SDL_FreeSurface(view);
    SDL_FreeSurface(scaled);
  }
  const SDL_FPoint center{key.cx, key.cy};
  const Turn turn = _TurnOf(key.w, key.h, angle, center);
  static std::vector<Uint32> turned;
  const int bw = std::max(0, turn.box.w), bh = std::max(0, turn.box.h);
  turned.resize(static_cast<size_t>(bw) * bh);
  _TurnPixels(sized.data(), key.w, key.h, key.w, turned.data(), bw, turn, center, key.flip & SDL_FLIP_HORIZONTAL,
              key.flip & SDL_FLIP_VERTICAL);
  // Clear rows and columns at the edges blend to nothing: the copy keeps only what lies inside.
  int bpp = 0;
  Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
  SDL_PixelFormatEnumToMasks(format, &bpp, &rmask, &gmask, &bmask, &amask);
  // The limits start inverted, so an image with no visible pixel leaves x1 below x0.
  int x0 = bw, y0 = bh, x1 = -1, y1 = -1;
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x)
      if (turned[static_cast<size_t>(y) * bw + x] & amask) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  Entry e;
  e.key = key;
  e.owner = source;
  // With the box at x = -3 and visible columns 2 to 6, the copy starts at -1 and is 5 wide. For an
  // empty image these numbers mean nothing and go unused, as no texture is made.
  e.offset = {turn.box.x + x0, turn.box.y + y0, x1 - x0 + 1, y1 - y0 + 1};
  e.bytes = kEntryOverhead;
  if (x1 >= x0) {
    e.bytes += static_cast<size_t>(e.offset.w) * e.offset.h * 4;
    e.texture = SDL_CreateTexture(device.renderer, format, SDL_TEXTUREACCESS_STREAMING, e.offset.w, e.offset.h);
    void* out = nullptr;
    int pitch = 0;
    if (!e.texture || SDL_LockTexture(e.texture, nullptr, &out, &pitch) != 0) {
      if (e.texture) SDL_DestroyTexture(e.texture);
      // Failing here leaves the list, index and byte count untouched, and Copy() then hands the
      // draw back to its caller.
      return nullptr;
    }
    // Row by row, because the texture's pitch may be wider than the copy.
    for (int y = 0; y < e.offset.h; ++y)
      std::memcpy(static_cast<Uint8*>(out) + static_cast<size_t>(y) * pitch,
                  turned.data() + static_cast<size_t>(y0 + y) * bw + x0, static_cast<size_t>(e.offset.w) * 4);
    SDL_UnlockTexture(e.texture);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  ++_made;
  _lru.push_front(std::move(e));
  // List iterators stay valid while other entries come, go or move, so the index can hold them.
  _index[key] = _lru.begin();
  _bytes += _lru.front().bytes;
  return &_lru.front();
}

bool RotatedSpriteCache::Copy(const RenderDevice& device, const std::shared_ptr<Texture>& source, float prescale,
                              bool silhouette, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                              SDL_FPoint center, SDL_RendererFlip flip, SDL_Color mod) {
  if (!device.software || !device.renderer || !source) return false;
  // Only unmirrored whole turns, such as 0 or 720, are turned away. A tiny angle that later snaps
  // to zero still gets a cached copy.
  if (flip == SDL_FLIP_NONE && static_cast<int>(angle / 360) == angle / 360) return false;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(device.renderer, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1) return false;
  SDL_Surface* pixels = source->ScaledPixels(prescale, silhouette);
  SDL_Rect whole{0, 0, pixels->w, pixels->h}, clipped;
  // The destination size loses its fraction, so 10.9 pixels wide becomes 10. The colour modulation
  // is left out of the key, which lets one copy serve every tint.
  Key key{source.get(), device.id, prescale, silhouette, {}, static_cast<int>(dst.w), static_cast<int>(dst.h),
          0, 0, center.x, center.y, static_cast<int>(flip)};
  // What the renderer would draw nothing for.
  if (!SDL_IntersectRect(&src, &whole, &clipped) || key.w <= 0 || key.h <= 0) return true;
  // Only the part inside the image is used, yet it still fills the whole destination size.
  key.src = clipped;
  double radius = 0;
  for (float x : {0.f, static_cast<float>(key.w)})
    for (float y : {0.f, static_cast<float>(key.h)}) radius = std::max(radius, static_cast<double>(std::hypot(x - center.x, y - center.y)));
  const double step = SnapStep(radius);
  const double snapped = SnapAngle(angle, radius);
  // For 80 x 60 turned about its middle the radius is 50 and the step 0.5, so 33.3 degrees snaps
  // to 33.5: 67 steps with exponent 1.
  key.angleSteps = static_cast<int64_t>(std::llround(snapped / step));
  key.stepExponent = -std::ilogb(step);
  Entry* entry = nullptr;
  if (auto it = _index.find(key); it != _index.end()) {
    if (it->second->owner.expired()) {
      // The key's address now belongs to a different image, so the old copy is discarded and a new
      // one made under the same key.
      _Drop(it->second);
    } else {
      // Splicing moves the node itself, so the iterator in the index still points to it.
      _lru.splice(_lru.begin(), _lru, it->second);
      entry = &_lru.front();
    }
  }
  if (!entry) {
    entry = _Make(device, key, source, snapped);
    if (!entry) return false;
  }
  if (entry->texture) {
    // Set on every draw, since the texture still carries the modulation of whichever sprite used
    // it last.
    SDL_SetTextureColorMod(entry->texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(entry->texture, mod.a);
    const SDL_Rect to{static_cast<int>(dst.x) + entry->offset.x, static_cast<int>(dst.y) + entry->offset.y,
                      entry->offset.w, entry->offset.h};
    SDL_RenderCopy(device.renderer, entry->texture, nullptr, &to);
  }
  _Trim();
  return true;
}

}  // namespace engine
