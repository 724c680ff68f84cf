#include "engine/render/TileLayerRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool _PropertyIsFalse(const tiled::Properties& props, std::string_view name) {
  const tiled::Property* p = tiled::FindProperty(props, name);
  return p && p->value.is_boolean() && !p->value.get<bool>();
}

const bool g_hooked = [] {
  Content::AddTileLayerHook(&TileLayerRenderer::AttachToLayer);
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

bool TileLayerRenderer::SetLayer(std::shared_ptr<const tiled::Map> map, const tiled::Layer& layer, std::string* error) {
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
  _verts.assign(_textures.size(), {});
  _indices.assign(_textures.size(), {});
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

void TileLayerRenderer::Draw(RenderContext& ctx) {
  if (!_layer) return;
  const tiled::Map& map = *_map;
  Vec2 origin = transform().position().xy();
  SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  if (c.a == 0) return;
  for (auto& v : _verts) v.clear();
  for (auto& i : _indices) i.clear();
  _used.clear();
  // Only the cells that can reach the view.
  float tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
  Vec2 topLeft = ctx.view.min - origin, bottomRight = ctx.view.max - origin;
  int col0 = std::max(0, static_cast<int>(std::floor((topLeft.x * tw - _layer->offsetX) / tw)) - 1);
  int col1 = std::min(_layer->width - 1, static_cast<int>(std::ceil((bottomRight.x * tw - _layer->offsetX) / tw)) + 1);
  int row0 = std::max(0, static_cast<int>(std::floor(((map.height - bottomRight.y) * th - _layer->offsetY) / th)) - 1);
  int row1 = std::min(_layer->height - 1, static_cast<int>(std::ceil(((map.height - topLeft.y) * th - _layer->offsetY) / th)) + 2);
  for (int row = row0; row <= row1; ++row)
    for (int col = col0; col <= col1; ++col) {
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
        return SDL_FPoint{std::round(p.x), std::round(p.y)};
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
        int flip = (ref.flipH ? SDL_FLIP_HORIZONTAL : 0) | (ref.flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(ctx.device.renderer, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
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
