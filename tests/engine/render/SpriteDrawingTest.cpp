/*
 * Draws small sprites of one or two colours and checks the colour at chosen world points, covering
 * draw order, mirroring, pivots, tint, flash, scrolling and materials. The usual path is
 * AddSprite, a change to the renderer or its material, Frame, then At and Near. Changes show only
 * after another Frame, so tests with several stages draw again before each check. The last test
 * compares bounds instead of pixels and needs no frame.
 */
#include "RenderFixture.h"

#include <SDL2/SDL_image.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

namespace rendertest {

TEST_F(RenderFixture, SortingLayerBeatsOrderAndOrderBeatsDepth) {
  // Three overlapping squares: the one drawn last is the one seen at the centre.
  struct Case {
    const char* what;
    std::string layerA; int orderA; float zA;
    std::string layerB; int orderB; float zB;
    bool aOnTop;
  };
  // The first two rows set a weaker key against the stronger one: Characters at order 0 must beat
  // Ground at order 50, and order 2 at z 5 must beat order 1 at z -5. The camera stands at z -10,
  // so a smaller z is nearer.
  const Case cases[] = {
      {"later layer wins over higher order", "Characters", 0, 0, "Ground", 50, 0, true},
      {"higher order wins in one layer", "Props", 2, 5, "Props", 1, -5, true},
      {"nearer depth wins at equal order", "Props", 0, -1, "Props", 0, 1, true},
      {"farther depth loses", "Props", 0, 2, "Props", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* a = AddSprite("A", {0, 0, c.zA}, MakeSprite(kRed, kRed));
    auto* b = AddSprite("B", {0, 0, c.zB}, MakeSprite(kBlue, kBlue));
    a->sortingLayerName = c.layerA;
    a->sortingOrder = c.orderA;
    b->sortingLayerName = c.layerB;
    b->sortingOrder = c.orderB;
    Frame();
    EXPECT_TRUE(Near(At(0, 0), c.aOnTop ? kRed : kBlue));
    // Both squares must be gone before the next case, or they would still cover the centre.
    rt.Destroy(a->gameObject());
    rt.Destroy(b->gameObject());
    Frame();
  }
}

TEST_F(RenderFixture, HigherObjectIsBehindAtEqualDepth) {
  // The squares overlap for y from -0.3 to 0.3. Low is added first, so its being on top cannot
  // come from being added last.
  AddSprite("Low", {0, -0.2f, 0}, MakeSprite(kRed, kRed));
  AddSprite("High", {0, 0.2f, 0}, MakeSprite(kBlue, kBlue));
  Frame();
  EXPECT_TRUE(Near(At(0, 0), kRed));
}

TEST_F(RenderFixture, FlipsAndMirroredTransformsSwapSides) {
  struct Case {
    const char* what;
    bool flipX;
    float eulerY;
    float scaleX;
    bool swapped;
  };
  // Each of flipX, a half turn about Y and a negative x scale swaps the sides once, so two
  // together cancel out, as in the fourth row.
  const Case cases[] = {
      {"plain", false, 0, 1, false},         {"flipX", true, 0, 1, true},
      {"facing left (Y=180)", false, 180, 1, true}, {"flipX while facing left", true, 180, 1, false},
      {"negative scale", false, 0, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* sr = AddSprite("S", {0, 0, 0}, MakeSprite(kRed, kBlue));
    sr->flipX = c.flipX;
    sr->transform().SetEulerAngles({0, c.eulerY, 0});
    sr->transform().SetLocalScale({c.scaleX, 1, 1});
    Frame();
    // The sprite spans x from -0.5 to 0.5, so these two points lie well inside its left and right
    // halves.
    EXPECT_TRUE(Near(At(-0.3f, 0), c.swapped ? kBlue : kRed));
    EXPECT_TRUE(Near(At(0.3f, 0), c.swapped ? kRed : kBlue));
    rt.Destroy(sr->gameObject());
    Frame();
  }
}

TEST_F(RenderFixture, PivotPlacesTheSpriteAndRotationTurnsItAroundThePivot) {
  // Pivot bottom-left: the square covers (0..1, 0..1) in world units.
  auto* sr = AddSprite("S", {0, 0, 0}, MakeSprite(kRed, kBlue, 10, {0, 0}));
  Frame();
  EXPECT_TRUE(Near(At(0.2f, 0.5f), kRed));
  EXPECT_TRUE(Near(At(0.8f, 0.5f), kBlue));
  // A centred sprite would not reach this point either, but a pivot on the wrong side would cover
  // it.
  EXPECT_TRUE(Near(At(-0.5f, 0.5f), {0, 0, 0, 255}));
  // A quarter turn counter-clockwise puts the square at (-1..0, 0..1), red half at the bottom.
  sr->transform().SetEulerAngles({0, 0, 90});
  Frame();
  // A quarter turn takes (x, y) to (-y, x), so the red point (0.2, 0.5) lands at (-0.5, 0.2).
  EXPECT_TRUE(Near(At(-0.5f, 0.2f), kRed));
  EXPECT_TRUE(Near(At(-0.5f, 0.8f), kBlue));
  EXPECT_TRUE(Near(At(0.5f, 0.5f), {0, 0, 0, 255}));
}

TEST_F(RenderFixture, ColourAlphaAndMaterialTintMultiply) {
  AddSprite("Back", {0, 0, 1}, MakeSprite(kBlue, kBlue));
  auto* front = AddSprite("Front", {0, 0, 0}, MakeSprite(kWhite, kWhite));
  front->color = {1, 0, 0, 0.5f};
  Frame();
  // Half of the red, 128, over what is left of the blue behind, 127.
  EXPECT_TRUE(Near(At(0, 0), {128, 0, 127, 255}));
  // Back to white and opaque, so that the green below can come only from the material.
  front->color = Color::White();
  front->material().SetColor("_Color", {0, 1, 0, 1});
  Frame();
  EXPECT_TRUE(Near(At(0, 0), kGreen));
}

TEST_F(RenderFixture, FlashMixesTowardsTheFlashColour) {
  auto* sr = AddSprite("S", {0, 0, 0}, MakeSprite(kBlue, kBlue));
  struct Case {
    float amount;
    Color flash;
    SDL_Color want;
  };
  // The flash is a mix and not a tint: blue at half way to white is (128, 128, 255), while
  // multiplying could never raise red or green from 0.
  const Case cases[] = {
      {0, Color::White(), kBlue},
      {1, Color::White(), kWhite},
      {0.5f, Color::White(), {128, 128, 255, 255}},
      {1, {1, 0, 0, 1}, kRed},
  };
  for (const Case& c : cases) {
    sr->material().SetFloat("_FlashAmount", c.amount);
    sr->material().SetColor("_FlashColor", c.flash);
    Frame();
    EXPECT_TRUE(Near(At(0, 0), c.want)) << "amount " << c.amount;
  }
}

TEST_F(RenderFixture, OwnMaterialIsACopyAndSharedWritesReachEveryone) {
  auto shared = std::make_shared<Material>();
  auto* a = AddSprite("A", {-2, 0, 0}, MakeSprite(kBlue, kBlue));
  auto* b = AddSprite("B", {2, 0, 0}, MakeSprite(kBlue, kBlue));
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Asking for material() gives this renderer its own copy, so the write must reach neither the
  // shared material nor b.
  a->material().SetFloat("_FlashAmount", 1);
  Frame();
  EXPECT_TRUE(Near(At(-2, 0), kWhite));
  EXPECT_TRUE(Near(At(2, 0), kBlue));
  EXPECT_EQ(shared->GetFloat("_FlashAmount"), 0);
  // b has never asked for its own material, so it still draws with the shared one and turns white.
  shared->SetFloat("_FlashAmount", 1);
  Frame();
  EXPECT_TRUE(Near(At(2, 0), kWhite));
}

TEST_F(RenderFixture, ScrollOffsetWrapsTheTexture) {
  auto* sr = AddSprite("S", {0, 0, 0}, MakeSprite(kRed, kBlue));
  // Half a width of scroll: the point at -0.3 is 0.2 across the sprite and reads 0.7, which is
  // blue; the one at 0.3 reads 0.8 + 0.5 = 1.3, which wraps to 0.3, red.
  sr->material().SetVector("_ScrollOffset", {0.5f, 0, 0, 0});
  Frame();
  EXPECT_TRUE(Near(At(-0.3f, 0), kBlue));
  EXPECT_TRUE(Near(At(0.3f, 0), kRed));
}

TEST_F(RenderFixture, UnknownSortingLayerDrawsAsDefaultWithOneWarning) {
  LogCapture log;
  auto* a = AddSprite("A", {0, 0, 0}, MakeSprite(kRed, kRed));
  auto* b = AddSprite("B", {0, 0, 0}, MakeSprite(kBlue, kBlue));
  a->sortingLayerName = "NoSuchLayer";
  // Background lies below the default layer, so red on top shows that the unknown name fell back
  // to the default.
  b->sortingLayerName = "Background";
  Frame();
  // A second frame meets the unknown name again; the count below must stay at 1.
  Frame();
  EXPECT_TRUE(Near(At(0, 0), kRed));
  EXPECT_EQ(log.Count("NoSuchLayer"), 1);
}

TEST_F(RenderFixture, ScreenshotWritesThePng) {
  AddSprite("S", {0, 0, 0}, MakeSprite(kRed, kRed));
  Frame();
  std::string path = ::testing::TempDir() + "/shot.png";
  std::string err;
  ASSERT_TRUE(window->SaveScreenshot(path, &err)) << err;
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 100);
  SDL_FreeSurface(s);
}

// Bounds are remembered between frames; every input they depend on must renew them, including
// an ancestor's move and a new sprite of another size or pivot.
TEST_F(RenderFixture, RememberedBoundsFollowTransformSpriteAndFlips) {
  GameObject* parent = rt.CreateObject("Parent");
  GameObject* go = rt.CreateObject("S", &parent->transform());
  auto* sr = go->AddComponent<SpriteRenderer>();
  // The pivot is off centre on purpose: about a centred pivot a flip would leave the bounds where
  // they were.
  sr->sprite = MakeSprite(kRed, kBlue, 10, {0.25f, 0.75f});
  struct Case {
    const char* name;
    std::function<void()> edit;
  };
  // The edits pile up, each case starting from the state the one before left, so their order
  // matters. Reparenting comes last because it takes away the parent whose move, turn and scale
  // earlier cases use; the local values then count as world values, which shifts the bounds.
  const std::vector<Case> cases = {
      {"own move", [&] { go->transform().SetLocalPosition({1, 2, 0}); }},
      {"parent move", [&] { parent->transform().SetPosition({-3, 1, 0}); }},
      {"parent turn", [&] { parent->transform().SetEulerAngles({0, 0, 30}); }},
      {"parent scale", [&] { parent->transform().SetLocalScale({2, 0.5f, 1}); }},
      {"parent mirror", [&] { parent->transform().SetEulerAngles({0, 180, 30}); }},
      {"bigger sprite", [&] { sr->sprite = MakeSprite(kRed, kBlue, 20, {0.25f, 0.75f}); }},
      {"same size, other pivot", [&] { sr->sprite = MakeSprite(kRed, kBlue, 20, {0.9f, 0.1f}); }},
      {"flip x", [&] { sr->flipX = true; }},
      {"flip y", [&] { sr->flipY = true; }},
      {"reparent", [&] { go->transform().SetParent(nullptr, false); }},
  };
  WorldRect before;
  ASSERT_TRUE(sr->GetBounds(before));
  for (const Case& c : cases) {
    WorldRect seen;
    // Measuring just before the edit makes the renderer remember bounds that the edit must then
    // outdate.
    ASSERT_TRUE(sr->GetBounds(seen));
    c.edit();
    // A renderer that has never measured gives the truth for the same object and sprite.
    auto* fresh = go->AddComponent<SpriteRenderer>();
    fresh->sprite = sr->sprite;
    fresh->flipX = sr->flipX;
    fresh->flipY = sr->flipY;
    WorldRect got, want;
    ASSERT_TRUE(sr->GetBounds(got));
    ASSERT_TRUE(fresh->GetBounds(want));
    EXPECT_EQ(got.min, want.min) << c.name;
    EXPECT_EQ(got.max, want.max) << c.name;
    // Guards the case itself: if the edit moved nothing, stale bounds would match the fresh ones
    // too.
    EXPECT_NE(got.min, seen.min) << c.name << ": the edit should move the bounds";
  }
}

}  // namespace rendertest
