#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "support/TempFolder.h"

namespace {

using engine::Texture;

void WritePng(const std::string& path, int width, Uint8 red) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

Uint8 FirstRed(const Texture& t) { return static_cast<const Uint8*>(t.surface()->pixels)[0]; }

// Leaving a level drops every sprite holding an image; going back must not decode it again.
TEST(TextureCache, AnImageStaysDecodedForTheRunOnceNothingHoldsIt) {
  test_support::TempFolder folder("texturecache");
  const std::string path = folder / "tiles.png";
  WritePng(path, 3, 200);
  std::string error;
  const Texture* first = nullptr;
  {
    auto t = Texture::Load(path, &error);
    ASSERT_TRUE(t) << error;
    first = t.get();
  }
  // Another image on disk now: a second decode would show it.
  WritePng(path, 5, 10);
  auto again = Texture::Load(path, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->width(), 3);
  EXPECT_EQ(FirstRed(*again), 200);

  again.reset();
  Texture::ClearCache();  // what tests and tools use to see files they rewrote
  auto fresh = Texture::Load(path, &error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_EQ(fresh->width(), 5);
  EXPECT_EQ(FirstRed(*fresh), 10);

  std::filesystem::remove(path);
  Texture::ClearCache();
  EXPECT_EQ(Texture::Load(path, &error), nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

// Images decode on worker threads: whatever order they finish in, each one's pixels are the
// ones the file holds, and a file broken past its header is an error naming it, not a crash.
TEST(TextureCache, ImagesDecodedAsideGiveTheFilesPixels) {
  test_support::TempFolder folder("texturedecode");
  Texture::ClearCache();
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    paths.push_back(folder / ("image" + std::to_string(i) + ".png"));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40 + i, 30, 32, SDL_PIXELFORMAT_RGBA32);
    for (int p = 0; p < s->h * s->pitch / 4; ++p)
      static_cast<Uint32*>(s->pixels)[p] = static_cast<Uint32>(p * 2654435761u + i);
    ASSERT_EQ(IMG_SavePNG(s, paths.back().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  std::vector<std::shared_ptr<Texture>> loaded;
  std::string error;
  for (const std::string& p : paths) {
    loaded.push_back(Texture::Load(p, &error));
    ASSERT_TRUE(loaded.back()) << error;
  }
  Texture::FinishDecoding();
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    SDL_Surface* raw = IMG_Load(paths[i].c_str());
    SDL_Surface* want = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    SDL_Surface* got = loaded[i]->surface();
    EXPECT_EQ(loaded[i]->width(), want->w);
    EXPECT_EQ(loaded[i]->height(), want->h);
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    bool same = true;
    for (int y = 0; y < want->h; ++y)
      same = same && std::memcmp(static_cast<Uint8*>(got->pixels) + y * got->pitch,
                                 static_cast<Uint8*>(want->pixels) + y * want->pitch, want->w * 4) == 0;
    EXPECT_TRUE(same);
    SDL_FreeSurface(want);
  }

  struct Case {
    const char* what;
    std::string bytes;
    bool loads;  // false: Load itself says no
  };
  std::string png;
  {
    std::ifstream in(paths[0], std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const Case cases[] = {
      {"cut after the header", png.substr(0, 40), true},
      {"garbage after the header", png.substr(0, 33) + std::string(200, 'x'), true},
      {"not an image", "hello", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder / "broken.png";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    Texture::ClearCache();
    engine::LogCapture log;
    auto t = Texture::Load(path, &error);
    if (!c.loads) {
      EXPECT_EQ(t, nullptr);
      EXPECT_NE(error.find(path), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(t);
    SDL_Surface* s = t->surface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(static_cast<Uint8*>(s->pixels)[3], 0) << "a broken image shows clear";
    EXPECT_TRUE(log.Contains("cannot decode image " + path)) << (log.lines().empty() ? "" : log.lines()[0]);
  }
  Texture::ClearCache();
}

}  // namespace

// Static tile layers are cached as textures only when no pixel blends partly; the scan must see
// one blending pixel anywhere, including the last one, and not mistake clear or solid ones. Tiles
// are copied unblended only when every pixel of theirs is solid. The answers are the same for an
// image made in memory and for a file decoded in either byte order, by a worker or not.
TEST(TextureCache, PartialAlphaIsFoundAtAnyPixelAndOnlyBetweenClearAndSolid) {
  struct Case {
    Uint8 alpha;
    int x, y;
    bool partial;
  };
  test_support::TempFolder folder("alphascan");
  int n = 0;
  for (const Case& c : {Case{255, 0, 0, false}, Case{0, 6, 4, false}, Case{1, 0, 0, true}, Case{254, 6, 4, true},
                        Case{128, 3, 2, true}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    SDL_Rect clear{0, 1, 7, 1};
    SDL_FillRect(s, &clear, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    static_cast<Uint8*>(s->pixels)[c.y * s->pitch + c.x * 4 + 3] = c.alpha;
    const std::string path = folder / ("alpha" + std::to_string(n++) + ".png");
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    std::vector<std::shared_ptr<Texture>> images = {std::make_shared<Texture>(s, "alpha")};
    for (Uint32 format : {Uint32{SDL_PIXELFORMAT_RGBA32}, Uint32{SDL_PIXELFORMAT_ARGB8888}, Uint32{SDL_PIXELFORMAT_BGRA8888}}) {
      Texture::SetDecodeFormat(format);
      Texture::ClearCache();
      images.push_back(Texture::Load(path));
      ASSERT_TRUE(images.back());
    }
    Texture::SetDecodeFormat(SDL_PIXELFORMAT_RGBA32);
    const bool solidPixel = c.alpha == 255;
    for (const auto& t : images) {
      SCOPED_TRACE(SDL_GetPixelFormatName(t->surface()->format->format));
      EXPECT_EQ(t->HasPartialAlpha(), c.partial) << "alpha " << int(c.alpha) << " at " << c.x << "," << c.y;
      // The rows below the clear one, with the changed pixel in them or beside them.
      const SDL_Rect around{std::max(0, c.x - 1), 2, 2, 3}, beside{c.x == 0 ? 3 : 0, 2, 3, 3};
      EXPECT_EQ(t->OpaqueIn(around), solidPixel || c.y < 2);
      EXPECT_TRUE(t->OpaqueIn(beside));
      EXPECT_FALSE(t->OpaqueIn({0, 0, 7, 2})) << "the clear row";
      EXPECT_FALSE(t->OpaqueIn({5, 2, 3, 2})) << "a rectangle reaching out of the image";
      EXPECT_TRUE(t->OpaqueIn(beside)) << "asked again";
    }
  }
  Texture::ClearCache();
}
