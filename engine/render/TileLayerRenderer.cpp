#include "engine/render/TileLayerRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
bool _PropertyIsFalse(const tiled::Properties& props, std::string_view name) {
  const tiled::Property* p = tiled::FindProperty(props, name);
  return p && p->value.is_boolean() && !p->value.get<bool>();
}

const bool g_hooked = [] {
  Content::AddTileLayerHook(&TileLayerRenderer::AttachToLayer);
  // Ahead of a load, the map's tileset images: first all read (they decode on cores with time to
  // spare), then one a piece made ready for the window as the first frame would.
  Content::AddMapPreparer([](const std::shared_ptr<const tiled::Map>& map, size_t piece) {
    if (piece == 0) {
      for (const tiled::Tileset& ts : map->tilesets)
        if (!ts.image.empty()) Texture::Load(ts.image, nullptr);
      return true;
    }
    RenderSystem* render = RenderSystem::Current();
    Window* window = render && render->drawing ? render->window() : nullptr;
    if (!window || piece > map->tilesets.size()) return false;
    const tiled::Tileset& ts = map->tilesets[piece - 1];
    if (std::shared_ptr<Texture> tex = ts.image.empty() ? nullptr : Texture::Load(ts.image, nullptr)) {
      tex->Get(window->device());
      tex->HasPartialAlpha();
    }
    return true;
  });
  return true;
}();
}  // namespace

bool TileLayerRenderer::AttachToLayer(const std::shared_ptr<const tiled::Map>& map, const tiled::Layer& layer,
                                      GameObject* go, std::string* error) {
  if (!layer.visible || _PropertyIsFalse(layer.properties, "visible")) return true;
  auto* r = go->AddComponent<TileLayerRenderer>();
  r->sortingLayerName = "Ground";
  if (const tiled::Property* p = tiled::FindProperty(layer.properties, "sortingLayer"); p && p->value.is_string())
    r->sortingLayerName = p->value.get<std::string>();
  if (const tiled::Property* p = tiled::FindProperty(layer.properties, "sortingOrder"); p && p->value.is_number_integer())
    r->sortingOrder = p->value.get<int>();
  r->color.a = static_cast<float>(layer.opacity);
  return r->SetLayer(map, layer, error);
}

namespace {
// View textures reach this far past each side of the view (a fraction of its size), so a
// walking camera redraws them only now and then.
constexpr float kCacheMargin = 0.25f;
// Draws without a view texture after one served only the frame it was made for (a camera
// moving by uneven fractions of a pixel would otherwise redraw it every frame).
constexpr int kCachePause = 30;
constexpr int kCacheMaxSide = 4096;
constexpr int kCacheMaxPixels = 4 << 20;
}  // namespace

TileLayerRenderer::~TileLayerRenderer() { _ReleaseCaches(); }

void TileLayerRenderer::_ReleaseCaches() {
  for (_ViewCache& vc : _caches)
    if (vc.texture && RenderDevice::IsAlive(vc.device)) SDL_DestroyTexture(vc.texture);
  _caches.clear();
}

bool TileLayerRenderer::SetLayer(std::shared_ptr<const tiled::Map> map, const tiled::Layer& layer, std::string* error) {
  _ReleaseCaches();
  _map = std::move(map);
  _layer = &layer;
  _textures.clear();
  for (const tiled::Tileset& ts : _map->tilesets) {
    std::shared_ptr<Texture> tex;
    if (!ts.image.empty()) {
      tex = Texture::Load(ts.image, error);
      if (!tex) {
        if (error) *error = _map->path + ": layer " + layer.name + ": " + *error;
        return false;
      }
    }
    _textures.push_back(std::move(tex));
  }
  _tileOpaque.assign(_textures.size(), {});
  _verts.assign(_textures.size(), {});
  _indices.assign(_textures.size(), {});
  // What a view texture needs: tiles that never change, and images whose pixels are opaque or
  // clear (a half-transparent pixel drawn into a clear texture and then onto the frame does not
  // blend as it does drawn straight onto the frame).
  _static = true;
  _diagonal = false;
  _opaqueImages = -1;
  _usedImages.clear();
  _occupied = {layer.width, -1, layer.height, -1};
  std::vector<bool> seen(_textures.size(), false);
  for (int row = 0; row < layer.height; ++row)
    for (int col = 0; col < layer.width; ++col) {
      size_t i = static_cast<size_t>(row) * layer.width + col;
      if (i >= layer.data.size()) break;
      uint32_t gid = layer.data[i];
      if ((gid & tiled::kGidMask) == 0) continue;
      tiled::TileRef ref = _map->Resolve(gid);
      if (!ref.tileset) continue;
      _occupied = {std::min(_occupied.col0, col), std::max(_occupied.col1, col), std::min(_occupied.row0, row),
                   std::max(_occupied.row1, row)};
      size_t ts = static_cast<size_t>(ref.tileset - _map->tilesets.data());
      if (const tiled::Tile* t = ref.tileset->FindTile(ref.localId); t && !t->animation.empty()) _static = false;
      if (ref.flipD) _diagonal = true;
      if (!seen[ts] && _textures[ts]) {
        seen[ts] = true;
        _usedImages.push_back(ts);
      }
    }
  _gridTiles = _map->tileWidth > 0 && _map->tileHeight > 0;
  _edgeX = {0};
  _edgeY = {0};
  for (const tiled::Tileset& ts : _map->tilesets) {
    _gridTiles = _gridTiles && ts.tileWidth == _map->tileWidth && ts.tileHeight == _map->tileHeight;
    _edgeX.push_back(ts.tileWidth);
    _edgeY.push_back(-ts.tileHeight);
  }
  std::sort(_edgeX.begin(), _edgeX.end());
  _edgeX.erase(std::unique(_edgeX.begin(), _edgeX.end()), _edgeX.end());
  std::sort(_edgeY.begin(), _edgeY.end());
  _edgeY.erase(std::unique(_edgeY.begin(), _edgeY.end()), _edgeY.end());
  return true;
}

bool TileLayerRenderer::GetBounds(WorldRect& out) const {
  if (!_layer || _layer->width <= 0 || _layer->height <= 0) return false;
  Vec2 origin = transform().position().xy();
  Vec2 a = Content::MapToWorld(*_map, _layer->offsetX, _layer->offsetY + _layer->height * _map->tileHeight);
  Vec2 b = Content::MapToWorld(*_map, _layer->offsetX + _layer->width * _map->tileWidth, _layer->offsetY);
  // Tiles taller than the grid reach above their cell.
  float extra = 0;
  for (const tiled::Tileset& ts : _map->tilesets)
    extra = std::max(extra, static_cast<float>(ts.tileHeight - _map->tileHeight) / std::max(1, _map->tileHeight));
  out = {origin + a, origin + b + Vec2{0, extra}};
  return true;
}

TileLayerRenderer::_Cells TileLayerRenderer::_CellsIn(const RenderContext&, Vec2 min, Vec2 max) const {
  const tiled::Map& map = *_map;
  Vec2 origin = transform().position().xy();
  // Only the cells that can reach the view.
  float tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
  Vec2 topLeft = min - origin, bottomRight = max - origin;
  _Cells c;
  c.col0 = std::max(0, static_cast<int>(std::floor((topLeft.x * tw - _layer->offsetX) / tw)) - 1);
  c.col1 = std::min(_layer->width - 1, static_cast<int>(std::ceil((bottomRight.x * tw - _layer->offsetX) / tw)) + 1);
  c.row0 = std::max(0, static_cast<int>(std::floor(((map.height - bottomRight.y) * th - _layer->offsetY) / th)) - 1);
  c.row1 = std::min(_layer->height - 1, static_cast<int>(std::ceil(((map.height - topLeft.y) * th - _layer->offsetY) / th)) + 2);
  return c;
}

// Tile corners go through the same float steps here and in the drawing, so an edge computed
// here is exactly where a tile lands.
float TileLayerRenderer::_SnapX(const RenderContext& ctx, double px) const {
  Vec2 w = transform().position().xy() + Content::MapToWorld(*_map, px, 0);
  return std::round(ctx.WorldToPixel(w).x);
}

float TileLayerRenderer::_SnapY(const RenderContext& ctx, double py) const {
  Vec2 w = transform().position().xy() + Content::MapToWorld(*_map, 0, py);
  return std::round(ctx.WorldToPixel(w).y);
}

void TileLayerRenderer::_EdgesOf(const RenderContext& ctx, const _Cells& cells, std::vector<int>& xs,
                                 std::vector<int>& ys) const {
  xs.clear();
  ys.clear();
  for (int col = cells.col0; col <= cells.col1; ++col)
    for (int e : _edgeX) xs.push_back(static_cast<int>(_SnapX(ctx, _layer->offsetX + col * _map->tileWidth + e)));
  for (int row = cells.row0; row <= cells.row1; ++row)
    for (int e : _edgeY)
      ys.push_back(static_cast<int>(_SnapY(ctx, _layer->offsetY + (row + 1) * _map->tileHeight + e)));
}

void TileLayerRenderer::Draw(RenderContext& ctx) {
  if (!_layer) return;
  SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  if (c.a == 0) return;
  _Cells cells = _CellsIn(ctx, ctx.view.min, ctx.view.max);
  if (_CanCache(ctx, c) && _DrawCached(ctx, cells, c)) return;
  _DrawCells(ctx, cells, c, 0, 0);
}

bool TileLayerRenderer::_CanCache(const RenderContext& ctx, SDL_Color c) const {
  if (!cacheView || !_static || !ctx.device.software) return false;
  // A tinted or faded layer: the view texture holds the untinted tiles and is drawn with the
  // tint, which blends each pixel as the tile copy would, as long as no two tiles overlap (the
  // texture keeps only the upper one) and no tile goes through triangles (another drawing path).
  if ((c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) && (!_gridTiles || _diagonal)) return false;
  // A view texture reaches past the view: it waits until every image the layer draws from has
  // been decoded, so that a frame decodes only the images it shows.
  for (size_t i : _usedImages)
    if (!_textures[i]->Decoded()) return false;
  if (_opaqueImages < 0) {
    _opaqueImages = 1;
    for (size_t i : _usedImages)
      if (_textures[i]->HasPartialAlpha()) _opaqueImages = 0;
  }
  if (!_opaqueImages) return false;
  // Only where a frame pixel is a texture pixel: a scaled copy would sample the tiles anew.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(ctx.device.renderer, &sx, &sy);
  if (sx != 1 || sy != 1 || !SDL_RenderTargetSupported(ctx.device.renderer) || SDL_GetRenderTarget(ctx.device.renderer))
    return false;
  return _gridTiles || !_ClipInsideFrame(ctx, nullptr);
}

bool TileLayerRenderer::_ClipInsideFrame(const RenderContext& ctx, SDL_Rect* clip) const {
  SDL_Renderer* r = ctx.device.renderer;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_Rect c{0, 0, w, h};
  if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &c);
  if (clip) *clip = c;
  return c.x > 0 || c.y > 0 || c.x + c.w < w || c.y + c.h < h;
}

bool TileLayerRenderer::_DrawCached(RenderContext& ctx, const _Cells& inView, SDL_Color c) {
  _Cells cells{std::max(inView.col0, _occupied.col0), std::min(inView.col1, _occupied.col1),
               std::max(inView.row0, _occupied.row0), std::min(inView.row1, _occupied.row1)};
  if (cells.empty()) return true;  // no tile here to draw
  _ViewCache* vc = nullptr;
  for (_ViewCache& v : _caches)
    if (v.camera == ctx.camera) vc = &v;
  if (!vc) {
    if (_caches.size() >= 2) {
      if (_caches.front().texture && RenderDevice::IsAlive(_caches.front().device))
        SDL_DestroyTexture(_caches.front().texture);
      _caches.erase(_caches.begin());
    }
    vc = &_caches.emplace_back();
    vc->camera = ctx.camera;
    // The first frame draws the tiles straight: a view texture, larger than the view, would add
    // its making to the frame a level lands on.
    vc->pause = 1;
  }
  // The shift that puts every edge of the visible cells where this frame would draw it.
  bool fits = vc->texture && vc->device == ctx.device.id && vc->cells.Contains(cells);
  int dx = 0, dy = 0;  // where the texture's corner goes this frame
  if (fits) {
    _EdgesOf(ctx, cells, _xsNow, _ysNow);
    size_t nx = _edgeX.size(), ny = _edgeY.size();
    size_t xFrom = static_cast<size_t>(cells.col0 - vc->cells.col0) * nx;
    size_t yFrom = static_cast<size_t>(cells.row0 - vc->cells.row0) * ny;
    dx = _xsNow[0] - vc->xs[xFrom];
    dy = _ysNow[0] - vc->ys[yFrom];
    for (size_t i = 0; fits && i < _xsNow.size(); ++i) fits = _xsNow[i] - vc->xs[xFrom + i] == dx;
    for (size_t i = 0; fits && i < _ysNow.size(); ++i) fits = _ysNow[i] - vc->ys[yFrom + i] == dy;
  }
  if (!fits) {
    if (vc->pause > 0) {
      --vc->pause;
      return false;
    }
    if (vc->texture && vc->usesSinceBuild == 1) {
      vc->pause = kCachePause;
      vc->usesSinceBuild = 0;  // the draw after the pause makes a new one
      return false;
    }
    if (!_Build(ctx, *vc)) {
      vc->pause = kCachePause;
      return false;
    }
    dx = vc->x;
    dy = vc->y;
  }
  ++vc->usesSinceBuild;
  SDL_Renderer* r = ctx.device.renderer;
  SDL_Rect dst{dx, dy, vc->w, vc->h};
  const bool untinted = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
  SDL_SetTextureBlendMode(vc->texture, vc->opaque && untinted ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(vc->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(vc->texture, c.a);
  SDL_Rect clip;
  if (!_ClipInsideFrame(ctx, &clip)) {
    SDL_RenderCopy(r, vc->texture, nullptr, &dst);
    return true;
  }
  // Tiles cut by a clip inside the frame are sampled anew by SDL for the part that shows: those
  // are drawn straight, the whole tiles inside it come from the texture. Tiles of the grid's
  // size never overlap, so the two parts meet without a seam.
  size_t nx = _edgeX.size(), ny = _edgeY.size();
  auto left = [&](int col) { return vc->xs[static_cast<size_t>(col - vc->cells.col0) * nx] + dx; };
  auto right = [&](int col) { return vc->xs[static_cast<size_t>(col - vc->cells.col0) * nx + nx - 1] + dx; };
  auto top = [&](int row) { return vc->ys[static_cast<size_t>(row - vc->cells.row0) * ny] + dy; };
  auto bottom = [&](int row) { return vc->ys[static_cast<size_t>(row - vc->cells.row0) * ny + ny - 1] + dy; };
  _Cells whole{cells.col0, cells.col1, cells.row0, cells.row1};
  while (whole.col0 <= whole.col1 && left(whole.col0) < clip.x) ++whole.col0;
  while (whole.col1 >= whole.col0 && right(whole.col1) > clip.x + clip.w) --whole.col1;
  while (whole.row0 <= whole.row1 && top(whole.row0) < clip.y) ++whole.row0;
  while (whole.row1 >= whole.row0 && bottom(whole.row1) > clip.y + clip.h) --whole.row1;
  if (whole.empty()) {
    _DrawCells(ctx, cells, c, 0, 0);
    return true;
  }
  SDL_Rect inner{left(whole.col0), top(whole.row0), right(whole.col1) - left(whole.col0),
                 bottom(whole.row1) - top(whole.row0)};
  SDL_RenderSetClipRect(r, &inner);
  SDL_RenderCopy(r, vc->texture, nullptr, &dst);
  SDL_RenderSetClipRect(r, &clip);
  const _Cells ring[] = {{cells.col0, cells.col1, cells.row0, whole.row0 - 1},
                         {cells.col0, cells.col1, whole.row1 + 1, cells.row1},
                         {cells.col0, whole.col0 - 1, whole.row0, whole.row1},
                         {whole.col1 + 1, cells.col1, whole.row0, whole.row1}};
  for (const _Cells& part : ring)
    if (!part.empty()) _DrawCells(ctx, part, c, 0, 0);
  return true;
}

bool TileLayerRenderer::_Build(RenderContext& ctx, _ViewCache& vc) {
  Vec2 size = ctx.view.max - ctx.view.min;
  Vec2 margin{size.x * kCacheMargin, size.y * kCacheMargin};
  _Cells wide = _CellsIn(ctx, ctx.view.min - margin, ctx.view.max + margin);
  _Cells cells{std::max(wide.col0, _occupied.col0), std::min(wide.col1, _occupied.col1),
               std::max(wide.row0, _occupied.row0), std::min(wide.row1, _occupied.row1)};
  if (cells.empty()) return false;
  _EdgesOf(ctx, cells, vc.xs, vc.ys);
  // Every tile of the cells lies inside the texture whole: none is cut by its border.
  auto [x0, x1] = std::minmax_element(vc.xs.begin(), vc.xs.end());
  auto [y0, y1] = std::minmax_element(vc.ys.begin(), vc.ys.end());
  int w = *x1 - *x0, h = *y1 - *y0;
  if (w <= 0 || h <= 0 || w > kCacheMaxSide || h > kCacheMaxSide || w * h > kCacheMaxPixels) return false;
  SDL_Renderer* r = ctx.device.renderer;
  if (!vc.texture || vc.device != ctx.device.id || vc.w != w || vc.h != h) {
    if (vc.texture && RenderDevice::IsAlive(vc.device)) SDL_DestroyTexture(vc.texture);
    Uint32 format = ctx.device.pixelFormat && SDL_ISPIXELFORMAT_ALPHA(ctx.device.pixelFormat) ? ctx.device.pixelFormat
                                                                                               : Uint32{SDL_PIXELFORMAT_ARGB8888};
    vc.texture = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    vc.device = ctx.device.id;
    if (!vc.texture) return false;
    SDL_SetTextureBlendMode(vc.texture, SDL_BLENDMODE_BLEND);
  }
  vc.x = *x0;
  vc.y = *y0;
  vc.w = w;
  vc.h = h;
  for (int& v : vc.xs) v -= vc.x;
  for (int& v : vc.ys) v -= vc.y;
  vc.cells = cells;
  vc.usesSinceBuild = 0;
  SDL_Rect clip;
  bool clipped = SDL_RenderIsClipEnabled(r);
  SDL_RenderGetClipRect(r, &clip);
  Uint8 cr, cg, cb, ca;
  SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
  SDL_BlendMode blend;
  SDL_GetRenderDrawBlendMode(r, &blend);
  SDL_SetRenderTarget(r, vc.texture);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  const int copiedBefore = _opaqueCopies;
  _DrawCells(ctx, cells, {255, 255, 255, 255}, vc.x, vc.y);
  // Grid tiles meet edge to edge: with one opaque tile copied into every cell, no pixel is left clear.
  vc.opaque = _opaqueCopies - copiedBefore == (cells.col1 - cells.col0 + 1) * (cells.row1 - cells.row0 + 1);
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, blend);
  SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
  SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
  ++_cacheBuilds;
  return true;
}

bool TileLayerRenderer::_TileOpaque(size_t tileset, int localId, const Texture& image, const SDL_Rect& src) {
  if (localId < 0) return false;
  std::vector<int8_t>& known = _tileOpaque[tileset];
  if (static_cast<size_t>(localId) >= known.size()) known.resize(static_cast<size_t>(localId) + 1, -1);
  int8_t& k = known[static_cast<size_t>(localId)];
  if (k < 0) k = image.OpaqueIn(src) ? 1 : 0;
  return k == 1;
}

void TileLayerRenderer::_DrawCells(RenderContext& ctx, const _Cells& cells, SDL_Color c, int shiftX, int shiftY) {
  const tiled::Map& map = *_map;
  Vec2 origin = transform().position().xy();
  for (auto& v : _verts) v.clear();
  for (auto& i : _indices) i.clear();
  _used.clear();
  _blended.clear();
  _unblended.clear();
  // An opaque source pixel blends to itself, alpha included: copying it is the same, far cheaper
  // (above all where SDL scales the tile). Only untinted: a tint changes what a blend gives.
  const bool copyOpaque = opaqueCopies && _gridTiles && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
  for (int row = cells.row0; row <= cells.row1; ++row)
    for (int col = cells.col0; col <= cells.col1; ++col) {
      uint32_t gid = _layer->data[static_cast<size_t>(row) * _layer->width + col];
      if ((gid & tiled::kGidMask) == 0) continue;
      tiled::TileRef ref = map.Resolve(gid);
      if (!ref.tileset) continue;
      size_t tsIndex = static_cast<size_t>(ref.tileset - map.tilesets.data());
      const std::shared_ptr<Texture>& tex = _textures[tsIndex];
      if (!tex) continue;
      const tiled::Tileset& ts = *ref.tileset;
      int localId = ref.localId;
      if (const tiled::Tile* t = ts.FindTile(localId); t && !t->animation.empty()) {
        // Animated tiles step on game time.
        int total = 0;
        for (auto& f : t->animation) total += std::max(1, f.durationMs);
        Runtime* rt = Runtime::TryCurrent();
        int at = rt ? static_cast<int>(std::fmod(rt->time.time * 1000.0, total)) : 0;
        for (auto& f : t->animation) {
          if (at < std::max(1, f.durationMs)) {
            localId = f.tileId;
            break;
          }
          at -= std::max(1, f.durationMs);
        }
      }
      int cols = std::max(1, ts.columns);
      int sx = ts.margin + (localId % cols) * (ts.tileWidth + ts.spacing);
      int sy = ts.margin + (localId / cols) * (ts.tileHeight + ts.spacing);
      // Tile corners: bottom-aligned to the cell, as Tiled draws them.
      double px = _layer->offsetX + col * map.tileWidth, py = _layer->offsetY + (row + 1) * map.tileHeight;
      Vec2 bl = origin + Content::MapToWorld(map, px, py);
      Vec2 tr = origin + Content::MapToWorld(map, px + ts.tileWidth, py - ts.tileHeight);
      // Whole pixels: neighbouring cells then share their edges exactly, with no seam between.
      auto snap = [&](Vec2 w) {
        SDL_FPoint p = ctx.WorldToPixel(w);
        return SDL_FPoint{std::round(p.x) - shiftX, std::round(p.y) - shiftY};
      };
      SDL_FPoint p0 = snap({bl.x, tr.y}), p3 = snap({tr.x, bl.y});
      if (!ref.flipD) {
        // A plain copy of the tile's rectangle: far cheaper than triangles in every renderer.
        SDL_Texture* t = tex->Get(ctx.device);
        if (!t) continue;
        if (std::find(_used.begin(), _used.end(), t) == _used.end()) {
          _used.push_back(t);
          SDL_SetTextureColorMod(t, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(t, c.a);
        }
        SDL_Rect src{sx, sy, ts.tileWidth, ts.tileHeight};
        SDL_FRect dst{p0.x, p0.y, p3.x - p0.x, p3.y - p0.y};
        auto flip = static_cast<SDL_RendererFlip>((ref.flipH ? SDL_FLIP_HORIZONTAL : 0) | (ref.flipV ? SDL_FLIP_VERTICAL : 0));
        if (!copyOpaque) {
          SDL_RenderCopyExF(ctx.device.renderer, t, &src, &dst, 0, nullptr, flip);
        } else if (flip == SDL_FLIP_NONE && _TileOpaque(tsIndex, localId, *tex, src)) {
          if (std::find(_unblended.begin(), _unblended.end(), t) == _unblended.end()) {
            _unblended.push_back(t);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
          }
          SDL_RenderCopyExF(ctx.device.renderer, t, &src, &dst, 0, nullptr, flip);
          ++_opaqueCopies;
        } else {
          _blended.push_back({t, src, dst, flip});
        }
        continue;
      }
      // Diagonal flips turn the image about its diagonal: triangles with swapped corners.
      float iw = static_cast<float>(tex->width()), ih = static_cast<float>(tex->height());
      // Half a texel in from the tile's edges, so that filtering never reads the neighbour tile.
      float u0 = (sx + 0.5f) / iw, u1 = (sx + ts.tileWidth - 0.5f) / iw;
      float v0 = (sy + 0.5f) / ih, v1 = (sy + ts.tileHeight - 0.5f) / ih;
      SDL_FPoint p1{p3.x, p0.y}, p2{p0.x, p3.y};
      // Texture corners for top-left, top-right, bottom-left, bottom-right, then Tiled's flips.
      SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
      std::swap(uv[1], uv[2]);
      if (ref.flipH) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
      }
      if (ref.flipV) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
      }
      auto& verts = _verts[tsIndex];
      int base = static_cast<int>(verts.size());
      verts.push_back({p0, c, uv[0]});
      verts.push_back({p1, c, uv[1]});
      verts.push_back({p2, c, uv[2]});
      verts.push_back({p3, c, uv[3]});
      for (int i : {0, 1, 2, 1, 3, 2}) _indices[tsIndex].push_back(base + i);
    }
  for (SDL_Texture* t : _unblended) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  for (const _Blit& b : _blended) SDL_RenderCopyExF(ctx.device.renderer, b.texture, &b.src, &b.dst, 0, nullptr, b.flip);
  for (size_t i = 0; i < _textures.size(); ++i) {
    if (_verts[i].empty()) continue;
    SDL_Texture* t = _textures[i]->Get(ctx.device);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(ctx.device.renderer, t, _verts[i].data(), static_cast<int>(_verts[i].size()),
                       _indices[i].data(), static_cast<int>(_indices[i].size()));
  }
}

}  // namespace engine
