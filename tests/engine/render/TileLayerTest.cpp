#include <SDL2/SDL_image.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/content/Content.h"
#include "engine/render/TileLayerRenderer.h"

namespace rendertest {

// A 4 x 3 map of 10-pixel tiles over a two-tile tileset: tile 0 red, tile 1 blue.
class TileLayerTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    std::string dir = ::testing::TempDir() + "/tiles";
    std::filesystem::create_directories(dir);
    image = dir + "/ts.png";
    auto tex = MakeTexture(20, 10, kRed, kBlue);
    ASSERT_EQ(IMG_SavePNG(tex->surface(), image.c_str()), 0);
    auto m = std::make_shared<tiled::Map>();
    m->path = dir + "/map.tmj";
    m->width = 4;
    m->height = 3;
    m->tileWidth = m->tileHeight = 10;
    tiled::Tileset ts;
    ts.firstGid = 1;
    ts.tileWidth = ts.tileHeight = 10;
    ts.columns = 2;
    ts.tileCount = 2;
    ts.image = image;
    ts.imageWidth = 20;
    ts.imageHeight = 10;
    m->tilesets.push_back(ts);
    tiled::Layer layer;
    layer.name = "Floor";
    layer.width = 4;
    layer.height = 3;
    // Row 0 (top): red, blue, empty, blue flipped; rows 1-2 red.
    layer.data = {1, 2, 0, 2 | tiled::kFlipH, 1, 1, 1, 1, 1, 1, 1, 1};
    m->layers.push_back(layer);
    map = m;
  }
  std::string image;
  std::shared_ptr<tiled::Map> map;
};

TEST_F(TileLayerTest, DrawsTilesWhereTheMapPutsThem) {
  // Map pixels (0..40, 0..30) are world (0..4, 0..3) with y up: the top row is y 2..3.
  GameObject* go = rt.CreateObject("Floor");
  std::string err;
  ASSERT_TRUE(TileLayerRenderer::AttachToLayer(map, map->layers[0], go, &err)) << err;
  auto* r = go->GetComponent<TileLayerRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sortingLayerName, "Ground");
  Frame();
  EXPECT_TRUE(Near(At(0.5f, 2.5f), kRed));
  EXPECT_TRUE(Near(At(1.5f, 2.5f), kBlue));
  EXPECT_TRUE(Near(At(2.5f, 2.5f), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(3.5f, 2.5f), kBlue));
  EXPECT_TRUE(Near(At(3.5f, 0.5f), kRed));
  EXPECT_TRUE(Near(At(-0.5f, 0.5f), {0, 0, 0, 255}));
  r->color.a = 0;
  Frame();
  EXPECT_TRUE(Near(At(0.5f, 0.5f), {0, 0, 0, 255}));
}

TEST_F(TileLayerTest, LayerPropertiesPickTheSortingLayerOrSkipTheLayer) {
  struct Case {
    const char* what;
    tiled::Properties props;
    bool tiledVisible;
    const char* wantLayer;  // null: no renderer
  };
  const Case cases[] = {
      {"default", {}, true, "Ground"},
      {"sortingLayer property", {{"sortingLayer", "string", "Foreground", ""}}, true, "Foreground"},
      {"visible property false", {{"visible", "bool", false, ""}}, true, nullptr},
      {"hidden in Tiled", {}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->layers[0].properties = c.props;
    map->layers[0].visible = c.tiledVisible;
    GameObject* go = rt.CreateObject("Layer");
    std::string err;
    ASSERT_TRUE(TileLayerRenderer::AttachToLayer(map, map->layers[0], go, &err)) << err;
    auto* r = go->GetComponent<TileLayerRenderer>();
    if (!c.wantLayer) {
      EXPECT_EQ(r, nullptr);
    } else {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->sortingLayerName, c.wantLayer);
    }
  }
}

TEST_F(TileLayerTest, MissingTilesetImageIsAnErrorNotACrash) {
  map->tilesets[0].image = ::testing::TempDir() + "/no-such.png";
  GameObject* go = rt.CreateObject("Layer");
  std::string err;
  EXPECT_FALSE(TileLayerRenderer::AttachToLayer(map, map->layers[0], go, &err));
  EXPECT_NE(err.find("no-such.png"), std::string::npos) << err;
}

}  // namespace rendertest

namespace rendertest {

// A bigger map whose tiles scale by uneven factors, with noisy pixels, holes and every kind of
// flip, seen through a moving camera: the view texture must give the frame that drawing every
// tile gives, pixel for pixel.
class TileViewCacheTest : public RenderFixture {
 protected:
  static constexpr int kTile = 7;

  void SetUp() override {
    MakeScene(160, 90);
    dir = ::testing::TempDir() + "/tileviews";
    std::filesystem::create_directories(dir);
  }

  // The map's one layer on a floor object at the yard's corner, drawn in `tint`.
  TileLayerRenderer* PlaceLayer(const std::shared_ptr<tiled::Map>& map, Color tint, GameObject*& go) {
    go = rt.CreateObject("Floor");
    go->transform().SetPosition({-20, -12, 0});
    std::string err;
    if (!TileLayerRenderer::AttachToLayer(map, map->layers[0], go, &err)) {
      ADD_FAILURE() << err;
      return nullptr;
    }
    auto* layer = go->GetComponent<TileLayerRenderer>();
    layer->color = tint;
    return layer;
  }

  // Four tiles in a row; `partialAlpha` puts half-transparent pixels in, `animated` makes tile 0
  // step through tiles 1 and 2, `diagonal` flips some tiles about their diagonal. `opaqueTiles`
  // leaves the first two tiles without holes; `solid` fills every cell with one of them, unflipped.
  std::shared_ptr<tiled::Map> MakeMap(const std::string& name, bool partialAlpha, bool animated, bool diagonal = true,
                                      bool opaqueTiles = false, bool solid = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTile * 4, kTile, 32, SDL_PIXELFORMAT_RGBA32);
    rt.random.Seed(7);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        int roll = rt.random.Range(0, 10);
        Uint8 a = roll == 0 ? 0 : (partialAlpha && roll == 1 ? 128 : 255);
        if (opaqueTiles && x < 2 * kTile) a = 255;
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
            SDL_MapRGBA(s->format, static_cast<Uint8>(rt.random.Range(0, 256)), static_cast<Uint8>(rt.random.Range(0, 256)),
                        static_cast<Uint8>(rt.random.Range(0, 256)), a);
      }
    std::string image = dir + "/" + name + ".png";
    EXPECT_EQ(IMG_SavePNG(s, image.c_str()), 0);
    SDL_FreeSurface(s);
    auto m = std::make_shared<tiled::Map>();
    m->path = dir + "/" + name + ".tmj";
    m->width = 40;
    m->height = 24;
    m->tileWidth = m->tileHeight = kTile;
    tiled::Tileset ts;
    ts.firstGid = 1;
    ts.tileWidth = ts.tileHeight = kTile;
    ts.columns = 4;
    ts.tileCount = 4;
    ts.image = image;
    ts.imageWidth = kTile * 4;
    ts.imageHeight = kTile;
    if (animated) ts.tiles.push_back({0, "", {}, {{1, 100}, {2, 100}}});
    m->tilesets.push_back(ts);
    tiled::Layer layer;
    layer.name = "Floor";
    layer.width = m->width;
    layer.height = m->height;
    const uint32_t flips[] = {0, tiled::kFlipH, tiled::kFlipV, tiled::kFlipD, tiled::kFlipH | tiled::kFlipD};
    const uint32_t flat[] = {0, tiled::kFlipH, tiled::kFlipV, tiled::kFlipH | tiled::kFlipV, 0};
    const uint32_t* kinds = diagonal ? flips : flat;
    for (int i = 0; i < layer.width * layer.height; ++i)
      layer.data.push_back(solid ? 1 + i % 2 : i % 11 == 3 ? 0 : (1 + (i * 7) % 4) | kinds[(i / 3) % 5]);
    m->layers.push_back(layer);
    return m;
  }

  std::vector<Uint32> Pixels() {
    std::vector<Uint32> px(160 * 90);
    SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 160 * 4);
    return px;
  }

  std::string dir;
};

TEST_F(TileViewCacheTest, MovingCameraSeesTheSamePixelsAsDrawingEveryTile) {
  struct Case {
    const char* what;
    float orthographicSize;
    ViewportRect rect;
    bool partialAlpha, animated;
    bool cached;  // whether the view texture must have served some frames
    Color tint = Color::White();
    bool diagonal = true;
  };
  const Color faded{1, 1, 1, 0.5f}, tinted{0.8f, 0.5f, 0.3f, 0.7f};
  const Case cases[] = {
      {"whole pixels per tile, full frame", 4.5f, {0, 0, 1, 1}, false, false, true},
      {"uneven pixels per tile", 3.7f, {0, 0, 1, 1}, false, false, false},
      {"letterboxed above and below", 3.375f, {0, 0.125f, 1, 0.75f}, false, false, true},
      {"pillarboxed", 4.5f, {0.1f, 0, 0.8f, 1}, false, false, true},
      {"pillarboxed, uneven", 3.1f, {0.1f, 0, 0.8f, 1}, false, false, false},
      {"half-transparent pixels", 4.5f, {0, 0, 1, 1}, true, false, false},
      {"animated tile", 4.5f, {0, 0, 1, 1}, false, true, false},
      {"faded layer", 4.5f, {0, 0, 1, 1}, false, false, true, faded, false},
      {"tinted and faded, letterboxed", 3.375f, {0, 0.125f, 1, 0.75f}, false, false, true, tinted, false},
      {"tinted and faded, pillarboxed", 4.5f, {0.1f, 0, 0.8f, 1}, false, false, true, tinted, false},
      {"faded, uneven pixels per tile", 3.7f, {0, 0, 1, 1}, false, false, false, faded, false},
      {"faded, with diagonal flips", 4.5f, {0, 0, 1, 1}, false, false, false, faded, true},
      {"faded, half-transparent pixels", 4.5f, {0, 0, 1, 1}, true, false, false, faded, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = MakeMap("m" + std::to_string(n++), c.partialAlpha, c.animated, c.diagonal);
    GameObject* go = nullptr;
    TileLayerRenderer* layer = PlaceLayer(map, c.tint, go);
    ASSERT_NE(layer, nullptr);
    // A see-through layer shows what lies behind it: not black, so a wrong blend shows.
    camera->backgroundColor = c.tint.a < 1 ? Color{0.3f, 0.55f, 0.7f, 1} : Color::Black();
    camera->orthographicSize = c.orthographicSize;
    camera->rect = c.rect;
    // Sub-pixel steps, whole-tile steps and jumps past the texture's margin, then back.
    const Vec2 path[] = {{0, 0},      {0.01f, 0},  {0.37f, 0.2f}, {1, 1},      {1, 1},     {2.5f, -1.25f},
                         {2.5f, -1.3f}, {9, 5},     {9.05f, 5},    {-12, -6},   {-12, -6},  {0, 0}};
    int differing = 0;
    for (const Vec2& at : path) {
      camera->transform().SetPosition({at.x, at.y, -10});
      layer->cacheView = true;
      rt.Step(1.f / 60.f);
      std::vector<Uint32> cachedFrame = Pixels();
      layer->cacheView = false;
      rt.Step(0);
      differing += cachedFrame != Pixels();
    }
    EXPECT_EQ(differing, 0);
    if (c.cached) {
      EXPECT_GT(layer->viewCacheBuilds(), 0);
      EXPECT_LT(layer->viewCacheBuilds(), 6) << "the texture is made again where it could be moved";
    }
    rt.Destroy(go);
    rt.Step(0);
  }
}

// Tiles without a see-through pixel are copied without blending: every frame must match the one
// that blends every tile, through the view texture or tile by tile, at every scale and cut.
TEST_F(TileViewCacheTest, OpaqueTilesCopiedUnblendedGiveTheBlendedPixels) {
  struct Case {
    const char* what;
    float orthographicSize;
    ViewportRect rect;
    bool partialAlpha;
    Color tint = Color::White();
    bool copies = true;  // whether some tile must have gone the unblended way
    bool diagonal = true;
    bool solid = false;  // the view texture is then wholly opaque and shown without blending
  };
  const Case cases[] = {
      {"tiles scaled by whole pixels", 4.5f, {0, 0, 1, 1}, false},
      {"tiles scaled unevenly", 3.7f, {0, 0, 1, 1}, false},
      {"tiles at their own size", 90.f / 14, {0, 0, 1, 1}, false},
      {"letterboxed", 3.375f, {0, 0.125f, 1, 0.75f}, false},
      {"pillarboxed, uneven", 3.1f, {0.1f, 0, 0.8f, 1}, false},
      {"half-transparent pixels in other tiles", 4.5f, {0, 0, 1, 1}, true},
      {"tinted: every tile blends", 4.5f, {0, 0, 1, 1}, false, {0.8f, 0.5f, 0.3f, 1}, false},
      {"faded: every tile blends", 3.7f, {0, 0, 1, 1}, false, {1, 1, 1, 0.5f}, false},
      // The view texture of a faded layer holds its untinted tiles, which may be copied.
      {"faded through the view texture", 4.5f, {0, 0, 1, 1}, false, {1, 1, 1, 0.5f}, true, false},
      {"solid layer", 4.5f, {0, 0, 1, 1}, false, Color::White(), true, false, true},
      {"solid layer, letterboxed", 3.375f, {0, 0.125f, 1, 0.75f}, false, Color::White(), true, false, true},
      {"solid layer, faded", 4.5f, {0, 0, 1, 1}, false, {1, 1, 1, 0.5f}, true, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = MakeMap("o" + std::to_string(n++), c.partialAlpha, false, c.diagonal, true, c.solid);
    GameObject* go = nullptr;
    TileLayerRenderer* layer = PlaceLayer(map, c.tint, go);
    ASSERT_NE(layer, nullptr);
    // Holes show the background: not black, so a copied hole or a lost blend shows.
    camera->backgroundColor = Color{0.3f, 0.55f, 0.7f, 1};
    camera->orthographicSize = c.orthographicSize;
    camera->rect = c.rect;
    const Vec2 path[] = {{0, 0}, {0.37f, 0.2f}, {0.37f, 0.2f}, {2.5f, -1.3f}, {9.05f, 5}, {-12, -6}};
    int differing = 0;
    for (bool viaView : {false, true})
      for (const Vec2& at : path) {
        camera->transform().SetPosition({at.x, at.y, -10});
        layer->cacheView = viaView;
        layer->opaqueCopies = true;
        rt.Step(1.f / 60.f);
        std::vector<Uint32> copied = Pixels();
        layer->cacheView = false;
        layer->opaqueCopies = false;
        rt.Step(0);
        differing += copied != Pixels();
      }
    EXPECT_EQ(differing, 0);
    if (c.copies) EXPECT_GT(layer->opaqueTileCopies(), 0);
    else EXPECT_EQ(layer->opaqueTileCopies(), 0);
    rt.Destroy(go);
    rt.Step(0);
  }
}

}  // namespace rendertest
