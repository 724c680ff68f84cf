/*
 * Checks that the map loader turns Tiled JSON, with its tilesets and object templates, into the
 * expected structures, and that input it refuses gives a single error line naming the place. Every
 * test starts from the fixture Level01.tmj, so its layer order, object ids and gids are built into
 * the expected values. LoadMap reads a map from disk; ParseMap takes JSON already in memory plus a
 * path, so a test can break one member without writing a file. Tests that need files to change
 * write them into a TempDir.
 */
#include "engine/content/TiledMap.h"
#include "BuildPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace engine::tiled;

namespace {

// Expected paths are made by appending to this string and compared as text, so it has to be
// spelled the way the loader spells its results.
const std::string kMaps = std::string(GAME_TEST_FIXTURES) + "/maps";

// A file that cannot be opened gives json::parse nothing to read; it throws and the test fails
// there instead of going on with an empty value.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// A fresh folder per test, removed afterwards.
struct TempDir {
  fs::path root;
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name comes from the running test, so tests with different names do not share files. It
    // also means a TempDir must be created inside a test body, because there is no current test
    // info elsewhere.
    root = fs::temp_directory_path() / ("tiledmap_" + std::string(info->name()));
    // Clears what an interrupted earlier run may have left behind.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(root, ec);
  }
  // Creates missing parent folders and replaces an existing file. The temporary stream is closed
  // at the end of its statement, so the text is on disk before the path is returned and a load may
  // follow at once.
  std::string Write(const std::string& rel, const std::string& text) const {
    const fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }
};

// Looks only through the given list, not into group layers, and returns the first match or null.
// The pointer leads into the map's own vector, so it is good only while that map lives.
const Layer* FindLayer(const std::vector<Layer>& layers, const std::string& name) {
  for (const Layer& l : layers) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// Finds an object by its Tiled id, which need not match its index. Most useful for objects known
// to be in the fixture: an id that is absent gives null.
const MapObject* FindObject(const Layer& layer, int id) {
  for (const MapObject& o : layer.objects) {
    if (o.id == id) return &o;
  }
  return nullptr;
}

}  // namespace

TEST(TiledMap, LoadsMapAsTiledWritesIt) {
  LoadError error;
  const auto map = LoadMap(kMaps + "/Level01.tmj", &error);
  ASSERT_TRUE(map) << error.message;

  // The loader reports the path in normal form, so the expected one is normalised the same way.
  EXPECT_EQ(map->path, fs::path(kMaps + "/Level01.tmj").lexically_normal().string());
  EXPECT_EQ(map->width, 4);
  EXPECT_EQ(map->height, 3);
  EXPECT_EQ(map->tileWidth, 16);
  EXPECT_EQ(map->tileHeight, 16);
  EXPECT_EQ(map->orientation, "orthogonal");
  EXPECT_EQ(map->renderOrder, "right-down");
  EXPECT_EQ(map->backgroundColor, "#203040");
  ASSERT_EQ(map->properties.size(), 2u);
  EXPECT_EQ(map->properties[0].name, "music");
  // The value is kept as JSON, so the comparison checks the kind too: a 0 or the text "false"
  // would not equal false.
  EXPECT_EQ(map->properties[1].value, false);

  // Embedded tileset first (firstgid 1), then the external one.
  ASSERT_EQ(map->tilesets.size(), 2u);
  const Tileset& items = map->tilesets[0];
  EXPECT_EQ(items.name, "items");
  EXPECT_EQ(items.firstGid, 1);
  // An embedded tileset has no file of its own, which an empty source marks; its image is
  // therefore relative to the map.
  EXPECT_TRUE(items.source.empty());
  EXPECT_EQ(items.image, kMaps + "/images/items.png");
  // FindTile takes ids local to the tileset, counted from 0, so tile 3 here is gid 4 in the map. A
  // tile without an entry gives null, which the check on tile 0 covers.
  ASSERT_NE(items.FindTile(3), nullptr);
  EXPECT_EQ(items.FindTile(3)->type, "Coin");
  EXPECT_EQ(items.FindTile(0), nullptr);

  const Tileset& terrain = map->tilesets[1];
  EXPECT_EQ(terrain.name, "terrain");
  EXPECT_EQ(terrain.firstGid, 5);
  EXPECT_EQ(terrain.source, kMaps + "/tilesets/terrain.tsj");
  EXPECT_EQ(terrain.image, kMaps + "/images/terrain.png");  // relative to the .tsj, not the map
  EXPECT_EQ(terrain.columns, 4);
  EXPECT_EQ(terrain.tileCount, 16);
  EXPECT_EQ(terrain.imageWidth, 64);
  ASSERT_NE(FindProperty(terrain.properties, "biome"), nullptr);
  // Tile 5 has only a probability, so it is left out.
  ASSERT_EQ(terrain.tiles.size(), 4u);
  EXPECT_EQ(terrain.FindTile(5), nullptr);
  EXPECT_EQ(terrain.FindTile(0)->type, "Wall");
  EXPECT_EQ(FindProperty(terrain.FindTile(0)->properties, "solid")->value, true);
  EXPECT_EQ(terrain.FindTile(1)->type, "Hole");  // written as "class"
  ASSERT_EQ(terrain.FindTile(2)->animation.size(), 2u);
  // Animation frames name tiles by local id too, not by gid.
  EXPECT_EQ(terrain.FindTile(2)->animation[1].tileId, 3);
  EXPECT_EQ(terrain.FindTile(2)->animation[1].durationMs, 80);
  EXPECT_DOUBLE_EQ(FindProperty(terrain.FindTile(7)->properties, "friction")->value.get<double>(), 0.25);

  ASSERT_EQ(map->layers.size(), 4u);
  const Layer& ground = map->layers[0];
  EXPECT_EQ(ground.kind, Layer::Kind::Tile);
  EXPECT_EQ(ground.id, 1);
  EXPECT_EQ(ground.width, 4);
  ASSERT_EQ(ground.data.size(), 12u);
  // Cells keep the gid as stored, flip bit included, and Resolve takes it apart: without the top
  // bit it is 10, and 10 minus terrain's first gid 5 is local tile 5.
  EXPECT_EQ(ground.data[5], 0x80000000u | 10u);
  const TileRef flipped = map->Resolve(ground.data[5]);
  // Comparing addresses checks that the result points into this map's own tileset list and not at
  // a copy.
  EXPECT_EQ(flipped.tileset, &terrain);
  EXPECT_EQ(flipped.localId, 5);
  EXPECT_TRUE(flipped.flipH);
  EXPECT_EQ(map->Resolve(ground.data[8]).tileset, &items);

  const Layer& group = map->layers[1];
  EXPECT_EQ(group.kind, Layer::Kind::Group);
  EXPECT_EQ(FindProperty(group.properties, "zone")->value, 2);
  ASSERT_EQ(group.layers.size(), 2u);
  const Layer& walls = group.layers[0];
  EXPECT_EQ(walls.name, "Walls");
  EXPECT_EQ(walls.className, "Collision");
  EXPECT_DOUBLE_EQ(walls.opacity, 0.5);
  EXPECT_DOUBLE_EQ(walls.offsetX, 2);
  EXPECT_DOUBLE_EQ(walls.offsetY, -4);
  // Twelve cells, row by row. Byte order matters: gid 20 is stored as 14 00 00 00 in hex, and read
  // the other way round it would become 0x14000000. The high bits on 17 and 18 are flip flags and
  // must come through the decoding unchanged.
  const std::vector<uint32_t> wallData = {0, 0, 0, 0, 0x40000000u | 17u, 0, 0, 20, 0xA0000000u | 18u, 0, 0, 0};
  EXPECT_EQ(walls.data, wallData);  // base64, little-endian
  EXPECT_EQ(group.layers[1].kind, Layer::Kind::Object);
  ASSERT_EQ(group.layers[1].objects.size(), 1u);
  EXPECT_EQ(group.layers[1].objects[0].type, "Enemy");

  const Layer& objects = map->layers[2];
  EXPECT_EQ(objects.kind, Layer::Kind::Object);
  ASSERT_EQ(objects.objects.size(), 8u);

  const MapObject& spawn = *FindObject(objects, 1);
  EXPECT_TRUE(spawn.point);
  EXPECT_DOUBLE_EQ(spawn.x, 24.5);
  EXPECT_EQ(spawn.type, "Spawn");
  // Gid 0 means the object shows no tile.
  EXPECT_EQ(spawn.gid, 0);

  const MapObject& door = *FindObject(objects, 2);
  EXPECT_EQ(door.type, "Door");  // written as "class"
  EXPECT_FALSE(door.point);
  EXPECT_DOUBLE_EQ(door.width, 16);
  EXPECT_DOUBLE_EQ(door.height, 32);
  ASSERT_EQ(door.properties.size(), 8u);
  // Properties are checked by index here because the list must keep the order of the file;
  // FindProperty, which goes by name, would not notice a change of order.
  const std::vector<std::string> order = {"open", "hits", "speed", "tint", "sound", "target", "loot", "facing"};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(door.properties[i].name, order[i]);
  EXPECT_EQ(FindProperty(door.properties, "open")->type, "bool");
  EXPECT_EQ(FindProperty(door.properties, "hits")->value, 3);
  EXPECT_DOUBLE_EQ(FindProperty(door.properties, "speed")->value.get<double>(), 1.5);
  EXPECT_EQ(FindProperty(door.properties, "tint")->value, "#80ff0000");
  EXPECT_EQ(FindProperty(door.properties, "sound")->type, "file");
  EXPECT_EQ(FindProperty(door.properties, "target")->value, 3);
  const Property& loot = *FindProperty(door.properties, "loot");
  // A class property keeps its members as a nested JSON object, and propertyType carries the name
  // of the custom type. The type stays "class", so code that reads one has to look at both.
  EXPECT_EQ(loot.type, "class");
  EXPECT_EQ(loot.propertyType, "Loot");
  EXPECT_EQ(loot.value["coins"], 5);
  EXPECT_EQ(FindProperty(door.properties, "facing")->propertyType, "Direction");
  EXPECT_EQ(FindProperty(door.properties, "missing"), nullptr);

  const MapObject& lake = *FindObject(objects, 3);
  ASSERT_EQ(lake.polygon.size(), 3u);
  EXPECT_DOUBLE_EQ(lake.polygon[2].first, 8);
  EXPECT_DOUBLE_EQ(lake.polygon[2].second, 12.5);
  EXPECT_TRUE(lake.type.empty());

  const MapObject& path = *FindObject(objects, 4);
  ASSERT_EQ(path.polyline.size(), 2u);
  EXPECT_DOUBLE_EQ(path.polyline[1].second, -4);
  EXPECT_FALSE(path.visible);

  EXPECT_TRUE(FindObject(objects, 5)->ellipse);

  const MapObject& crate = *FindObject(objects, 6);
  // The object holds its gid twice: gid without flip bits for looking at, rawGid with them for
  // Resolve. Passing gid to Resolve would lose the flip. Here 6 - 5 gives local tile 1.
  EXPECT_EQ(crate.gid, 6);
  EXPECT_EQ(crate.rawGid, 0x80000006u);
  EXPECT_DOUBLE_EQ(crate.rotation, 90);
  const TileRef crateTile = map->Resolve(crate.rawGid);
  EXPECT_EQ(crateTile.tileset, &terrain);
  EXPECT_EQ(crateTile.localId, 1);
  EXPECT_TRUE(crateTile.flipH);

  const Layer& sky = map->layers[3];
  EXPECT_EQ(sky.kind, Layer::Kind::Image);
  EXPECT_FALSE(sky.visible);
  EXPECT_EQ(sky.image, kMaps + "/images/sky.png");
}

TEST(TiledMap, MergesObjectTemplates) {
  LoadError error;
  const auto map = LoadMap(kMaps + "/Level01.tmj", &error);
  ASSERT_TRUE(map) << error.message;
  const Layer& objects = *FindLayer(map->layers, "Objects");

  // The instance keeps its own id, position and overridden property; the rest comes from Door.tx.
  const MapObject& door = *FindObject(objects, 7);
  EXPECT_EQ(door.templateFile, kMaps + "/templates/Door.tx");
  EXPECT_EQ(door.name, "Door");
  EXPECT_EQ(door.type, "Door");
  EXPECT_DOUBLE_EQ(door.x, 0);
  EXPECT_DOUBLE_EQ(door.y, 16);
  EXPECT_DOUBLE_EQ(door.height, 32);
  // Merging goes by property name: the instance's "open" takes the place of the template's, so
  // there are two entries and not three.
  ASSERT_EQ(door.properties.size(), 2u);
  EXPECT_EQ(FindProperty(door.properties, "open")->value, true);
  EXPECT_EQ(FindProperty(door.properties, "key")->value, "red");

  // Chest.tx names terrain tile gid 3 at its own firstgid 1; in this map terrain starts at 5.
  const MapObject& chest = *FindObject(objects, 8);
  // The template's gid 3 is local tile 3 - 1 = 2, which in this map is 5 + 2 = 7. The flip bit has
  // to survive that shift, as the last check shows.
  EXPECT_EQ(chest.gid, 7);
  const TileRef tile = map->Resolve(chest.rawGid);
  EXPECT_EQ(tile.tileset, &map->tilesets[1]);
  EXPECT_EQ(tile.localId, 2);
  EXPECT_TRUE(tile.flipH);
}

TEST(TiledMap, ResolvesGidsAndFlipBits) {
  LoadError error;
  const auto map = LoadMap(kMaps + "/Level01.tmj", &error);
  ASSERT_TRUE(map) << error.message;
  const Tileset* items = &map->tilesets[0];
  const Tileset* terrain = &map->tilesets[1];
  struct Case {
    uint32_t gid;
    const Tileset* tileset;
    int localId;
    bool h, v, d;
  };
  // The first tileset covers gids 1 to 4 and terrain, with 16 tiles, covers 5 to 20, so 4, 5, 20
  // and 21 test both sides of each border. Each flip bit is tried alone and then all three
  // together. The hex rotation bit must be cleared before the lookup, although it sets none of the
  // three flips: left in, gid 2 would lie far past the last tileset.
  const Case cases[] = {
      {0, nullptr, 0, false, false, false},
      {kFlipH, nullptr, 0, true, false, false},  // a flipped empty cell is still empty
      {1, items, 0, false, false, false},
      {4, items, 3, false, false, false},
      {5, terrain, 0, false, false, false},
      {20, terrain, 15, false, false, false},
      {21, nullptr, 0, false, false, false},  // past the last tileset
      {kFlipH | 6, terrain, 1, true, false, false},
      {kFlipV | 6, terrain, 1, false, true, false},
      {kFlipD | 6, terrain, 1, false, false, true},
      {kFlipH | kFlipV | kFlipD | 2, items, 1, true, true, true},
      {kRotateHex | 2, items, 1, false, false, false},
  };
  for (const Case& c : cases) {
    const TileRef r = map->Resolve(c.gid);
    EXPECT_EQ(r.tileset, c.tileset) << std::hex << c.gid;
    EXPECT_EQ(r.localId, c.localId) << std::hex << c.gid;
    EXPECT_EQ(r.flipH, c.h) << std::hex << c.gid;
    EXPECT_EQ(r.flipV, c.v) << std::hex << c.gid;
    EXPECT_EQ(r.flipD, c.d) << std::hex << c.gid;
  }
}

TEST(TiledMap, AcceptsVariantsTiledWrites) {
  const json base = ReadJson(kMaps + "/Level01.tmj");
  // ParseMap looks for tilesets and templates relative to this path, so it has to lie in the
  // fixture folder for the external ones to be found.
  const std::string path = kMaps + "/Variant.tmj";
  LoadError error;

  // CSV string data, a tileset list out of order, "type" and "class" both written and equal,
  // and a color without alpha.
  json j = base;
  j["layers"][0]["encoding"] = "csv";
  // 2147483658 is 0x80000000 + 10, a flipped gid 10. It does not fit a signed 32-bit integer, so
  // the numbers must be read as unsigned. The line breaks after the commas must be skipped as
  // well.
  j["layers"][0]["data"] = "5,6,7,8,\n9,2147483658,11,0,\n1,13,14,15";
  // The loader has to put the tilesets back in order of first gid, so "items" is expected at index
  // 0 again below.
  std::swap(j["tilesets"][0], j["tilesets"][1]);
  j["layers"][2]["objects"][1]["type"] = "Door";
  // Six digits carry no alpha; the loader adds ff for fully opaque in front, giving "#ffff0000".
  j["layers"][2]["objects"][1]["properties"][3]["value"] = "#ff0000";
  j["layers"][2]["objects"][1]["properties"][0].erase("type");  // defaults to string
  // The old value was a bool, which would not match the string type that now applies.
  j["layers"][2]["objects"][1]["properties"][0]["value"] = "yes";
  const auto map = ParseMap(j, path, &error);
  ASSERT_TRUE(map) << error.message;
  EXPECT_EQ(map->layers[0].data, (std::vector<uint32_t>{5, 6, 7, 8, 9, 0x8000000Au, 11, 0, 1, 13, 14, 15}));
  EXPECT_EQ(map->tilesets[0].name, "items");
  const MapObject& door = map->layers[2].objects[1];
  EXPECT_EQ(door.type, "Door");
  EXPECT_EQ(FindProperty(door.properties, "tint")->value, "#ffff0000");
  EXPECT_EQ(FindProperty(door.properties, "open")->type, "string");

  // An empty map: no tilesets, no layers.
  const json empty = {{"type", "map"},       {"orientation", "orthogonal"}, {"width", 1},       {"height", 1},
                      {"tilewidth", 8},      {"tileheight", 8},             {"infinite", false}, {"layers", json::array()},
                      {"tilesets", json::array()}};
  EXPECT_TRUE(ParseMap(empty, path, &error)) << error.message;
}

TEST(TiledMap, RejectsBrokenMapsWithClearErrors) {
  const json base = ReadJson(kMaps + "/Level01.tmj");
  const std::string path = kMaps + "/Broken.tmj";
  // Each case damages one thing in the good map and gives a piece of text that must appear in the
  // error. Where the piece starts with "Broken.tmj: " it also shows that the error names the map
  // file.
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    std::string fragment;
  };
  // These helpers return references into the case's own copy. Without the explicit json& a lambda
  // would return a separate value, and the edit would be lost.
  auto ground = [](json& j) -> json& { return j["layers"][0]; };
  auto walls = [](json& j) -> json& { return j["layers"][1]["layers"][0]; };
  // The index is the place in the array, not the object's id: index 1 is object 2, the name the
  // messages use.
  auto object = [](json& j, int index) -> json& { return j["layers"][2]["objects"][index]; };
  // Some numbers are worked out from the fixture. 4096 passes the limit for one side, so 4096 x
  // 4096 reaches the check on the total. The map is 4 wide, so data[3] is tile (3, 0) and data[4]
  // is tile (0, 1). "AAAAAAA=" decodes to 5 bytes, one more than a gid. Giving "items" 6 tiles
  // makes it cover gids 1 to 6, into terrain, which starts at 5. The flipped gid is reported as
  // 99, without its flip bit.
  const std::vector<Case> cases = {
      {"root not an object", [](json& j) { j = json::array(); }, "Broken.tmj: expected a JSON object, got array"},
      {"wrong type", [](json& j) { j["type"] = "tileset"; }, "Broken.tmj: member 'type': expected \"map\""},
      {"width as string", [](json& j) { j["width"] = "4"; }, "Broken.tmj: member 'width': expected integer, got string"},
      {"missing height", [](json& j) { j.erase("height"); }, "Broken.tmj: missing member 'height'"},
      {"zero tile width", [](json& j) { j["tilewidth"] = 0; }, "Broken.tmj: member 'tilewidth': 0 is out of range"},
      {"two billion tiles a side", [](json& j) { j["width"] = j["height"] = 2000000000; },
       "Broken.tmj: member 'width': 2000000000 is out of range [1, 4096]"},
      {"too many tiles", [](json& j) { j["width"] = j["height"] = 4096; },
       "Broken.tmj: members 'width' and 'height': 4096 x 4096 tiles is more than"},
      {"huge tiles", [](json& j) { j["tileheight"] = 1 << 30; }, "Broken.tmj: member 'tileheight': 1073741824 is out of range"},
      {"layer two billion wide", [&](json& j) { ground(j)["width"] = 2000000000; },
       "layer 'Ground': member 'width': 2000000000 is out of range"},
      {"deeply nested property value", [](json& j) {
         // The nesting sits in a value that is already parsed, so the loader must limit the depth
         // of the JSON it is handed, not only of text it reads from files.
         j["properties"][0] = {{"name", "deep"}, {"type", "class"},
                               {"value", json::parse("{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}")}};
       }, "Broken.tmj: nests deeper than 64 levels"},
      {"isometric", [](json& j) { j["orientation"] = "isometric"; },
       "Broken.tmj: member 'orientation': 'isometric' maps are not supported"},
      {"infinite", [](json& j) { j["infinite"] = true; }, "Broken.tmj: member 'infinite': infinite maps are not supported"},
      {"bad background", [](json& j) { j["backgroundcolor"] = "blue"; },
       "Broken.tmj: member 'backgroundcolor': expected a color '#RRGGBB' or '#AARRGGBB', got 'blue'"},
      {"bad render order", [](json& j) { j["renderorder"] = "up"; }, "member 'renderorder': unknown render order 'up'"},
      {"opacity above one", [&](json& j) { ground(j)["opacity"] = 2; },
       "layer 'Ground': member 'opacity': 2 is outside [0, 1]"},
      {"layers not an array", [](json& j) { j["layers"] = json::object(); },
       "Broken.tmj: member 'layers': expected array, got object"},
      {"map property bad", [](json& j) { j["properties"][1]["value"] = 1; },
       "Broken.tmj: property 'dark': expected bool, got integer"},
      {"zlib layer", [&](json& j) { walls(j)["compression"] = "zlib"; },
       "Broken.tmj: layer 'Structures/Walls': member 'compression': compressed layer data ('zlib') is not supported"},
      {"chunks", [&](json& j) { ground(j)["chunks"] = json::array(); },
       "Broken.tmj: layer 'Ground': member 'chunks': infinite maps are not supported"},
      {"short data", [&](json& j) { ground(j)["data"].erase(11); },
       "Broken.tmj: layer 'Ground': member 'data': 11 tiles, expected 12 (width 4 x height 3)"},
      {"data of strings", [&](json& j) { ground(j)["data"][2] = "7"; },
       "layer 'Ground': member 'data': expected integer, got string"},
      {"gid past every tileset", [&](json& j) { ground(j)["data"][3] = 21; },
       "Broken.tmj: layer 'Ground': tile (3, 0): gid 21 belongs to no tileset"},
      {"flipped gid past every tileset", [&](json& j) { ground(j)["data"][4] = 0x80000000u | 99u; },
       "layer 'Ground': tile (0, 1): gid 99 belongs to no tileset"},
      {"unknown encoding", [&](json& j) { walls(j)["encoding"] = "hex"; },
       "layer 'Structures/Walls': member 'encoding': unknown encoding 'hex'"},
      {"bad base64", [&](json& j) { walls(j)["data"] = "AAAA*AAA"; },
       "layer 'Structures/Walls': member 'data': invalid base64"},
      {"base64 not whole gids", [&](json& j) { walls(j)["data"] = "AAAAAAA="; },
       "layer 'Structures/Walls': member 'data': 5 bytes is not a whole number of 32-bit gids"},
      {"bad csv", [&](json& j) { ground(j)["encoding"] = "csv"; ground(j)["data"] = "1,2,x"; },
       "layer 'Ground': member 'data': bad CSV gid 'x'"},
      {"unknown layer type", [&](json& j) { ground(j)["type"] = "terrain"; },
       "layer 'Ground': member 'type': unknown layer type 'terrain'"},
      {"nameless layer in group", [&](json& j) { walls(j).erase("name"); },
       "Broken.tmj: layer 'Structures' #0: missing member 'name'"},
      {"object layer without objects", [](json& j) { j["layers"][2].erase("objects"); },
       "layer 'Objects': missing member 'objects'"},
      {"object bool property as string", [&](json& j) { object(j, 1)["properties"][0]["value"] = "yes"; },
       "Broken.tmj: layer 'Objects' object 2 ('BossDoor'): property 'open': expected bool, got string"},
      {"int property as float", [&](json& j) { object(j, 1)["properties"][1]["value"] = 2.5; },
       "object 2 ('BossDoor'): property 'hits': expected integer, got number"},
      {"bad color", [&](json& j) { object(j, 1)["properties"][3]["value"] = "red"; },
       "object 2 ('BossDoor'): property 'tint': expected a color '#AARRGGBB', got 'red'"},
      {"class property not an object", [&](json& j) { object(j, 1)["properties"][6]["value"] = 5; },
       "object 2 ('BossDoor'): property 'loot': expected object, got integer"},
      {"unknown property type", [&](json& j) { object(j, 1)["properties"][2]["type"] = "vector"; },
       "object 2 ('BossDoor'): property 'speed': unknown property type 'vector'"},
      {"property without value", [&](json& j) { object(j, 1)["properties"][2].erase("value"); },
       "object 2 ('BossDoor'): property 'speed': missing member 'value'"},
      {"object without x", [&](json& j) { object(j, 0).erase("x"); },
       "Broken.tmj: layer 'Objects' object 1 ('PlayerSpawn'): missing member 'x'"},
      {"object without id", [&](json& j) { object(j, 0).erase("id"); }, "layer 'Objects' object ? ('PlayerSpawn'): missing member 'id'"},
      {"object visible as int", [&](json& j) { object(j, 0)["visible"] = 1; },
       "object 1 ('PlayerSpawn'): member 'visible': expected bool, got integer"},
      {"type and class disagree", [&](json& j) { object(j, 1)["type"] = "Gate"; },
       "object 2 ('BossDoor'): members 'type' ('Gate') and 'class' ('Door') disagree"},
      {"polygon point without y", [&](json& j) { object(j, 2)["polygon"][1].erase("y"); },
       "object 3 ('Lake') polygon point 1: missing member 'y'"},
      {"tile object of no tileset", [&](json& j) { object(j, 5)["gid"] = 99; },
       "object 6 ('Crate'): member 'gid': gid 99 belongs to no tileset"},
      {"template missing", [&](json& j) { object(j, 6)["template"] = "templates/Nope.tx"; },
       "Broken.tmj: layer 'Objects' object 7: member 'template': cannot read '" + kMaps + "/templates/Nope.tx'"},
      {"template instance property bad", [&](json& j) { object(j, 6)["properties"][0]["value"] = 0; },
       "object 7 ('Door') (template 'Door.tx'): property 'open': expected bool, got integer"},
      {"firstgid zero", [](json& j) { j["tilesets"][0]["firstgid"] = 0; },
       "Broken.tmj: tileset 0: member 'firstgid': 0 is out of range"},
      {"overlapping tilesets", [](json& j) { j["tilesets"][0]["tilecount"] = 6; },
       "tileset 'terrain' (firstgid 5) overlaps tileset 'items' (firstgid 1, 6 tiles)"},
      {"collection of images", [](json& j) { j["tilesets"][0].erase("image"); },
       "Broken.tmj: tileset 'items': collection-of-images tilesets are not supported"},
      {"tile id out of range", [](json& j) { j["tilesets"][0]["tiles"][0]["id"] = 4; },
       "tileset 'items' tile entry 0: member 'id': 4 is out of range [0, 3]"},
      {"tile property bad", [](json& j) { j["tilesets"][0]["tiles"][0]["properties"][0]["value"] = "y"; },
       "tileset 'items' tile 3: property 'pickup': expected bool, got string"},
      {"xml tileset", [](json& j) { j["tilesets"][1]["source"] = "tilesets/terrain.tsx"; },
       "Broken.tmj: tileset 'tilesets/terrain.tsx': external XML tilesets (.tsx) are not supported"},
      {"missing tileset file", [](json& j) { j["tilesets"][1]["source"] = "tilesets/nope.tsj"; },
       "Broken.tmj: tileset 'tilesets/nope.tsj': cannot read '" + kMaps + "/tilesets/nope.tsj'"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so damage does not add up and hide which member caused the
    // error.
    json j = base;
    c.breakIt(j);
    LoadError error;
    const auto map = ParseMap(j, path, &error);
    EXPECT_FALSE(map) << c.what;
    // The message is searched for the fragment, not compared whole, so a fragment may leave out
    // the start or the end, such as the exact tile limit.
    EXPECT_NE(error.message.find(c.fragment), std::string::npos)
        << c.what << "\n  got:    " << error.message << "\n  wanted: " << c.fragment;
    EXPECT_EQ(error.message.find('\n'), std::string::npos) << c.what;
  }
}

TEST(TiledMap, ReportsFileProblemsByFileName) {
  const TempDir dir;
  const std::string level = dir.root / "scenes/Level02.tmj";
  const json base = ReadJson(kMaps + "/Level01.tmj");
  // Writes the map again with another external tileset. It reuses one file name, so each load of
  // that level must also notice that the content has changed since the last one.
  auto mapWith = [&](const std::string& tilesetSource) {
    json j = base;
    j["layers"].erase(2);  // the objects need templates next to the map
    j["tilesets"][1]["source"] = tilesetSource;
    dir.Write("scenes/Level02.tmj", j.dump(1));
  };
  LoadError error;

  EXPECT_FALSE(LoadMap((dir.root / "scenes/Missing.tmj").string(), &error));
  EXPECT_EQ(error.message.rfind("Missing.tmj: cannot read '", 0), 0u) << error.message;
  EXPECT_NE(error.message.find("No such file"), std::string::npos) << error.message;

  // A folder can exist and still not be readable as a file, so it needs its own message.
  EXPECT_FALSE(LoadMap(dir.root.string(), &error));
  EXPECT_NE(error.message.find("is a directory"), std::string::npos) << error.message;

  fs::create_directories(dir.root / "scenes");
  // Opening a pipe for reading normally waits until someone opens it for writing. The loader must
  // look at the kind of file first; if it did not, this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((dir.root / "scenes/Pipe.tmj").c_str(), 0600), 0);
  EXPECT_FALSE(LoadMap((dir.root / "scenes/Pipe.tmj").string(), &error));
  EXPECT_EQ(error.message, "Pipe.tmj: cannot read '" + (dir.root / "scenes/Pipe.tmj").string() + "': not a regular file");

  // A million levels in the text itself: the depth limit has to act during parsing, which is why
  // the message begins with "invalid JSON", unlike the one for a value already in memory.
  dir.Write("scenes/Level02.tmj", "{\"properties\": [{\"name\": \"p\", \"type\": \"class\", \"value\": {\"v\": " +
                                      std::string(1000000, '[') + std::string(1000000, ']') + "}}]}");
  EXPECT_FALSE(LoadMap(level, &error));
  EXPECT_EQ(error.message, "Level02.tmj: invalid JSON: nests deeper than 64 levels");

  // The colon after "height" is missing on the third line. Only the start of the message and the
  // position are checked, as the words between are left open.
  dir.Write("scenes/Level02.tmj", "{\n  \"width\": 4,\n  \"height\" 3\n}\n");
  EXPECT_FALSE(LoadMap(level, &error));
  EXPECT_EQ(error.message.rfind("Level02.tmj: invalid JSON", 0), 0u) << error.message;
  EXPECT_NE(error.message.find("line 3, column"), std::string::npos) << error.message;

  // A tileset outside the map's folder is fine, and its image is relative to the tileset.
  const std::string terrain = ReadJson(kMaps + "/tilesets/terrain.tsj").dump(1);
  dir.Write("tiles/terrain.tsj", terrain);
  // The source is relative to the map in scenes/, so it leads up and into tiles/. The image then
  // goes from tiles/ to images/. No picture is written to the temporary folder: loading works out
  // the path without needing the file.
  mapWith("../tiles/terrain.tsj");
  const auto map = LoadMap(level, &error);
  ASSERT_TRUE(map) << error.message;
  EXPECT_EQ(map->tilesets[1].source, (dir.root / "tiles/terrain.tsj").string());
  EXPECT_EQ(map->tilesets[1].image, (dir.root / "images/terrain.png").string());

  // Errors inside an external tileset name the tileset file.
  json badTile = json::parse(terrain);
  badTile["tiles"][0]["properties"][0]["value"] = "no";
  dir.Write("tiles/bad.tsj", badTile.dump(1));
  mapWith("../tiles/bad.tsj");
  EXPECT_FALSE(LoadMap(level, &error));
  // The whole message is compared: it must begin with the tileset's file name, not with that of
  // the map which refers to it.
  EXPECT_EQ(error.message, "bad.tsj: tile 0: property 'solid': expected bool, got string");

  // The .json ending is taken as a JSON tileset as well, so the error is about the content and not
  // the file type.
  dir.Write("tiles/torn.json", "{\"name\": \"torn\",");
  mapWith("../tiles/torn.json");
  EXPECT_FALSE(LoadMap(level, &error));
  EXPECT_EQ(error.message.rfind("torn.json: invalid JSON", 0), 0u) << error.message;

  // A template whose tileset the map does not use.
  json j = base;
  // Replaces the fixture's objects with a single one, so the only template needed is the one
  // written below.
  j["layers"][2]["objects"] = json::array({{{"id", 1}, {"template", "Lamp.tx"}, {"x", 0}, {"y", 0}}});
  j["tilesets"][1]["source"] = "../tiles/terrain.tsj";
  dir.Write("scenes/Level02.tmj", j.dump(1));
  // The tileset path in a template is relative to the template's folder, here scenes/. No
  // other.tsj is written, yet the error expected is that the map does not use it, not that it
  // cannot be read.
  dir.Write("scenes/Lamp.tx", R"({"type":"template","tileset":{"firstgid":1,"source":"other.tsj"},
                                   "object":{"gid":1,"name":"Lamp","width":16,"height":16}})");
  EXPECT_FALSE(LoadMap(level, &error));
  EXPECT_NE(error.message.find("Lamp.tx: tileset: '" + (dir.root / "scenes/other.tsj").string() +
                               "' is not one of the map's tilesets"),
            std::string::npos)
      << error.message;

  // A null error pointer is allowed.
  EXPECT_FALSE(LoadMap((dir.root / "scenes/Missing.tmj").string(), nullptr));
}

// Every member of the realistic map, replaced by each wrong kind of value, must give either a
// loaded map or one clean error line: never a crash, never a raw library exception.
TEST(TiledMap, SurvivesAnyMemberReplaced) {
  const json base = ReadJson(kMaps + "/Level01.tmj");
  const std::string path = kMaps + "/Broken.tmj";
  // Flattening gives one entry for each leaf, keyed by its JSON pointer, and walking up the
  // parents from there adds the containers. The walk stops before the empty pointer, so the root
  // itself is not replaced.
  const json flat = base.flatten();
  std::vector<std::string> pointers;
  for (auto it = flat.begin(); it != flat.end(); ++it) {
    // Every leaf and every container on the way to it.
    for (json::json_pointer p(it.key()); !p.empty(); p = p.parent_pointer()) pointers.push_back(p.to_string());
  }
  // A container is reached once from each leaf below it. Sorting first brings the repeats
  // together, which std::unique needs to remove them all.
  std::sort(pointers.begin(), pointers.end());
  pointers.erase(std::unique(pointers.begin(), pointers.end()), pointers.end());
  // One value of each JSON kind except bool. The fractional number also lies above 2 to the power
  // 32, so it is neither whole nor within 32 bits.
  const json wrong[] = {nullptr, "x", -1, 4294967296.5, json::array({1}), json::object()};
  int failures = 0;
  for (const std::string& pointer : pointers) {
    for (const json& value : wrong) {
      json j = base;
      // The pointer comes from the same map, so this replaces a member that exists and does not
      // add one.
      j[json::json_pointer(pointer)] = value;
      LoadError error;
      const auto map = ParseMap(j, path, &error);
      // Some replacements are harmless, such as "x" for a name, so a loaded map is accepted too.
      if (map) continue;
      ++failures;
      EXPECT_EQ(error.message.rfind("Broken.tmj: ", 0), 0u) << pointer << " = " << value.dump() << ": " << error.message;
      EXPECT_EQ(error.message.find("json.exception"), std::string::npos) << pointer << ": " << error.message;
      EXPECT_EQ(error.message.find('\n'), std::string::npos) << pointer << ": " << error.message;
    }
  }
  // If nothing had failed, the message checks above would not have run at all.
  EXPECT_GT(failures, 0);
}

// Maps and tilesets parsed once are kept for the next load; whatever changed on disk in between
// (the map, a tileset, a template, even at the same size within the same clock tick) is read again.
TEST(TiledMap, LoadsAgainWhatChangedOnDisk) {
  const TempDir dir;
  json base = ReadJson(kMaps + "/Level01.tmj");
  // The map refers to its tileset and templates by relative path, so the same folders are set up
  // beside it in scenes/.
  const std::string level = dir.Write("scenes/Level02.tmj", base.dump(1));
  dir.Write("scenes/tilesets/terrain.tsj", ReadJson(kMaps + "/tilesets/terrain.tsj").dump(1));
  for (const char* tx : {"Door.tx", "Chest.tx"}) {
    std::ifstream in(kMaps + "/templates/" + tx);
    dir.Write(std::string("scenes/templates/") + tx, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  LoadError error;
  const auto first = LoadMap(level, &error);
  ASSERT_TRUE(first) << error.message;
  const auto again = LoadMap(level, &error);
  ASSERT_TRUE(again) << error.message;
  EXPECT_EQ(again->tilesets[1].firstGid, first->tilesets[1].firstGid);
  // The second load may reuse what the first one parsed, but Resolve must then lead to the
  // tilesets of the new map, not to those of the first, which can be destroyed earlier.
  const Tileset* resolved = again->Resolve(again->layers[0].data[0]).tileset;  // into its own tilesets
  EXPECT_TRUE(resolved == &again->tilesets[0] || resolved == &again->tilesets[1]);

  struct Edit {
    const char* what;
    std::string file;
    std::string from, to;  // same length: the file keeps its size
    std::function<void(const Map&)> check;
  };
  // The search text includes the quotes, so it matches a whole JSON string and not a part such as
  // the one in "terrain.png". Only the first match is changed, so in Door.tx the first "Door" has
  // to be the object's name, which is what the check reads.
  const std::vector<Edit> edits = {
      {"map", "scenes/Level02.tmj", "\"#203040\"", "\"#304050\"",
       [](const Map& m) { EXPECT_EQ(m.backgroundColor, "#304050"); }},
      {"tileset", "scenes/tilesets/terrain.tsj", "\"terrain\"", "\"terrane\"",
       [](const Map& m) { EXPECT_EQ(m.tilesets[1].name, "terrane"); }},
      {"template", "scenes/templates/Door.tx", "\"Door\"", "\"Gate\"",
       [](const Map& m) { EXPECT_EQ(FindObject(*FindLayer(m.layers, "Objects"), 7)->name, "Gate"); }},
  };
  // The edits stay on disk and add up. The tileset is still called "terrane" after the loop, and
  // the checks further down count on that.
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    std::ifstream in(dir.root / e.file);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // Closed before the same file is written again.
    in.close();
    const size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, e.from.size(), e.to);
    dir.Write(e.file, text);
    const auto edited = LoadMap(level, &error);
    ASSERT_TRUE(edited) << error.message;
    e.check(*edited);
  }

  // A tileset kept from one map serves another at its own first gid.
  json other = base;
  // The same tileset file now starts at 40, while the other map uses it from 5, so the first gid
  // must belong to the map and not to the kept tileset. The layers are emptied because their gids
  // from 5 to 20 would no longer belong to a tileset.
  other["tilesets"][1]["firstgid"] = 40;
  other["layers"] = json::array();
  const auto shared = LoadMap(dir.Write("scenes/Level03.tmj", other.dump(1)), &error);
  ASSERT_TRUE(shared) << error.message;
  EXPECT_EQ(shared->tilesets[1].firstGid, 40);
  EXPECT_EQ(shared->tilesets[1].name, "terrane");

  // A broken tileset is reported, then loads once mended; a removed one is reported.
  const std::string good = ReadJson(dir.root / "scenes/tilesets/terrain.tsj").dump(1);
  dir.Write("scenes/tilesets/terrain.tsj", "{\"name\": \"torn\",");
  // The tileset loaded well a moment ago, but the kept copy must not stand in for a file that is
  // now broken.
  EXPECT_FALSE(LoadMap(level, &error));
  EXPECT_EQ(error.message.rfind("terrain.tsj: invalid JSON", 0), 0u) << error.message;
  dir.Write("scenes/tilesets/terrain.tsj", good);
  // The failure must not be remembered either: once the file is whole again, the load succeeds.
  ASSERT_TRUE(LoadMap(level, &error)) << error.message;
  // With the file gone there is nothing newer to read, and the kept copy must still not hide that
  // it is missing.
  fs::remove(dir.root / "scenes/tilesets/terrain.tsj");
  EXPECT_FALSE(LoadMap(level, &error));
  EXPECT_NE(error.message.find("cannot read"), std::string::npos) << error.message;
}
