#pragma once
// Scenes are authored in the Tiled editor and saved as JSON maps (.tmj). This turns such a
// map into plain data, validated up front, so scene building never has to second-guess the
// file: either the whole map loads, or one error line says which file, layer, object and
// member are wrong. Only orthogonal, finite, uncompressed maps are accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::tiled {

// Gid bits Tiled uses for flipped / rotated tiles.
inline constexpr uint32_t kFlipH = 0x80000000u;
inline constexpr uint32_t kFlipV = 0x40000000u;
inline constexpr uint32_t kFlipD = 0x20000000u;
inline constexpr uint32_t kRotateHex = 0x10000000u;
inline constexpr uint32_t kGidMask = 0x0FFFFFFFu;

struct Property {
  std::string name;
  std::string type;          // "string","int","float","bool","color","file","object","class"
  nlohmann::json value;      // "color" as "#AARRGGBB" (or "" when unset), "object" as int id
  std::string propertyType;  // custom type name for class and enum properties, else empty
};
using Properties = std::vector<Property>;  // in file order
const Property* FindProperty(const Properties& properties, std::string_view name);

struct AnimationFrame {
  int tileId = 0;  // local id in the same tileset
  int durationMs = 0;
};

struct Tile {
  int id = 0;
  std::string type;
  Properties properties;
  std::vector<AnimationFrame> animation;
};

struct Tileset {
  int firstGid = 0;
  std::string name;
  std::string source;  // absolute path of an external .tsj, empty if embedded
  int tileWidth = 0, tileHeight = 0, columns = 0, tileCount = 0, margin = 0, spacing = 0;
  std::string image;  // absolute path
  int imageWidth = 0, imageHeight = 0;
  std::vector<Tile> tiles;  // only tiles with a type, properties or animation; sorted by id
  Properties properties;
  const Tile* FindTile(int localId) const;
};

// A resolved gid; tileset == nullptr for the empty gid 0.
struct TileRef {
  const Tileset* tileset = nullptr;
  int localId = 0;
  bool flipH = false, flipV = false, flipD = false;
};

struct MapObject {
  int id = 0;
  std::string name;
  std::string type;  // "type" or, from Tiled 1.9, "class"
  double x = 0, y = 0, width = 0, height = 0, rotation = 0;  // pixels, y down
  bool visible = true;
  bool point = false, ellipse = false;
  std::vector<std::pair<double, double>> polygon, polyline;  // relative to x, y
  int gid = 0;          // tile objects: gid without flip bits; 0 otherwise
  uint32_t rawGid = 0;  // gid as written, flip bits included; pass this to Map::Resolve
  std::string templateFile;  // absolute path of the .tx it was made from, already merged in
  Properties properties;
};

struct Layer {
  enum class Kind { Tile, Object, Image, Group };
  Kind kind = Kind::Tile;
  int id = 0;
  std::string name;
  std::string className;
  bool visible = true;
  double opacity = 1;
  double offsetX = 0, offsetY = 0;
  Properties properties;
  int width = 0, height = 0;       // tile layers
  std::vector<uint32_t> data;      // raw gids with flip bits, row-major, width*height
  std::vector<MapObject> objects;  // object layers
  std::string image;               // image layers: absolute path, empty if none
  std::vector<Layer> layers;       // group layers
};

struct Map {
  std::string path;  // absolute
  int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  std::string orientation;
  std::string renderOrder;
  std::string backgroundColor;  // may be empty
  Properties properties;
  std::vector<Tileset> tilesets;  // sorted by firstGid
  std::vector<Layer> layers;
  // Strips the flip bits and finds the tileset; a gid of no tileset gives tileset == nullptr
  // (a loaded map has none in its layers and objects).
  TileRef Resolve(uint32_t gid) const;
};

// One line: "<file>: <where>: <what>".
struct LoadError {
  std::string message;
};

// Never throw; on failure return nullopt and fill *error (when given).
std::optional<Map> LoadMap(const std::string& path, LoadError* error);
// `path` names the map in errors and anchors relative tileset and template paths.
std::optional<Map> ParseMap(const nlohmann::json& j, const std::string& path, LoadError* error);

}  // namespace engine::tiled
