#include "engine/render/RotatedSpriteCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderFixture.h"

namespace rendertest {

namespace {

// An image in which every pixel differs (colour from position, alpha in steps, a clear corner),
// so a pixel taken from the wrong place, a lost flip or a lost alpha shows; its two clear
// columns on the left are margin the kept copies leave out.
std::shared_ptr<Texture> Pattern(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8 a = (x < 2 || (x < 5 && y < 3)) ? 0 : static_cast<Uint8>(255 - (y % 4) * 50);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 255 / w), static_cast<Uint8>(y * 255 / h), 90, a);
    }
  return std::make_shared<Texture>(s, "pattern");
}

std::vector<Uint32> ReadFrame(const Window& w) {
  std::vector<Uint32> px(static_cast<size_t>(w.logicalWidth()) * w.logicalHeight());
  SDL_RenderReadPixels(w.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w.logicalWidth() * 4);
  return px;
}

void Clear(const Window& w) {
  SDL_SetRenderDrawColor(w.renderer(), 30, 40, 50, 255);
  SDL_RenderClear(w.renderer());
}

std::unique_ptr<Window> Headless(int w, int h) {
  WindowOptions o;
  o.headless = true;
  o.logicalWidth = w;
  o.logicalHeight = h;
  return Window::Create(o);
}

}  // namespace

// The kept copy must put every pixel where the renderer's own turn would, for any angle, mirror,
// pivot, source rectangle, stretch, colour and viewport.
TEST(RotatedSpriteCache, CopiesMatchTheRenderersOwnTurnPixelForPixel) {
  auto window = Headless(96, 80);
  ASSERT_TRUE(window);
  const RenderDevice& dev = window->device();
  auto image = Pattern(23, 17);
  struct Case {
    const char* what;
    double angle;
    int flip;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_FPoint center;
    SDL_Color mod;
    float prescale;
    SDL_Rect viewport;
  };
  const SDL_Color plain{255, 255, 255, 255};
  const SDL_Rect all{0, 0, 23, 17};
  const Case cases[] = {
      {"mirrored only", 0, SDL_FLIP_HORIZONTAL, all, {30, 20, 23, 17}, {11.5f, 8.5f}, plain, 1, {}},
      {"upside down only", 0, SDL_FLIP_VERTICAL, all, {30, 20, 23, 17}, {3, 4}, plain, 1, {}},
      {"odd angle", 33.7, SDL_FLIP_NONE, all, {30, 20, 23, 17}, {11.5f, 8.5f}, plain, 1, {}},
      {"odd angle mirrored both ways", 211.3, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, all, {30, 20, 23, 17},
       {11.5f, 8.5f}, plain, 1, {}},
      {"quarter turn about a corner pivot", 90, SDL_FLIP_HORIZONTAL, all, {40, 30, 23, 17}, {0, 17}, plain, 1, {}},
      {"half turn", 180, SDL_FLIP_NONE, all, {40, 30, 23, 17}, {5, 2}, plain, 1, {}},
      {"negative quarter turn", -90, SDL_FLIP_VERTICAL, all, {40, 30, 23, 17}, {11.5f, 8.5f}, plain, 1, {}},
      {"sheet cell", 71, SDL_FLIP_NONE, {4, 3, 12, 9}, {40, 30, 12, 9}, {6, 4.5f}, plain, 1, {}},
      {"stretched cell", 300, SDL_FLIP_HORIZONTAL, {4, 3, 12, 9}, {20, 10, 30.7f, 20.2f}, {15, 10}, plain, 1, {}},
      {"tinted and half clear", 12.5, SDL_FLIP_NONE, all, {30, 20, 23, 17}, {11.5f, 8.5f}, {200, 90, 40, 128}, 1, {}},
      {"fractional position", 145, SDL_FLIP_NONE, all, {30.7f, 20.3f, 23, 17}, {11.5f, 8.5f}, plain, 1, {}},
      {"pre-scaled image", 250, SDL_FLIP_HORIZONTAL, {0, 0, 12, 9}, {30, 20, 12, 9}, {6, 4.5f}, plain, 0.5f, {}},
      {"offset viewport, partly outside", 20, SDL_FLIP_NONE, all, {-8, 50, 23, 17}, {11.5f, 8.5f}, plain, 1,
       {10, 5, 60, 60}},
  };
  RotatedSpriteCache cache;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double radius = std::hypot(std::max(c.center.x, c.dst.w - c.center.x), std::max(c.center.y, c.dst.h - c.center.y));
    const double angle = RotatedSpriteCache::SnapAngle(c.angle, radius);
    const auto flip = static_cast<SDL_RendererFlip>(c.flip);
    SDL_Rect src = c.src;
    if (c.prescale != 1) src = {0, 0, 23, 17};
    SDL_Texture* tex = image->GetScaled(dev, c.prescale, false, src);
    if (c.prescale == 1) src = c.src;
    ASSERT_NE(tex, nullptr);
    const bool viewport = c.viewport.w > 0;
    if (viewport) SDL_RenderSetViewport(dev.renderer, &c.viewport);
    Clear(*window);
    SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(tex, c.mod.a);
    ASSERT_EQ(SDL_RenderCopyExF(dev.renderer, tex, &src, &c.dst, angle, &c.center, flip), 0) << SDL_GetError();
    std::vector<Uint32> want = ReadFrame(*window);
    Clear(*window);
    ASSERT_TRUE(cache.Copy(dev, image, c.prescale, false, src, c.dst, c.angle, c.center, flip, c.mod));
    std::vector<Uint32> got = ReadFrame(*window);
    if (viewport) SDL_RenderSetViewport(dev.renderer, nullptr);
    int differing = 0;
    for (size_t i = 0; i < want.size(); ++i) differing += want[i] != got[i];
    EXPECT_EQ(differing, 0);
    // Nothing drawn would pass the comparison too.
    int touched = 0;
    for (Uint32 p : got) touched += p != 0xFF1E2832u;
    EXPECT_GT(touched, 40);
  }
}

TEST(RotatedSpriteCache, SnappedAnglesStayWithinAQuarterPixelAndWrapIntoOneTurn) {
  for (double radius : {1.0, 8.0, 22.6, 100.0, 700.0}) {
    const double step = RotatedSpriteCache::SnapStep(radius);
    EXPECT_LE(radius * step / 2 * 3.14159265358979323846 / 180, 0.25) << radius;
    EXPECT_EQ(std::fmod(90.0, step), 0.0) << "quarter turns stay exact at radius " << radius;
  }
  EXPECT_LT(RotatedSpriteCache::SnapStep(100), RotatedSpriteCache::SnapStep(10));
  EXPECT_EQ(RotatedSpriteCache::SnapAngle(-90, 20), 270);
  EXPECT_EQ(RotatedSpriteCache::SnapAngle(359.9, 20), 0);
  EXPECT_EQ(RotatedSpriteCache::SnapAngle(720 + 45, 20), 45);
  const double a = RotatedSpriteCache::SnapAngle(37.3, 100);
  EXPECT_LE(std::fabs(a - 37.3), RotatedSpriteCache::SnapStep(100) / 2);
}

TEST(RotatedSpriteCache, KeepsWithinItsBudgetDroppingTheLeastRecentlyDrawn) {
  auto window = Headless(64, 64);
  ASSERT_TRUE(window);
  const RenderDevice& dev = window->device();
  auto image = Pattern(16, 16);
  const SDL_Rect src{0, 0, 16, 16};
  const SDL_FRect dst{20, 20, 16, 16};
  const SDL_Color plain{255, 255, 255, 255};
  RotatedSpriteCache cache;
  auto draw = [&](double angle) {
    EXPECT_TRUE(cache.Copy(dev, image, 1, false, src, dst, angle, {8, 8}, SDL_FLIP_NONE, plain));
  };
  // Turns of 10, 80, 100 and 170 degrees give copies of one size.
  draw(10);
  const size_t one = cache.bytes();
  ASSERT_GT(one, 16u * 16 * 4);
  cache.SetBudget(one * 3);
  draw(80);
  draw(100);
  draw(10);  // drawn again: now the most recent
  EXPECT_EQ(cache.made(), 3u);
  draw(170);  // over budget: 80 is the least recently drawn
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_LE(cache.bytes(), cache.budget());
  draw(10);
  draw(100);
  EXPECT_EQ(cache.made(), 4u) << "10 and 100 were kept";
  draw(80);
  EXPECT_EQ(cache.made(), 5u) << "80 was dropped";
  // Angles on one snap step share a copy; the silhouette and each mirror have their own.
  draw(80.2);
  EXPECT_EQ(cache.made(), 5u);
  EXPECT_TRUE(cache.Copy(dev, image, 1, true, src, dst, 80, {8, 8}, SDL_FLIP_NONE, plain));
  EXPECT_TRUE(cache.Copy(dev, image, 1, false, src, dst, 80, {8, 8}, SDL_FLIP_HORIZONTAL, plain));
  EXPECT_EQ(cache.made(), 7u);
  // A budget below one copy still keeps the one just drawn (it may still be queued).
  cache.SetBudget(0);
  EXPECT_EQ(cache.size(), 1u);
  cache.Clear();
  EXPECT_EQ(cache.bytes(), 0u);
}

// A copy belongs to one renderer: another window, or a new one after the first is gone, gets its own.
TEST(RotatedSpriteCache, EachRendererDrawsFromItsOwnCopies) {
  auto image = Pattern(16, 16);
  const SDL_Rect src{0, 0, 16, 16};
  const SDL_FRect dst{20, 20, 16, 16};
  const SDL_Color plain{255, 255, 255, 255};
  RotatedSpriteCache cache;
  auto a = Headless(64, 64), b = Headless(64, 64);
  ASSERT_TRUE(a && b);
  for (Window* w : {a.get(), b.get(), a.get()}) {
    Clear(*w);
    ASSERT_TRUE(cache.Copy(w->device(), image, 1, false, src, dst, 45, {8, 8}, SDL_FLIP_NONE, plain));
    std::vector<Uint32> px = ReadFrame(*w);
    EXPECT_NE(px[28 * 64 + 28], 0xFF1E2832u);
  }
  EXPECT_EQ(cache.made(), 2u);
  a.reset();
  auto c = Headless(64, 64);
  Clear(*c);
  ASSERT_TRUE(cache.Copy(c->device(), image, 1, false, src, dst, 45, {8, 8}, SDL_FLIP_NONE, plain));
  EXPECT_NE(ReadFrame(*c)[28 * 64 + 28], 0xFF1E2832u);
  EXPECT_EQ(cache.made(), 3u);
}

// Sprites sharing one kept copy keep their own colour, flash and place.
TEST_F(RenderFixture, TurnedSpritesSharingACopyKeepTheirOwnColourAndFlash) {
  SpriteHandle sprite = MakeSprite(kWhite, kWhite, 20);
  auto* plain = AddSprite("Plain", {-3.3f, 0, 0}, sprite);
  auto* tinted = AddSprite("Tinted", {0, 0, 0}, sprite);
  auto* flashing = AddSprite("Flashing", {3.3f, 0, 0}, sprite);
  for (SpriteRenderer* s : {plain, tinted, flashing}) s->transform().SetEulerAngles({0, 180, 30});
  tinted->color = {0, 1, 0, 1};
  flashing->color = {0, 0, 1, 1};
  flashing->material().SetFloat("_FlashAmount", 1);
  flashing->material().SetColor("_FlashColor", {1, 0, 0, 1});
  const uint64_t before = RotatedSpriteCache::Shared().made();
  Frame();
  EXPECT_LE(RotatedSpriteCache::Shared().made() - before, 2u) << "one copy and one silhouette";
  EXPECT_TRUE(Near(At(-3.3f, 0), kWhite));
  EXPECT_TRUE(Near(At(0, 0), kGreen));
  EXPECT_TRUE(Near(At(3.3f, 0), kRed));
  // Turned by 30 degrees the 2-unit square reaches 1.155 above its centre, the unturned one 1.
  EXPECT_TRUE(Near(At(0, 1.08f), kGreen));
  EXPECT_TRUE(Near(At(0, 1.25f), {0, 0, 0, 255}));
}

}  // namespace rendertest
