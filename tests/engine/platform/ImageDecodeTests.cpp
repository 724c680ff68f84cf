/*
 * Checks image decoding and header probing on PNG and JPEG bytes that SDL_image writes to a
 * temporary folder and the fixture reads back. Intact images must come back as RGBA32 with the
 * expected size and colours. Edited, cut and oversized variants must be refused with a message
 * naming the reason. A last test feeds in damaged data and compares each image that still decodes
 * with what the probe says about the same bytes.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "engine/platform/ImageDecode.h"

namespace {

using engine::DecodedImage;
using engine::DecodeImage;
using engine::ImageLimits;

struct Rgba {
  std::uint8_t r, g, b, a;
};

Rgba _PixelAt(const SDL_Surface& s, int x, int y) {
  // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
  const auto* p = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};  // RGBA32 is R, G, B, A in memory order
}

// Each pixel's colour depends on its position, so swapped axes, channels or rows show up. At x =
// 4, y = 2 it is 160, 180, 200, 135. Larger images wrap around in the byte casts, which does not
// matter where only their size is tested.
DecodedImage _MakeSurface(int width, int height) {
  DecodedImage surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto* p = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      p[0] = std::uint8_t(40 * x);
      p[1] = std::uint8_t(90 * y);
      p[2] = 200;
      p[3] = std::uint8_t(255 - 30 * x);
    }
  }
  return surface;
}

// Files written by SDL_image itself, read back as the bytes a server would send.
class ImageDecodeTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file, which is fine because the bytes are returned in memory.
  std::vector<std::uint8_t> Png(int width, int height) {
    const auto path = folder / "image.png";
    EXPECT_EQ(IMG_SavePNG(_MakeSurface(width, height).get(), path.c_str()), 0) << IMG_GetError();
    return test_support::ReadBytes(path);
  }
  std::vector<std::uint8_t> Jpeg(int width, int height) {
    const auto path = folder / "image.jpg";
    DecodedImage surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    // One flat colour, because JPEG is lossy and a pattern would not come back closely enough to
    // compare.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 60, 20, 255));
    EXPECT_EQ(IMG_SaveJPG(surface.get(), path.c_str(), 95), 0) << IMG_GetError();
    return test_support::ReadBytes(path);
  }

  test_support::TempFolder folder;
};

TEST_F(ImageDecodeTest, APngDecodesToExactRgbaPixels) {
  std::string error;
  const DecodedImage image = DecodeImage(Png(5, 3), {}, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->format->format, SDL_PIXELFORMAT_RGBA32);
  EXPECT_EQ(image->w, 5);
  EXPECT_EQ(image->h, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const Rgba p = _PixelAt(*image, x, y);
      EXPECT_EQ(p.r, 40 * x);
      EXPECT_EQ(p.g, 90 * y);
      EXPECT_EQ(p.b, 200);
      EXPECT_EQ(p.a, 255 - 30 * x);
    }
  }
}

TEST_F(ImageDecodeTest, AJpegDecodesToRgba) {
  std::string error;
  const DecodedImage image = DecodeImage(Jpeg(16, 8), {}, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->format->format, SDL_PIXELFORMAT_RGBA32);
  EXPECT_EQ(image->w, 16);
  EXPECT_EQ(image->h, 8);
  const Rgba p = _PixelAt(*image, 7, 4);
  // The margin of 8 allows for rounding in the colour conversion and compression. Alpha is
  // compared exactly, since JPEG stores none and the decoder has to supply 255.
  EXPECT_NEAR(p.r, 200, 8);
  EXPECT_NEAR(p.g, 60, 8);
  EXPECT_NEAR(p.b, 20, 8);
  EXPECT_EQ(p.a, 255);
}

TEST_F(ImageDecodeTest, TheProbeReadsDimensionsFromTheHeaders) {
  // Width and height differ in both samples, so a probe that swaps them fails.
  const auto png = engine::ProbeImage(Png(7, 2));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->format, engine::ImageFormat::Png);
  EXPECT_EQ(png->width, 7);
  EXPECT_EQ(png->height, 2);
  const auto jpeg = engine::ProbeImage(Jpeg(24, 9));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->format, engine::ImageFormat::Jpeg);
  EXPECT_EQ(jpeg->width, 24);
  EXPECT_EQ(jpeg->height, 9);
}

// Finds the baseline frame marker, FF C0, starting behind the two-byte start marker. A real match
// is therefore at 2 or later, which leaves 0 free to mean not found.
std::size_t _JpegFrameHeader(const std::vector<std::uint8_t>& jpeg) {
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i;
  }
  return 0;
}

TEST_F(ImageDecodeTest, BadOrOversizedInputGivesAnError) {
  const std::vector<std::uint8_t> png = Png(5, 3);
  const std::vector<std::uint8_t> jpeg = Jpeg(16, 8);
  const std::size_t sof = _JpegFrameHeader(jpeg);
  ASSERT_GT(sof, 0u);

  std::vector<std::uint8_t> hugePng = png;  // IHDR width 100000
  // The width follows the 8-byte signature and the chunk's 4-byte length and 4-byte type, so it
  // starts at offset 16, high byte first: 0x000186A0 is 100000.
  hugePng[16] = 0x00, hugePng[17] = 0x01, hugePng[18] = 0x86, hugePng[19] = 0xA0;
  std::vector<std::uint8_t> zeroPng = png;
  std::fill(zeroPng.begin() + 16, zeroPng.begin() + 20, 0);
  std::vector<std::uint8_t> corruptPng = png;  // a byte of the compressed pixels
  // The file ends with a 4-byte checksum and the 12-byte end chunk, so 20 bytes from the end is
  // still inside the image data, and the header stays valid.
  corruptPng[png.size() - 20] ^= 0x55;
  std::vector<std::uint8_t> hugeJpeg = jpeg;  // frame 60000 x 60000
  // Marker, segment length and precision take five bytes, then come height and width with two
  // bytes each; 0xEA60 is 60000.
  hugeJpeg[sof + 5] = 0xEA, hugeJpeg[sof + 6] = 0x60, hugeJpeg[sof + 7] = 0xEA, hugeJpeg[sof + 8] = 0x60;
  // Goes from the start marker straight to a scan, so the walk through the segments meets image
  // data before any frame has given a size.
  std::vector<std::uint8_t> noFrameJpeg = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6};
  // A segment length counts its own two bytes, so 1 is impossible, and a parser trusting it could
  // step backwards.
  std::vector<std::uint8_t> badLengthJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01};

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImageLimits limits;
    const char* errorFragment;
  };
  const Case cases[] = {
      {"empty", {}, {}, "empty"},
      {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, {}, "not a PNG or JPEG"},
      {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), {}, "too short"},
      {"png cut in its header", std::vector<std::uint8_t>(png.begin(), png.begin() + 20), {}, "too short"},
      {"png cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), {}, "decode"},
      {"png with corrupt pixels", corruptPng, {}, "decode"},
      {"png with huge declared width", hugePng, {}, "over the limit"},
      {"png with zero width", zeroPng, {}, "invalid dimensions"},
      {"png wider than the limit", Png(300, 10), {4 << 20, 256, 256}, "300x10"},
      {"png taller than the limit", Png(10, 300), {4 << 20, 256, 256}, "10x300"},
      {"more bytes than the limit", png, {png.size() - 1, 2048, 2048}, "bytes is over the limit"},
      {"jpeg with huge frame", hugeJpeg, {}, "60000x60000"},
      {"jpeg cut before its frame", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(sof)), {}, "truncated"},
      {"jpeg without a frame", noFrameJpeg, {}, "without a frame"},
      {"jpeg with a bad segment length", badLengthJpeg, {}, "segment length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, c.limits, &error));
    // The fragment ties each refusal to its own check; otherwise a case could pass because some
    // other check rejected it first.
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
  }
}

// Every prefix and a seeded run of byte flips: the decoder either refuses or gives an image of
// the declared size, and never reads out of bounds (the sanitizers watch).
TEST_F(ImageDecodeTest, DamagedDataNeverCrashes) {
  for (const std::vector<std::uint8_t>& original : {Png(6, 4), Jpeg(16, 8)}) {
    const auto check = [](const std::vector<std::uint8_t>& bytes) {
      std::string error;
      const DecodedImage image = DecodeImage(bytes, {}, &error);
      if (image) {
        // The size is compared with a probe of the same bytes, not with the original image,
        // because a flipped bit may have changed the declared size.
        const auto info = engine::ProbeImage(bytes);
        // A fatal assertion leaves only this lambda, so the remaining variants are still tried.
        ASSERT_TRUE(info);
        EXPECT_EQ(image->w, info->width);
        EXPECT_EQ(image->h, info->height);
      } else {
        EXPECT_FALSE(error.empty());
      }
    };
    for (std::size_t length = 0; length < original.size(); ++length) {
      check(std::vector<std::uint8_t>(original.begin(), original.begin() + std::ptrdiff_t(length)));
    }
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
      std::vector<std::uint8_t> damaged = original;
      for (int flips = 0; flips < 3; ++flips) {
        // Flips one bit of one byte. The three flips may hit the same place, so a round can damage
        // fewer than three bits.
        damaged[random() % damaged.size()] ^= std::uint8_t(1u << (random() % 8));
      }
      check(damaged);
    }
  }
}

}  // namespace
