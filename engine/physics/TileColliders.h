#pragma once
// Static colliders from the tiles of a Tiled tile layer. Tiles whose tileset tile has the
// property `collider` ("wall", "block", "spikes", "floor") become a few merged boxes per
// (kind, layer, tag) instead of one per tile. See engine/physics/README.md for the
// property names and defaults.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/TiledMap.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class GameObject;
class Runtime;

enum class TileKind { None = 0, Floor, Wall, Block, Spikes };

class TileColliders {
 public:
  // Tiled pixels to world units (Content::MapToWorld in the game).
  using ToWorld = std::function<Vec2(double px, double py)>;

  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;  // in cells
  };
  // Greedy merge of the set cells (row-major, width*height) into few rectangles.
  static std::vector<Rect> MergeCells(const std::vector<uint8_t>& cells, int width, int height);

  struct Group {
    TileKind kind = TileKind::None;
    int layer = 0;
    std::string tag;
    bool trigger = false;
    std::vector<TilemapCollider2D::Box> boxes;  // world units
  };
  // Classifies and merges one tile layer; false with *error on a bad property value.
  static bool BuildGroups(const tiled::Map& map, const tiled::Layer& layer, const ToWorld& toWorld,
                          std::vector<Group>& out, std::string* error);
  // The kind of every cell of a tile layer; false with *error on a bad property value.
  static bool Classify(const tiled::Map& map, const tiled::Layer& layer, std::vector<TileKind>& out,
                       std::string* error);
  // Builds the groups as children of `layerObject` ("<kind> colliders"), created dormant
  // when the layer object is (scene building), live otherwise.
  static bool Build(Runtime& rt, const tiled::Map& map, const tiled::Layer& layer, GameObject* layerObject,
                    const ToWorld& toWorld, std::string* error);
  static const char* KindName(TileKind k);
};

// Registers the tile-layer hook (colliders) and the map hook (navigation surface) with the
// content loader. Call once at start-up; calling again does nothing.
void InstallPhysicsContentHooks();

}  // namespace engine
