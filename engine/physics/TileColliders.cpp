/*
 * Turns the cells of a tile layer into a small set of collider objects. Each cell is first
 * classified from its `collider` property, then cells sharing kind, physics layer and tag are
 * gathered in one mask, and each mask is merged into rectangles that are converted to world boxes.
 * Objects are created only after the whole layer has passed validation, so a bad property leaves
 * the scene untouched.
 */
#include "engine/physics/TileColliders.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct Defaults {
  const char* layer;
  const char* tag;
  bool trigger;
};
Defaults DefaultsOf(TileKind k) {
  switch (k) {
    case TileKind::Wall: return {"Wall", "Untagged", false};
    case TileKind::Block: return {"Block", "Block", false};
    case TileKind::Spikes: return {"Spikes", "Spikes", true};
    case TileKind::Floor: return {"Ground", "Ground", true};
    default: return {"Default", "Untagged", false};
  }
}

// Matching is exact and case-sensitive; "none" is not accepted, although KindName can return it.
bool ParseKind(const std::string& s, TileKind& out) {
  static const std::pair<const char*, TileKind> kinds[] = {
      {"floor", TileKind::Floor}, {"wall", TileKind::Wall}, {"block", TileKind::Block}, {"spikes", TileKind::Spikes}};
  for (auto& [name, k] : kinds)
    if (s == name) return out = k, true;
  return false;
}

// A `layer` property: a layer name or number.
bool ParseLayer(const nlohmann::json& v, int& out) {
  // On failure `out` keeps its value, so a caller may preload it with a default. Numbers must lie
  // in 0 to Layers::kCount - 1.
  if (v.is_number_integer()) {
    int l = v.get<int>();
    if (l < 0 || l >= Layers::kCount) return false;
    out = l;
    return true;
  }
  if (v.is_string()) {
    int l = Layers::NameToLayer(v.get<std::string>());
    if (l < 0) return false;
    out = l;
    return true;
  }
  return false;
}

const tiled::Tile* TileOf(const tiled::Map& map, uint32_t gid) {
  // The mask strips Tiled's flip flags from the id; zero in the remaining bits means an empty
  // cell.
  if ((gid & tiled::kGidMask) == 0) return nullptr;
  tiled::TileRef ref = map.Resolve(gid);
  return ref.tileset ? ref.tileset->FindTile(ref.localId) : nullptr;
}

// The tile's own property wins over the layer's, so a layer property acts as a default for the
// tiles that don't set it.
const nlohmann::json* Prop(const tiled::Tile* tile, const tiled::Layer& layer, const char* name) {
  if (tile)
    if (const tiled::Property* p = tiled::FindProperty(tile->properties, name)) return &p->value;
  if (const tiled::Property* p = tiled::FindProperty(layer.properties, name)) return &p->value;
  return nullptr;
}

std::string Where(const tiled::Layer& layer, size_t cell, int width) {
  // Cells are row-major: with width 5, cell 13 is reported as (3, 2).
  return "tile layer '" + layer.name + "', cell (" + std::to_string(cell % static_cast<size_t>(width)) + ", " +
         std::to_string(cell / static_cast<size_t>(width)) + ")";
}
}  // namespace

const char* TileColliders::KindName(TileKind k) {
  switch (k) {
    case TileKind::Floor: return "floor";
    case TileKind::Wall: return "wall";
    case TileKind::Block: return "block";
    case TileKind::Spikes: return "spikes";
    default: return "none";
  }
}

// Scans row by row; each free cell grows right as far as it can, then down while the whole width
// stays free. Rows 110 and 111 give {0,0,2,2} first and then {2,1,1,1}. The rectangles never
// overlap and cover each set cell once, but their number is not guaranteed to be minimal.
std::vector<TileColliders::Rect> TileColliders::MergeCells(const std::vector<uint8_t>& cells, int width, int height) {
  std::vector<Rect> out;
  if (width <= 0 || height <= 0 || cells.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return out;
  std::vector<uint8_t> used(cells.size(), 0);
  auto at = [width](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); };
  // Cells taken by an earlier rectangle count as blocked, for growth as well as for starting a new
  // one.
  auto free = [&](int x, int y) { return cells[at(x, y)] && !used[at(x, y)]; };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!free(x, y)) continue;
      int w = 1;
      while (x + w < width && free(x + w, y)) ++w;
      int h = 1;
      for (; y + h < height; ++h) {
        bool row = true;
        for (int i = 0; i < w && row; ++i) row = free(x + i, y + h);
        if (!row) break;
      }
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) used[at(x + i, y + j)] = 1;
      out.push_back({x, y, w, h});
    }
  return out;
}

bool TileColliders::Classify(const tiled::Map& map, const tiled::Layer& layer, std::vector<TileKind>& out,
                             std::string* error) {
  out.assign(layer.data.size(), TileKind::None);
  for (size_t i = 0; i < layer.data.size(); ++i) {
    if ((layer.data[i] & tiled::kGidMask) == 0) continue;
    const nlohmann::json* v = Prop(TileOf(map, layer.data[i]), layer, "collider");
    // An empty string means no collider. Since the tile is looked up before the layer, it also
    // lets one tile opt out of a layer-wide `collider` value.
    if (!v || (v->is_string() && v->get<std::string>().empty())) continue;
    TileKind k;
    if (!v->is_string() || !ParseKind(v->get<std::string>(), k)) {
      if (error)
        *error = Where(layer, i, layer.width) + ": property 'collider' is " + v->dump() +
                 "; expected \"wall\", \"block\", \"spikes\" or \"floor\"";
      return false;
    }
    out[i] = k;
  }
  return true;
}

bool TileColliders::BuildGroups(const tiled::Map& map, const tiled::Layer& layer, const ToWorld& toWorld,
                                std::vector<Group>& out, std::string* error) {
  // Groups are appended only after the last check that can fail, so `out` is empty whenever this
  // returns false.
  out.clear();
  // Other layer kinds are a success with no groups, so callers need not filter them out.
  if (layer.kind != tiled::Layer::Kind::Tile) return true;
  if (layer.width <= 0 || layer.height <= 0 ||
      layer.data.size() != static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height)) {
    if (error) *error = "tile layer '" + layer.name + "': data does not match its size";
    return false;
  }
  std::vector<TileKind> kinds;
  if (!Classify(map, layer, kinds, error)) return false;
  using Key = std::tuple<int, int, std::string>;  // kind, layer, tag
  std::map<Key, std::vector<uint8_t>> masks;
  // The map iterates in key order; this list keeps the order in which keys first appear in the
  // layer, and so the order of the groups.
  std::vector<Key> order;
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == TileKind::None) continue;
    const tiled::Tile* tile = TileOf(map, layer.data[i]);
    Defaults d = DefaultsOf(kinds[i]);
    // An unknown default layer name falls back to layer 0; only an explicit `layer` property that
    // can't be resolved is an error.
    int physicsLayer = std::max(0, Layers::NameToLayer(d.layer));
    if (const nlohmann::json* v = Prop(tile, layer, "layer"); v && !ParseLayer(*v, physicsLayer)) {
      if (error) *error = Where(layer, i, layer.width) + ": property 'layer' names no physics layer: " + v->dump();
      return false;
    }
    std::string tag = d.tag;
    if (const nlohmann::json* v = Prop(tile, layer, "tag")) {
      if (!v->is_string()) {
        if (error) *error = Where(layer, i, layer.width) + ": property 'tag' must be a string";
        return false;
      }
      tag = v->get<std::string>();
    }
    Key key{static_cast<int>(kinds[i]), physicsLayer, tag};
    auto [it, added] = masks.try_emplace(key);
    if (added) {
      // Each mask spans the whole layer, because MergeCells finds neighbours by row-major index.
      it->second.assign(kinds.size(), 0);
      order.push_back(key);
    }
    it->second[i] = 1;
  }
  double tw = map.tileWidth, th = map.tileHeight;
  for (const Key& key : order) {
    Group g;
    g.kind = static_cast<TileKind>(std::get<0>(key));
    g.layer = std::get<1>(key);
    g.tag = std::get<2>(key);
    // Whether a group is a trigger follows from its kind alone; overriding the layer or tag
    // doesn't change it.
    g.trigger = DefaultsOf(g.kind).trigger;
    for (const Rect& r : MergeCells(masks[key], layer.width, layer.height)) {
      // Cells become pixels here: with 16-pixel tiles and no offset, {2,1,3,1} spans (32, 16) to
      // (80, 32).
      double px = r.x * tw + layer.offsetX, py = r.y * th + layer.offsetY;
      Vec2 a = toWorld(px, py), b = toWorld(px + r.w * tw, py + r.h * th);
      // Sorting the corners keeps min below max even when toWorld flips an axis, as a y-down to
      // y-up mapping does.
      g.boxes.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
    out.push_back(std::move(g));
  }
  return true;
}

bool TileColliders::Build(Runtime& rt, const tiled::Map& map, const tiled::Layer& layer, GameObject* layerObject,
                          const ToWorld& toWorld, std::string* error) {
  std::vector<Group> groups;
  if (!BuildGroups(map, layer, toWorld, groups, error)) return false;
  Vec2 origin = layerObject->transform().position().xy();
  bool dormant = !layerObject->activeInHierarchy();
  for (Group& g : groups) {
    std::string name = std::string(KindName(g.kind)) + " colliders";
    GameObject* go = dormant ? rt.CreateDormant(name, &layerObject->transform(), layerObject->scene())
                             : rt.CreateObject(name, &layerObject->transform());
    go->transform().SetPosition({origin.x, origin.y, layerObject->transform().position().z});
    go->tag = g.tag;
    go->SetLayer(g.layer);
    for (auto& b : g.boxes) {
      // The boxes arrive in world units; the new object sits at the layer object's position, so
      // they are made relative to it.
      b.min -= origin;
      b.max -= origin;
    }
    // Boxes and the trigger flag go in before the collider goes live.
    go->SetActive(false);
    auto* col = go->AddComponent<TilemapCollider2D>();
    col->isTrigger = g.trigger;
    col->boxes = std::move(g.boxes);
    go->SetActive(true);
  }
  return true;
}

}  // namespace engine
