#include "engine/render/PngDecode.h"

#ifdef ENGINE_HAVE_LIBDEFLATE
#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace engine {

#ifdef ENGINE_HAVE_LIBDEFLATE
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t _Be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Per thread, so decoders on several threads share nothing; the buffers are reused, which spares
// the page faults of fresh memory on every image.
struct _Scratch {
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  std::vector<std::uint8_t> compressed;
  std::unique_ptr<std::uint8_t[]> filtered;  // not cleared: inflate writes every byte used
  size_t filteredSize = 0;
  ~_Scratch() { libdeflate_free_decompressor(inflater); }
  std::uint8_t* Filtered(size_t n) {
    if (n > filteredSize) {
      filtered.reset(new std::uint8_t[n]);
      filteredSize = n;
    }
    return filtered.get();
  }
};

std::uint8_t _Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter; `prev` is the row above, already undone (zeros for the first row).
template <int Bpp>
bool _Unfilter(std::uint8_t type, const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out, size_t n) {
  switch (type) {
    case 0:
      std::memcpy(out, in, n);
      return true;
    case 1:
      for (size_t i = 0; i < Bpp; ++i) out[i] = in[i];
      for (size_t i = Bpp; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] + out[i - Bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] + prev[i]);
      return true;
    case 3:
      for (size_t i = 0; i < Bpp; ++i) out[i] = static_cast<std::uint8_t>(in[i] + (prev[i] >> 1));
      for (size_t i = Bpp; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] + ((out[i - Bpp] + prev[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < Bpp; ++i) out[i] = static_cast<std::uint8_t>(in[i] + prev[i]);
      for (size_t i = Bpp; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(in[i] + _Paeth(out[i - Bpp], prev[i], prev[i - Bpp]));
      return true;
    default:
      return false;
  }
}

// Where red, green, blue and alpha sit in a pixel's four bytes; false for a format that is not
// four 8-bit channels.
bool _ByteOrder(Uint32 format, int order[4]) {
  if (SDL_BITSPERPIXEL(format) != 32 || !SDL_ISPIXELFORMAT_ALPHA(format) || SDL_ISPIXELFORMAT_PACKED(format) == 0 ||
      SDL_PIXELLAYOUT(format) != SDL_PACKEDLAYOUT_8888)
    return false;
  Uint32 masks[4];
  int bpp = 0;
  if (!SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3])) return false;
  for (int c = 0; c < 4; ++c) {
    int shift = 0;
    while (shift < 32 && (masks[c] >> shift) != 0xFF) shift += 8;
    if (shift >= 32) return false;
    order[c] = SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8;
  }
  return true;
}

}  // namespace

SDL_Surface* DecodePngQuick(std::span<const std::uint8_t> b, Uint32 format) {
  int order[4];
  if (!_ByteOrder(format, order)) return nullptr;
  const bool rgbaOrder = order[0] == 0 && order[1] == 1 && order[2] == 2 && order[3] == 3;
  if (b.size() < 33 || std::memcmp(b.data(), kSignature, 8) != 0) return nullptr;
  if (_Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return nullptr;
  if (libdeflate_crc32(0, &b[12], 17) != _Be32(&b[29])) return nullptr;
  const std::uint32_t width = _Be32(&b[16]), height = _Be32(&b[20]);
  const std::uint8_t depth = b[24], colour = b[25], compression = b[26], filter = b[27], interlace = b[28];
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return nullptr;
  if (depth != 8 || (colour != 2 && colour != 6) || compression != 0 || filter != 0 || interlace != 0) return nullptr;
  const size_t channels = colour == 6 ? 4 : 3;

  thread_local _Scratch scratch;
  if (!scratch.inflater) return nullptr;
  scratch.compressed.clear();
  size_t pos = 33;  // past the header
  bool ended = false;
  while (!ended) {
    if (pos + 12 > b.size()) return nullptr;
    const std::uint32_t length = _Be32(&b[pos]);
    if (length > b.size() - pos - 12) return nullptr;
    const std::uint8_t* type = &b[pos + 4];
    // Broken chunks are SDL_image's to report.
    if (libdeflate_crc32(0, type, length + 4) != _Be32(&b[pos + 8 + length])) return nullptr;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      scratch.compressed.insert(scratch.compressed.end(), type + 4, type + 4 + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0 || !(type[0] & 0x20)) {
      return nullptr;  // a colour key, or a critical chunk this decoder does not know
    }
    pos += 12 + length;
  }

  const size_t stride = width * channels;
  const size_t filteredSize = (stride + 1) * height;
  std::uint8_t* filtered = scratch.Filtered(filteredSize);
  size_t got = 0;
  if (libdeflate_zlib_decompress(scratch.inflater, scratch.compressed.data(), scratch.compressed.size(), filtered,
                                 filteredSize, &got) != LIBDEFLATE_SUCCESS ||
      got != filteredSize)
    return nullptr;

  // Pixels left uncleared (every one is written below), owned by the surface as if SDL had
  // made them.
  void* memory = SDL_malloc(size_t{width} * height * 4);
  SDL_Surface* s = memory ? SDL_CreateRGBSurfaceWithFormatFrom(memory, static_cast<int>(width), static_cast<int>(height),
                                                               32, static_cast<int>(width * 4), format)
                          : nullptr;
  if (!s) {
    SDL_free(memory);
    return nullptr;
  }
  s->flags &= ~SDL_PREALLOC;
  auto* pixels = static_cast<std::uint8_t*>(s->pixels);
  // Rows are undone in PNG order: RGBA rows straight into the surface when that is its byte
  // order, the others in place in the filtered buffer (the row above is read from there too),
  // then laid out in the surface's order, RGB ones with opaque alpha.
  std::vector<std::uint8_t> zeros(stride, 0);
  const std::uint8_t* prev = zeros.data();
  const int r = order[0], g = order[1], bl = order[2], a = order[3];
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* in = filtered + y * (stride + 1);
    std::uint8_t* row = pixels + y * static_cast<size_t>(s->pitch);
    std::uint8_t* out = channels == 4 && rgbaOrder ? row : in + 1;
    bool ok = channels == 4 ? _Unfilter<4>(in[0], in + 1, prev, out, stride) : _Unfilter<3>(in[0], in + 1, prev, out, stride);
    if (!ok) {
      SDL_FreeSurface(s);
      return nullptr;
    }
    if (channels == 3) {
      for (std::uint32_t x = 0; x < width; ++x) {
        row[x * 4 + r] = out[x * 3];
        row[x * 4 + g] = out[x * 3 + 1];
        row[x * 4 + bl] = out[x * 3 + 2];
        row[x * 4 + a] = 255;
      }
    } else if (!rgbaOrder) {
      for (std::uint32_t x = 0; x < width; ++x) {
        row[x * 4 + r] = out[x * 4];
        row[x * 4 + g] = out[x * 4 + 1];
        row[x * 4 + bl] = out[x * 4 + 2];
        row[x * 4 + a] = out[x * 4 + 3];
      }
    }
    prev = out;
  }
  return s;
}

bool PngQuickDecodeBuiltIn() { return true; }
#else
SDL_Surface* DecodePngQuick(std::span<const std::uint8_t>, Uint32) { return nullptr; }
bool PngQuickDecodeBuiltIn() { return false; }
#endif

}  // namespace engine
