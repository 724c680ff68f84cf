/*
 * Builds PNG files byte by byte, with chosen colour types, row filters and damage, and checks that
 * the quick decoder either gives SDL_image's pixels or declines with null. MakePng and its helpers
 * produce the bytes, BySdlImage gives the reference surface and SamePixels compares the two. Later
 * tests go through Texture, Sprite and whole frames to see that an image is shared between
 * spellings of its path, decoded late and drawn alike in either byte order. The texture cache and
 * decode format are shared state, so the tests that load textures clear the cache before and
 * after.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/PngDecode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

namespace rendertest {

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores its integers with the highest byte first: 0x01020304 goes out as 1, 2, 3, 4.
void PutBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC-32 that PNG puts on its chunks, worked out bit by bit without a table. The register
// starts as all ones and is inverted at the end, as the format requires.
std::uint32_t Crc32(const std::uint8_t* p, size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Appends length, type, data and checksum. The type must have at least four characters, as exactly
// four are copied.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and data but not the
  // length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) blocks: the file says exactly which filter each row uses.
Bytes Zlib(const Bytes& raw) {
  // The two-byte zlib header: deflate with a 32 KB window. Read as one big-endian number it must
  // be a multiple of 31, and 0x7801 = 31 * 991.
  Bytes z = {0x78, 0x01};
  size_t pos = 0;
  // The body runs at least once, so empty input still gets the final block that a deflate stream
  // must end with.
  do {
    // A stored block keeps its length in 16 bits, so longer data is cut into blocks of at most
    // 65535 bytes.
    size_t n = std::min<size_t>(raw.size() - pos, 65535);
    // The low bit marks the last block and the two bits above it, left zero, mean stored. The
    // length follows, low byte first, and then its complement, which a decoder checks.
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes, the trailer of a zlib stream. The single byte 5 gives a =
  // 6 and b = 6, stored as 0x00060006.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, (b << 16) | a);
  return z;
}

// What MakePng should build; the defaults give a small 8-bit RGBA image. With six rows and five
// filters, row 5 goes back to filter 0. The filter list must not be empty and idatParts must be at
// least 1, since both are used as divisors.
struct PngLayout {
  int width = 9, height = 6;
  std::uint8_t depth = 8, colour = 6, interlace = 0;
  std::vector<std::uint8_t> filters = {0, 1, 2, 3, 4};  // row y uses filters[y % size]
  int idatParts = 1;
  bool colourKey = false;  // a tRNS chunk on an RGB image
  bool palette = false;    // colour 3 with a PLTE chunk
};

int Channels(const PngLayout& s) {
  switch (s.colour) {
    case 0: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;  // palette indices
  }
}

// Noisy pixels, filtered row by row with each of the format's filters, so the decoder undoes every one.
Bytes MakePng(const PngLayout& s) {
  // Bytes in one whole pixel, which is how far back the filters look for the left neighbour: 4 for
  // 8-bit RGBA, 8 for 16-bit. The depth must be 8 or more, or this comes out as 0.
  const int bpp = Channels(s) * (s.depth / 8);
  const size_t stride = static_cast<size_t>(s.width) * bpp;
  std::vector<Bytes> rows(static_cast<size_t>(s.height), Bytes(stride));
  // A fixed seed makes the same file on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (Bytes& row : rows)
    for (std::uint8_t& v : row) {
      seed = seed * 1103515245u + 12345u;
      // The middle bits are taken because the lowest bits of such a generator repeat after a few
      // steps.
      v = static_cast<std::uint8_t>(seed >> 16);
      // The palette written below has four entries, so the indices must stay within 0 to 3.
      if (s.palette) v %= 4;
    }
  Bytes raw;
  // PNG treats the row above the first one as all zeros.
  const Bytes zeros(stride, 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    const Bytes& cur = rows[y];
    const Bytes& up = y ? rows[y - 1] : zeros;
    std::uint8_t f = s.filters[y % s.filters.size()];
    raw.push_back(f);
    for (size_t i = 0; i < stride; ++i) {
      // The neighbours to the left, above and above left, with zero beyond the left edge. They are
      // read from the unfiltered rows, since those are the bytes a decoder has rebuilt by the time
      // it reaches this one.
      int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0, b = up[i], c = i >= static_cast<size_t>(bpp) ? up[i - bpp] : 0;
      // Stays 0 for filter 0 and for a number the format does not define, so such a row is written
      // unfiltered under that number; the broken-file test relies on this with 7.
      int predicted = 0;
      if (f == 1) predicted = a;
      if (f == 2) predicted = b;
      if (f == 3) predicted = (a + b) / 2;
      if (f == 4) {
        // Paeth picks the neighbour nearest to a + b - c, and ties go to a, then b. With a = 10, b
        // = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen.
        int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      // The difference wraps modulo 256 and the decoder's addition wraps back: 5 - 250 is stored
      // as 11, and 250 + 11 gives 5 again.
      raw.push_back(static_cast<std::uint8_t>(cur[i] - predicted));
    }
  }
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  PutBe32(ihdr, static_cast<std::uint32_t>(s.width));
  PutBe32(ihdr, static_cast<std::uint32_t>(s.height));
  ihdr.insert(ihdr.end(), {s.depth, s.colour, 0, 0, s.interlace});
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "gAMA", {0, 0, 0xB1, 0x8F});
  if (s.palette) PutChunk(png, "PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9});
  // The key is the first pixel's own colour, so at least one pixel matches it. Each sample takes
  // two bytes, the high one zero for 8-bit images. Like PLTE, the chunk must come before the pixel
  // data.
  if (s.colourKey) PutChunk(png, "tRNS", {0, rows[0][0], 0, rows[0][1], 0, rows[0][2]});
  Bytes z = Zlib(raw);
  // Rounded up, so that there are never more than idatParts chunks. The default image gives a
  // 233-byte stream; in three parts that makes 78, 78 and 77 bytes.
  size_t part = (z.size() + s.idatParts - 1) / s.idatParts;
  for (size_t at = 0; at < z.size(); at += part)
    PutChunk(png, "IDAT", Bytes(z.begin() + static_cast<long>(at), z.begin() + static_cast<long>(std::min(z.size(), at + part))));
  PutChunk(png, "IEND", {});
  return png;
}

// What SDL_image makes of the bytes, as RGBA32; null when it cannot decode them.
SDL_Surface* BySdlImage(const Bytes& png) {
  // The last argument makes SDL_image close the stream, also on failure. The caller owns the
  // surface returned and must free it.
  SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

::testing::AssertionResult SamePixels(SDL_Surface* got, SDL_Surface* want) {
  if (!got || !want) return ::testing::AssertionFailure() << "missing surface";
  if (got->w != want->w || got->h != want->h)
    return ::testing::AssertionFailure() << got->w << "x" << got->h << " vs " << want->w << "x" << want->h;
  if (got->format->format != want->format->format) return ::testing::AssertionFailure() << "pixel formats differ";
  // Rows are compared one at a time because the two pitches may differ and the padding after a row
  // means nothing. The length assumes four bytes a pixel, so both surfaces must be in a 32-bit
  // format.
  for (int y = 0; y < want->h; ++y)
    if (std::memcmp(static_cast<Uint8*>(got->pixels) + y * got->pitch, static_cast<Uint8*>(want->pixels) + y * want->pitch,
                    static_cast<size_t>(want->w) * 4) != 0)
      return ::testing::AssertionFailure() << "row " << y << " differs";
  return ::testing::AssertionSuccess();
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The quick decoder takes the kinds of PNG the game ships and gives SDL_image's pixels for every
// row filter, in RGBA32 or a renderer's byte order; the other kinds it leaves to SDL_image, and
// Texture::Load gives the same pixels whichever decoder ran.
TEST(PngQuickDecode, GivesSdlImagesPixelsAndLeavesOtherKindsToIt) {
  struct Case {
    const char* what;
    PngLayout layout;
    bool quick;
  };
  auto layoutWith = [](auto change) {
    PngLayout s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"RGBA, every filter", {}, true},
      {"RGBA, one pixel wide", layoutWith([](PngLayout& s) { s.width = 1; }), true},
      {"RGBA, pixels split over three IDAT chunks", layoutWith([](PngLayout& s) { s.idatParts = 3; }), true},
      {"RGBA, Paeth only", layoutWith([](PngLayout& s) { s.filters = {4}; }), true},
      {"RGB, every filter", layoutWith([](PngLayout& s) { s.colour = 2; }), true},
      {"RGB with a colour key", layoutWith([](PngLayout& s) { s.colour = 2, s.colourKey = true; }), false},
      {"grey", layoutWith([](PngLayout& s) { s.colour = 0; }), false},
      {"grey with alpha", layoutWith([](PngLayout& s) { s.colour = 4; }), false},
      {"palette", layoutWith([](PngLayout& s) { s.colour = 3, s.palette = true; }), false},
      {"16 bits a channel", layoutWith([](PngLayout& s) { s.depth = 16; }), false},
  };
  test_support::TempFolder folder("pngquick");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes png = MakePng(c.layout);
    SDL_Surface* want = BySdlImage(png);
    ASSERT_NE(want, nullptr) << IMG_GetError();
    SDL_Surface* quick = DecodePngQuick(png);
    // A build without the quick decoder has nothing to compare here, but the kinds marked as not
    // quick must give null in every build.
    if (c.quick && PngQuickDecodeBuiltIn()) EXPECT_TRUE(SamePixels(quick, want));
    if (!c.quick) EXPECT_EQ(quick, nullptr);
    // SDL_FreeSurface accepts null, so a declined image needs no branch.
    SDL_FreeSurface(quick);

    const std::string path = folder / "image.png";
    WriteFile(path, png);
    // ARGB8888 is the headless frame's order; BGRA8888 keeps alpha in the other end of the pixel.
    for (Uint32 format : {Uint32{SDL_PIXELFORMAT_RGBA32}, Uint32{SDL_PIXELFORMAT_ARGB8888}, Uint32{SDL_PIXELFORMAT_BGRA8888}}) {
      SCOPED_TRACE(SDL_GetPixelFormatName(format));
      SDL_Surface* wantHere = SDL_ConvertSurfaceFormat(want, format, 0);
      SDL_Surface* quickHere = DecodePngQuick(png, format);
      if (c.quick && PngQuickDecodeBuiltIn()) EXPECT_TRUE(SamePixels(quickHere, wantHere));
      if (!c.quick) EXPECT_EQ(quickHere, nullptr);
      SDL_FreeSurface(quickHere);
      Texture::SetDecodeFormat(format);
      // The same path is loaded again for every case and format; a cached texture would still hold
      // the earlier bytes or byte order.
      Texture::ClearCache();
      std::string error;
      auto t = Texture::Load(path, &error);
      ASSERT_TRUE(t) << error;
      EXPECT_TRUE(SamePixels(t->surface(), wantHere));
      SDL_FreeSurface(wantHere);
    }
    // The format is a static setting, so it is put back for whatever loads textures next.
    Texture::SetDecodeFormat(SDL_PIXELFORMAT_RGBA32);
    SDL_FreeSurface(want);
  }
  Texture::ClearCache();
}

// Broken files are not the quick decoder's: SDL_image sees them and its error names the file.
TEST(PngQuickDecode, BrokenFilesAreLeftToSdlImage) {
  const Bytes good = MakePng({});
  // Finds the offset of the first IDAT chunk's length field, starting after the 8-byte signature.
  // Each step passes the data plus 12 bytes of length, type and checksum. The result 0 stands for
  // not found.
  auto idat = [](const Bytes& png) {
    for (size_t at = 8; at + 8 < png.size();) {
      std::uint32_t len = (std::uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
      if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) return at;
      at += 12 + len;
    }
    return size_t{0};
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Cutting 30 bytes removes the 12-byte IEND chunk, the IDAT checksum and the last 14 bytes of
  // the zlib stream.
  Bytes badCrc = good, badData = good, badFilter = MakePng(PngLayout{.filters = {7}}), cut(good.begin(), good.end() - 30);
  badCrc[idat(badCrc) + 9] ^= 0x40;  // a pixel byte changed, its chunk's checksum not
  {
    // The same change with the chunk's checksum mended: only the zlib checksum still tells.
    size_t at = idat(badData);
    std::uint32_t len = (std::uint32_t(badData[at]) << 24) | (badData[at + 1] << 16) | (badData[at + 2] << 8) | badData[at + 3];
    // The chunk's data starts at offset 8, and 2 bytes of zlib header, 5 of block header and the
    // row's filter byte come before the pixels. Offset 20 is therefore the fifth pixel byte of row
    // 0.
    badData[at + 20] ^= 0x40;
    // Covers the type as well as the data, hence the start at offset 4 and the 4 extra bytes; the
    // result goes back right after the data.
    std::uint32_t crc = Crc32(&badData[at + 4], len + 4);
    for (int i = 0; i < 4; ++i) badData[at + 8 + len + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  }
  const Case cases[] = {
      {"a chunk whose checksum is wrong", badCrc},
      {"pixels whose zlib checksum is wrong", badData},
      {"an unknown row filter", badFilter},
      {"cut short", cut},
  };
  test_support::TempFolder folder("pngbroken");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodePngQuick(c.bytes), nullptr);
    const std::string path = folder / "broken.png";
    WriteFile(path, c.bytes);
    Texture::ClearCache();
    SDL_Surface* want = BySdlImage(c.bytes);
    // Capture starts after the reference decode and before the texture is loaded, so the error is
    // caught whether it comes on loading or on asking for the surface.
    engine::LogCapture log;
    auto t = Texture::Load(path);
    ASSERT_TRUE(t);  // the header is sound: what is wrong shows when the pixels are needed
    // This surface belongs to the texture, so unlike the reference it is not freed here.
    SDL_Surface* got = t->surface();
    if (want) {
      // libpng lets some damage through (it may skip a checksum); the picture is then its picture.
      EXPECT_TRUE(SamePixels(got, want));
      SDL_FreeSurface(want);
    } else {
      EXPECT_TRUE(log.Contains("cannot decode image " + path)) << (log.lines().empty() ? "" : log.lines()[0]);
      EXPECT_EQ(static_cast<Uint8*>(got->pixels)[3], 0) << "a broken image shows clear";
    }
  }
  Texture::ClearCache();
}

// Every image the game ships decodes to SDL_image's pixels.
TEST(PngQuickDecode, TheGamesImagesMatchSdlImage) {
  int quick = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test_support::ContentDir())) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    Bytes png = test_support::ReadBytes(entry.path());
    SDL_Surface* want = BySdlImage(png);
    ASSERT_NE(want, nullptr);
    // Null only means that the image was left to SDL_image and is no failure in itself. The count
    // makes sure that at least one shipped image took the quick way.
    if (SDL_Surface* got = DecodePngQuick(png)) {
      ++quick;
      EXPECT_TRUE(SamePixels(got, want));
      SDL_FreeSurface(got);
    }
    SDL_FreeSurface(want);
  }
  if (PngQuickDecodeBuiltIn()) EXPECT_GT(quick, 0) << "the shipped images should take the quick way";
}

// One image however its path is spelt: decoded once, and each sprite keeps the path it was
// asked by (saves and dumps write sprites by that name).
TEST(TextureLoading, APathSpeltTwoWaysIsOneImage) {
  test_support::TempFolder folder("texturealias");
  std::filesystem::create_directories(folder / "tiles");
  std::filesystem::create_directories(folder / "sprites");
  WriteFile(folder / "tiles/pond.png", MakePng({}));
  Texture::ClearCache();
  std::string error;
  auto straight = Texture::Load(folder / "tiles/pond.png", &error);
  auto around = Texture::Load(folder / "sprites/../tiles/pond.png", &error);
  ASSERT_TRUE(straight) << error;
  // Both calls must return the same texture object, not just equal pixels. The sprites below share
  // it too, yet each keeps its own spelling as its name.
  EXPECT_EQ(straight, around);

  SpriteHandle a = Sprite::Load(folder / "tiles/pond.png", &error);
  SpriteHandle b = Sprite::Load(folder / "sprites/../tiles/pond.png", &error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_EQ(a->texture, b->texture);
  EXPECT_EQ(a->name, folder / "tiles/pond.png");
  EXPECT_EQ(b->name, folder / "sprites/../tiles/pond.png");
  Texture::ClearCache();
}

// Images are decoded when something needs them: the first frame that draws one shows it, and a
// broken one shows clear with an error naming its file, on that frame.
class LazyImageTest : public RenderFixture {};

TEST_F(LazyImageTest, TheFirstFrameThatDrawsAnImageShowsIt) {
  test_support::TempFolder folder("lazyimage");
  Bytes broken = MakePng({});
  // 60 bytes keep the signature, the IHDR and gAMA chunks (8 + 25 + 16 = 49) and 11 bytes of the
  // IDAT chunk. The size can still be read, so loading succeeds and only decoding fails.
  broken.resize(60);
  WriteFile(folder / "broken.png", broken);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(s, (folder / "green.png").c_str()), 0);
  SDL_FreeSurface(s);
  Texture::ClearCache();

  std::string error;
  auto green = Texture::Load(folder / "green.png", &error);
  auto bad = Texture::Load(folder / "broken.png", &error);
  ASSERT_TRUE(green && bad) << error;
  EXPECT_EQ(green->width(), 20) << "the size is known before the pixels";
  auto sprite = [](std::shared_ptr<Texture> t) {
    auto sp = std::make_shared<Sprite>(*Sprite::FromTexture(std::move(t), 10));
    return SpriteHandle(sp);
  };
  AddSprite("green", {-2.5f, 0, 0}, sprite(green));
  AddSprite("broken", {2.5f, 0, 0}, sprite(bad));
  // Capture must begin before the frame is drawn, as the decoding error is expected during it.
  engine::LogCapture log;
  Frame();
  EXPECT_TRUE(Near(At(-2.5f, 0), kGreen));
  EXPECT_TRUE(Near(At(2.5f, 0), {0, 0, 0, 255})) << "a broken image draws nothing";
  EXPECT_TRUE(log.Contains("cannot decode image " + folder / "broken.png"));
  EXPECT_TRUE(green->Decoded());
  Texture::ClearCache();
}

// A software renderer has images decoded in its frame's byte order. Drawn every way a sprite
// is drawn (as it is, scaled through a resampled copy, turned through a kept copy, mirrored,
// flashing through its silhouette, half-transparent), they give the frame an RGBA32 image gives.
TEST_F(LazyImageTest, ImagesDecodedInTheFramesOrderDrawAsRgbaOnes) {
  test_support::TempFolder folder("decodeorder");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 13, 9, 32, SDL_PIXELFORMAT_RGBA32);
  rt.random.Seed(3);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const int roll = rt.random.Range(0, 6);
      // Mixes clear, partly transparent and opaque pixels, so that blending is tested along with
      // plain copying.
      const Uint8 a = roll == 0 ? 0 : roll == 1 ? 100 : 255;
      // The pitch is in bytes and the pixels are indexed as 32-bit values, hence the division by
      // 4.
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(rt.random.Range(0, 256)), static_cast<Uint8>(rt.random.Range(0, 256)),
                      static_cast<Uint8>(rt.random.Range(0, 256)), a);
    }
  ASSERT_EQ(IMG_SavePNG(s, (folder / "rgba.png").c_str()), 0);
  // The same picture goes under two names because textures are shared by path: one file could not
  // be held in both byte orders at once.
  ASSERT_EQ(IMG_SavePNG(s, (folder / "framed.png").c_str()), 0);
  SDL_FreeSurface(s);
  Texture::ClearCache();
  ASSERT_EQ(Texture::DecodeFormat(), Uint32{SDL_PIXELFORMAT_ARGB8888}) << "the headless renderer asks for its order";
  Texture::SetDecodeFormat(SDL_PIXELFORMAT_RGBA32);
  std::string error;
  auto rgba = Texture::Load(folder / "rgba.png", &error);
  Texture::SetDecodeFormat(SDL_PIXELFORMAT_ARGB8888);
  auto framed = Texture::Load(folder / "framed.png", &error);
  ASSERT_TRUE(rgba && framed) << error;
  // The format was switched after this texture was loaded, so its byte order must be the one in
  // force at loading, even if its pixels are decoded only now.
  EXPECT_EQ(rgba->surface()->format->format, Uint32{SDL_PIXELFORMAT_RGBA32});
  EXPECT_EQ(framed->surface()->format->format, Uint32{SDL_PIXELFORMAT_ARGB8888});
  EXPECT_EQ(rgba->HasPartialAlpha(), framed->HasPartialAlpha());

  struct Case {
    const char* what;
    float orthographicSize;
    float angle;
    bool flipX;
    float flash;
  };
  const Case cases[] = {
      {"as it is", 5, 0, false, 0},      {"scaled", 3.7f, 0, false, 0},        {"turned", 5, 33, false, 0},
      {"scaled and turned", 3.7f, -71, false, 0}, {"mirrored", 4.2f, 0, true, 0}, {"flashing", 3.7f, 0, false, 0.6f},
      {"turned and flashing", 5, 120, false, 1},
  };
  // A background that is not black lets a wrong blend of the partly transparent pixels show in the
  // frame.
  camera->backgroundColor = Color{0.2f, 0.6f, 0.4f, 1};
  std::vector<Uint32> frames[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->orthographicSize = c.orthographicSize;
    for (int i = 0; i < 2; ++i) {
      auto sprite = std::make_shared<Sprite>(*Sprite::FromTexture(i == 0 ? rgba : framed, 4));
      SpriteRenderer* sr = AddSprite("image", {0.3f, -0.2f, 0}, sprite);
      sr->transform().SetEulerAngles({0, 0, c.angle});
      sr->flipX = c.flipX;
      // The material is touched only for the flashing cases, so the others draw without any flash
      // settings.
      if (c.flash > 0) {
        sr->material().SetFloat("_FlashAmount", c.flash);
        sr->material().SetColor("_FlashColor", Color{1, 0.2f, 0.1f, 1});
      }
      Frame();
      frames[i].resize(100 * 100);
      SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, frames[i].data(), 100 * 4);
      // The sprite has to be gone before the other image is drawn at the same place, or the second
      // frame would show both. The zero step lets the removal take effect without time passing.
      rt.Destroy(sr->gameObject());
      rt.Step(0);
    }
    // The frames must match bit for bit, with no tolerance. Comparing inside EXPECT_TRUE keeps a
    // failure from printing thousands of pixel values.
    EXPECT_TRUE(frames[0] == frames[1]);
  }
  Texture::ClearCache();
}

}  // namespace rendertest
