#pragma once
// Draws one tile layer of a Tiled map, only the tiles in view: plain rectangle copies, and
// triangles (batched per tileset texture) only for diagonally flipped tiles.
// Scenes get one on each tile layer object automatically (the layer's "sortingLayer"
// property picks the sorting layer, "Ground" by default; hidden layers are skipped).
#include <memory>
#include <vector>

#include "engine/content/TiledMap.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class TileLayerRenderer : public Renderer {
  ENGINE_CLASS(TileLayerRenderer)
 public:
  // The tile map's colour: multiplies every tile (alpha for blinks and fades).
  Color color = Color::White();

  // Keeps the map alive; `layer` must belong to it. False with *error when a tileset image
  // cannot be loaded.
  bool SetLayer(std::shared_ptr<const tiled::Map> map, const tiled::Layer& layer, std::string* error = nullptr);
  const tiled::Layer* layer() const { return _layer; }

  bool GetBounds(WorldRect& out) const override;
  void Draw(RenderContext& ctx) override;

  // What the scene hook does for one tile layer (also for tests and tools).
  static bool AttachToLayer(const std::shared_ptr<const tiled::Map>& map, const tiled::Layer& layer, GameObject* go,
                            std::string* error);

 private:
  std::shared_ptr<const tiled::Map> _map;
  const tiled::Layer* _layer = nullptr;
  std::vector<std::shared_ptr<Texture>> _textures;  // parallel to the map's tilesets
  std::vector<std::vector<SDL_Vertex>> _verts;
  std::vector<std::vector<int>> _indices;
  std::vector<SDL_Texture*> _used;  // tinted for this draw already
};

}  // namespace engine
