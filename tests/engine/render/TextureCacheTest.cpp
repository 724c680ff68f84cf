#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
