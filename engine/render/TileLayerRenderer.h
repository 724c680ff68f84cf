#pragma once
// Draws one tile layer of a Tiled map, only the tiles in view: plain rectangle copies, and
// triangles (batched per tileset texture) only for diagonally flipped tiles.
// In the software renderer a layer that cannot change on screen (no animated tiles, images
// without partial alpha; tinted or faded only when its tiles are one cell each and none is
// diagonally flipped) is drawn once, untinted, into a texture covering its camera's view plus
// a margin, then shown with one copy while the tiles land on the same pixels; it is drawn again
// when the view leaves it, the zoom or the layer's place changes, or the layer is set anew.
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
  // Draw through the view texture where that gives the same pixels (false: every tile, every frame).
  bool cacheView = true;
  // Copy tiles whose pixels are all opaque without blending, where that gives the same pixels
  // (untinted tiles of the grid's size, not flipped); false: every tile blends.
  bool opaqueCopies = true;

  // Keeps the map alive; `layer` must belong to it. False with *error when a tileset image
  // cannot be loaded.
  bool SetLayer(std::shared_ptr<const tiled::Map> map, const tiled::Layer& layer, std::string* error = nullptr);
  const tiled::Layer* layer() const { return _layer; }

  ~TileLayerRenderer() override;

  bool GetBounds(WorldRect& out) const override;
  void Draw(RenderContext& ctx) override;

  // How many times a view texture was drawn (tests and benchmarks watch the cache work).
  int viewCacheBuilds() const { return _cacheBuilds; }
  // How many tiles were copied without blending, all draws together.
  int opaqueTileCopies() const { return _opaqueCopies; }

  // What the scene hook does for one tile layer (also for tests and tools).
  static bool AttachToLayer(const std::shared_ptr<const tiled::Map>& map, const tiled::Layer& layer, GameObject* go,
                            std::string* error);

 private:
  struct _Cells {
    int col0 = 0, col1 = -1, row0 = 0, row1 = -1;
    bool empty() const { return col1 < col0 || row1 < row0; }
    bool Contains(const _Cells& o) const {
      return o.col0 >= col0 && o.col1 <= col1 && o.row0 >= row0 && o.row1 <= row1;
    }
  };
  // One camera's view texture: the pixels of `cells` as drawn in the frame it was made for,
  // offset by (x, y); `xs` / `ys` are that frame's snapped tile edges, to tell whether a later
  // frame would put every tile on the same pixels up to a whole-pixel shift.
  struct _ViewCache {
    const void* camera = nullptr;
    uint64_t device = 0;
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    _Cells cells;
    std::vector<int> xs, ys;
    int usesSinceBuild = 0;
    int pause = 0;  // draws left without the cache after it proved useless
    bool opaque = false;  // every pixel came from an opaque tile copied in: shown without blending
  };

  _Cells _CellsIn(const RenderContext& ctx, Vec2 min, Vec2 max) const;
  // The snapped pixel column of map x `px` / row of map y `py`, as every tile edge is placed.
  float _SnapX(const RenderContext& ctx, double px) const;
  float _SnapY(const RenderContext& ctx, double py) const;
  void _EdgesOf(const RenderContext& ctx, const _Cells& cells, std::vector<int>& xs, std::vector<int>& ys) const;
  void _DrawCells(RenderContext& ctx, const _Cells& cells, SDL_Color c, int shiftX, int shiftY);
  bool _TileOpaque(size_t tileset, int localId, const Texture& image, const SDL_Rect& src);
  bool _CanCache(const RenderContext& ctx, SDL_Color c) const;
  // True when the renderer's clip leaves part of the frame out (a letterboxed view); *clip gets it.
  bool _ClipInsideFrame(const RenderContext& ctx, SDL_Rect* clip) const;
  bool _DrawCached(RenderContext& ctx, const _Cells& cells, SDL_Color c);
  bool _Build(RenderContext& ctx, _ViewCache& vc);
  void _ReleaseCaches();

  std::shared_ptr<const tiled::Map> _map;
  const tiled::Layer* _layer = nullptr;
  std::vector<std::shared_ptr<Texture>> _textures;  // parallel to the map's tilesets
  std::vector<std::vector<SDL_Vertex>> _verts;
  std::vector<std::vector<int>> _indices;
  std::vector<SDL_Texture*> _used;  // tinted for this draw already
  // Opaque tiles are copied as they come; the others blend after them (grid tiles never
  // overlap, so the order among them does not matter), which keeps each image's blend mode
  // switching twice a draw rather than tile by tile.
  struct _Blit {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_RendererFlip flip;
  };
  std::vector<_Blit> _blended;
  std::vector<SDL_Texture*> _unblended;  // set to copy without blending for this draw
  std::vector<std::vector<int8_t>> _tileOpaque;  // per tileset and tile: 1 opaque, 0 not, -1 unknown
  bool _static = false;  // no animated tiles
  bool _diagonal = false;  // some tile is flipped about its diagonal
  std::vector<size_t> _usedImages;  // tilesets the layer draws from
  mutable int _opaqueImages = -1;   // their pixels all opaque or clear; unknown until drawn
  bool _gridTiles = false;  // every tileset's tiles are one cell in size
  _Cells _occupied;      // cells holding a tile
  std::vector<int> _edgeX, _edgeY;  // map-pixel offsets of tile edges from a cell's left / bottom
  std::vector<_ViewCache> _caches;
  std::vector<int> _xsNow, _ysNow;
  int _cacheBuilds = 0;
  int _opaqueCopies = 0;
};

}  // namespace engine
