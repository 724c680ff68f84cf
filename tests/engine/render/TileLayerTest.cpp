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
