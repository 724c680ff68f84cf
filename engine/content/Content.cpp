/*
 * Builds dormant object trees from JSON templates, live objects and Tiled maps. Install plugs
 * these three routes into the Runtime. Templates and clones share TemplateBuilder, which creates
 * objects and components first and queues their fields, so that ApplyFields can resolve references
 * once the tree stands; a clone is written out as a template and built again. A map becomes a
 * TiledScenePlan, which loads ahead in steps, places the objects, then applies template fields and
 * map properties. The content root, hooks and parsed files are shared by the whole process.
 */
#include "engine/content/Content.h"
#include "BuildPaths.h"
#include "engine/content/MapShape.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/Registry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A static inside a function is built on first use, here and in the accessors below, so hooks
// registered while other files' globals are being initialised find their list ready.
std::string& RootDir() {
  static std::string root = GAME_CONTENT_DIR;
  return root;
}

std::vector<Content::TileLayerHook>& TileHooks() {
  static std::vector<Content::TileLayerHook> h;
  return h;
}
std::vector<Content::MapHook>& MapHooks() {
  static std::vector<Content::MapHook> h;
  return h;
}

std::vector<Content::MapPreparer>& MapPreparers() {
  static std::vector<Content::MapPreparer> p;
  return p;
}

// One cached load: either the parsed tree, or a null json with the message. Failures are kept too,
// so a file that was missing stays missing until ClearCaches.
struct CachedJson {
  std::shared_ptr<const Json> json;
  std::string error;
};
std::map<std::string, CachedJson>& JsonCache() {
  static std::map<std::string, CachedJson> c;
  return c;
}

// Labels are made for every object built (error messages name the file); working one out asks
// the file system, so each file's is kept, per content root.
const std::string& FileLabel(const std::string& file) {
  static std::map<std::string, std::string> labels;
  static std::string labelsRoot;
  if (labelsRoot != RootDir()) {
    labels.clear();
    labelsRoot = RootDir();
  }
  auto it = labels.find(file);
  if (it != labels.end()) return it->second;
  std::error_code ec;
  // Most files are named from the root itself: spelt out lexically, no file system question.
  fs::path rel = fs::path(file).lexically_normal().lexically_relative(fs::path(RootDir()).lexically_normal());
  // A lexical result that is empty or climbs out with ".." may just come from a different spelling
  // of the path, relative against absolute for instance, so the file system is asked after all.
  if (rel.empty() || rel.native().rfind("..", 0) == 0) rel = fs::relative(file, RootDir(), ec);
  std::string label = file;
  // With root "/g/content", the file "/g/content/templates/a.json" is labelled
  // "content/templates/a.json". What still lies outside the root keeps its path as given.
  if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) label = "content/" + rel.generic_string();
  // A std::map does not move its entries, so the returned reference stays valid until a change of
  // root clears the labels.
  return labels.emplace(file, std::move(label)).first->second;
}

// Parsed JSON of a file, cached; null with *error naming the file on failure.
std::shared_ptr<const Json> LoadJson(const std::string& file, std::string* error) {
  auto& cache = JsonCache();
  auto it = cache.find(file);
  if (it == cache.end()) {
    CachedJson entry;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      entry.error = FileLabel(file) + ": cannot read the file";
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
      Json j = Json::parse(ss.str(), nullptr, false);
      if (j.is_discarded()) {
        // Parse again with exceptions only to get the position for the message.
        try {
          Json again = Json::parse(ss.str());
        } catch (const Json::parse_error& e) {
          entry.error = FileLabel(file) + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
        }
        if (entry.error.empty()) entry.error = FileLabel(file) + ": not valid JSON";
      } else {
        entry.json = std::make_shared<const Json>(std::move(j));
      }
    }
    it = cache.emplace(file, std::move(entry)).first;
  }
  // The message comes from the cache entry, so a repeated load of a bad file reports the same
  // error as the first.
  if (!it->second.json && error) *error = it->second.error;
  // Sharing ownership lets a caller go on reading the tree even if ClearCaches runs meanwhile.
  return it->second.json;
}

// ------------------------------------------------------------------------- template builder

struct PendingFields {
  // Field values waiting for ApplyFields. They wait because a field may refer to an object that is
  // built later, such as a child. The context is a bare pointer owned by the builder, so an entry
  // must not outlive it.
  Component* component;
  const ComponentType* type;
  Json fields;
  std::string where;  // "file: object 'a/b': component 'T'"
  FieldContext* context;
};

// Resolves object references for fields of a template or a copy. Templates name objects by path
// from the context's root; copies use the {"$object": id} form.
class TreeContext : public FieldContext {
 public:
  GameObject* root = nullptr;
  const std::map<uint64_t, GameObject*>* cloneMap = nullptr;  // original id -> copy

  GameObject* ResolveObject(const Json& ref, std::string* error) override {
    if (ref.is_object() && ref.contains("$object") && ref["$object"].is_number_unsigned()) {
      uint64_t id = ref["$object"].get<uint64_t>();
      // A reference to an object inside the copied tree moves to its counterpart in the copy. One
      // that points outside the tree is not in the map and falls through to the search by id, so
      // it keeps its target.
      if (cloneMap) {
        auto it = cloneMap->find(id);
        if (it != cloneMap->end()) return it->second;
      }
      for (GameObject* g : Runtime::Current().AllObjects())
        if (g->id() == id) return g;
      *error = "the referenced object no longer exists";
      return nullptr;
    }
    if (!ref.is_string()) {
      *error = std::string("expected an object path, got ") + JsonTypeName(ref);
      return nullptr;
    }
    std::string path = ref.get<std::string>();
    if (path == "." || path == "/") return root;
    // "/Gun/Barrel" and "Gun/Barrel" mean the same object: both start at the context's root, not
    // at the object that holds the field.
    if (!path.empty() && path[0] == '/') path = path.substr(1);
    Transform* t = root->transform().Find(path);
    if (!t) {
      *error = "no object '" + path + "' in '" + root->name + "'";
      return nullptr;
    }
    return t->gameObject();
  }
  std::string DescribeObject(const GameObject* go) const override { return "'" + go->name + "'"; }
};

// Builds one or more trees in two phases: Build creates objects and components and queues fields,
// then ApplyFields writes them. On failure Build returns null and leaves what it made so far,
// which callers drop through root().
class TemplateBuilder {
 public:
  TemplateBuilder(Runtime& rt) : _rt(rt) {}

  // Builds `node` (from `file`) dormant. Fields are queued, not yet applied.
  GameObject* Build(const Json& node, const std::string& file, Transform* parent, Scene* scene, const std::string& path,
                    TreeContext* ctx, int depth, std::string* error) {
    const std::string label = FileLabel(file);
    // The depth grows with template includes, not with children, and this check is what ends a
    // template that includes itself. The comma expression stores the message and then returns
    // null, a form used throughout this method.
    if (depth > 32) return *error = label + ": templates nest deeper than 32 levels (a template includes itself?)", nullptr;
    if (!node.is_object()) return *error = label + ": object '" + path + "': expected a JSON object", nullptr;
    static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "template", "comment"};
    for (auto& [k, v] : node.items()) {
      bool known = false;
      for (const char* key : kKeys) known |= k == key;
      if (!known) return *error = label + ": object '" + path + "': unknown member '" + k + "'", nullptr;
    }

    GameObject* go = nullptr;
    TreeContext* ownCtx = ctx;
    if (node.contains("template")) {
      if (!node["template"].is_string())
        return *error = label + ": object '" + path + "': member 'template': expected a string", nullptr;
      std::string sub = node["template"].get<std::string>();
      std::string subFile = Content::TemplateFile(sub);
      auto j = LoadJson(subFile, error);
      if (!j) return nullptr;
      // The included file gets a context of its own, so paths written in it are resolved within
      // the included object, wherever that is placed.
      auto subCtx = std::make_unique<TreeContext>();
      TreeContext* sc = subCtx.get();
      _contexts.push_back(std::move(subCtx));
      go = Build(*j, subFile, parent, scene, path, sc, depth + 1, error);
      if (!go) return nullptr;
      // Set after the build because the included file may itself start with a "template" member;
      // then its own top object comes from a deeper call that works with another context.
      sc->root = go;
    } else {
      // The last part of the path names the object: "Tank/Gun/Barrel" gives "Barrel". A "name"
      // member replaces it below.
      std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
      go = _rt.CreateDormant(name, parent, scene);
      if (!ctx->root) ctx->root = go;
    }
    // Recorded as soon as the first object exists, before anything below can fail, so root() leads
    // to the half-built tree even when Build returns null.
    if (!_root) _root = go;

    std::string where = label + ": object '" + path + "'";
    std::string err;
    if (node.contains("name")) {
      if (!node["name"].is_string()) return *error = where + ": member 'name': expected a string", nullptr;
      go->name = node["name"].get<std::string>();
    }
    if (node.contains("tag")) {
      if (!node["tag"].is_string()) return *error = where + ": member 'tag': expected a string", nullptr;
      go->tag = node["tag"].get<std::string>();
    }
    if (node.contains("layer")) {
      const Json& l = node["layer"];
      // Stays -1 for a value that is neither an integer nor a string, so the range check below
      // rejects that as well.
      int layer = -1;
      if (l.is_number_integer()) layer = l.get<int>();
      if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
      if (layer < 0 || layer > 31) return *error = where + ": member 'layer': no layer " + l.dump(), nullptr;
      go->SetLayer(layer);
    }
    if (node.contains("active")) {
      if (!node["active"].is_boolean()) return *error = where + ": member 'active': expected a bool", nullptr;
      go->SetActive(node["active"].get<bool>());
    }
    TreeContext dummy;
    Vec3 v;
    if (node.contains("position")) {
      v = go->transform().localPosition();
      if (!FieldCodec<Vec3>::Read(v, node["position"], dummy, &err)) return *error = where + ": member 'position': " + err, nullptr;
      go->transform().SetLocalPosition(v);
    }
    if (node.contains("rotation")) {
      v = go->transform().localEulerAngles();
      if (!FieldCodec<Vec3>::Read(v, node["rotation"], dummy, &err)) return *error = where + ": member 'rotation': " + err, nullptr;
      go->transform().SetLocalEulerAngles(v);
    }
    if (node.contains("scale")) {
      v = go->transform().localScale();
      if (!FieldCodec<Vec3>::Read(v, node["scale"], dummy, &err)) return *error = where + ": member 'scale': " + err, nullptr;
      go->transform().SetLocalScale(v);
    }

    if (node.contains("components")) {
      const Json& comps = node["components"];
      if (!comps.is_array()) return *error = where + ": member 'components': expected a list", nullptr;
      for (size_t i = 0; i < comps.size(); ++i) {
        const Json& c = comps[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return *error = where + ": component " + std::to_string(i) + ": needs a string member 'type'", nullptr;
        std::string typeName = c["type"].get<std::string>();
        std::string cwhere = where + ": component '" + typeName + "'";
        for (auto& [k, val] : c.items())
          if (k != "type" && k != "fields" && k != "enabled" && k != "comment")
            return *error = cwhere + ": unknown member '" + k + "'", nullptr;
        const ComponentType* type = ComponentRegistry::Get().Find(typeName);
        if (!type) return *error = cwhere + ": unknown component type", nullptr;
        // Overrides on a nested template's object reuse the component it already has.
        Component* comp = nullptr;
        // The search compares exact types, so a derived component does not match an entry for its
        // base. Without "template" it is skipped and the entry creates a new component.
        if (node.contains("template"))
          for (auto& existing : go->components())
            if (std::type_index(typeid(*existing)) == type->type) comp = existing.get();
        if (!comp) {
          if (!type->create) return *error = cwhere + ": component type cannot be created (abstract)", nullptr;
          comp = go->AddComponent(type->create(), type->hooks);
        }
        if (c.contains("enabled")) {
          if (!c["enabled"].is_boolean()) return *error = cwhere + ": member 'enabled': expected a bool", nullptr;
          comp->SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) {
          if (!c["fields"].is_object()) return *error = cwhere + ": member 'fields': expected an object", nullptr;
          // Queued after the fields of an included template, which were added during the nested
          // Build. ApplyFields keeps that order, so the outer file's value is written last and
          // wins.
          pending.push_back(PendingFields{comp, type, c["fields"], cwhere, ctx});
        }
      }
    }
    if (node.contains("children")) {
      const Json& ch = node["children"];
      if (!ch.is_array()) return *error = where + ": member 'children': expected a list", nullptr;
      for (size_t i = 0; i < ch.size(); ++i) {
        // An unnamed child is called after its index, so the third one becomes "child2", both in
        // error paths and as the object's first name.
        std::string childName = ch[i].is_object() && ch[i].contains("name") && ch[i]["name"].is_string()
                                    ? ch[i]["name"].get<std::string>()
                                    : "child" + std::to_string(i);
        // The depth is passed on unchanged, so a deep tree of plain children does not use up the
        // include limit.
        if (!Build(ch[i], file, &go->transform(), nullptr, path + "/" + childName, ownCtx, depth, error)) return nullptr;
      }
    }
    return go;
  }

  // Writes the queued fields in order and stops at the first bad one, leaving the earlier ones
  // written. Call it once, after the trees are complete: the queue is not emptied, so a second
  // call would write the values again.
  bool ApplyFields(std::string* error) {
    for (auto& p : pending) {
      for (auto& [name, value] : p.fields.items()) {
        const FieldInfo* f = ComponentRegistry::Get().FindField(*p.type, name);
        if (!f) return *error = p.where + ": unknown field '" + name + "'", false;
        std::string err;
        if (!f->read(*p.component, value, *p.context, &err)) return *error = p.where + ": field '" + name + "': " + err, false;
      }
    }
    return true;
  }

  // Contexts are held by pointer so that their addresses stay the same when the vector grows;
  // queued fields point to them until ApplyFields.
  TreeContext* NewContext() {
    _contexts.push_back(std::make_unique<TreeContext>());
    return _contexts.back().get();
  }

  std::vector<PendingFields> pending;
  GameObject* root() const { return _root; }

 private:
  Runtime& _rt;
  GameObject* _root = nullptr;
  std::vector<std::unique_ptr<TreeContext>> _contexts;
};

// Serialises a live tree into the template form, for copies.
Json Serialise(GameObject* go) {
  Json node;
  node["name"] = go->name;
  node["tag"] = go->tag;
  node["layer"] = go->layer();
  node["active"] = go->activeSelf();
  Transform& t = go->transform();
  node["position"] = FieldCodec<Vec3>::Write(t.localPosition());
  node["rotation"] = FieldCodec<Vec3>::Write(t.localEulerAngles());
  node["scale"] = FieldCodec<Vec3>::Write(t.localScale());
  Json comps = Json::array();
  for (auto& c : go->components()) {
    // Looked up by the component's actual type, so an unregistered subclass is left out, not saved
    // as its base.
    const ComponentType* type = ComponentRegistry::Get().Find(std::type_index(typeid(*c)));
    if (!type) {
      Log::Warning("Copy of '", go->name, "': component ", c->ClassName(), " is not registered and is left out");
      continue;
    }
    Json fields = Json::object();
    // A field without a writer is not stored, so in the copy it keeps the value the new component
    // starts with.
    for (const FieldInfo* f : ComponentRegistry::Get().AllFields(*type))
      if (f->write) fields[f->name] = f->write(*c);
    comps.push_back(Json{{"type", type->name}, {"enabled", c->enabled()}, {"fields", fields}});
  }
  node["components"] = comps;
  Json children = Json::array();
  // Written in child order, which PairUp relies on to match originals with copies.
  for (Transform* ch : t.children()) children.push_back(Serialise(ch->gameObject()));
  node["children"] = children;
  return node;
}

// Maps the original's ids to the copied objects by walking both trees side by side. Children are
// matched by position, not by name, so siblings with equal names are kept apart. The loop stops at
// the shorter list.
void PairUp(GameObject* original, GameObject* copy, std::map<uint64_t, GameObject*>& out) {
  out[original->id()] = copy;
  auto& a = original->transform().children();
  auto& b = copy->transform().children();
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) PairUp(a[i]->gameObject(), b[i]->gameObject(), out);
}

// ------------------------------------------------------------------------------ scene plan

std::string TiledColorToOurs(const std::string& s) {
  // Tiled writes "#AARRGGBB"; fields take "#RRGGBBAA".
  if (s.size() == 9 && s[0] == '#') return "#" + s.substr(3) + s.substr(1, 2);
  // Other forms pass unchanged, such as "#FF0000" without alpha; "#80FF0000" was turned into
  // "#FF000080" above.
  return s;
}

// Resolves references in map properties, which name objects by their Tiled id.
class MapContext : public FieldContext {
 public:
  // Filled as objects are placed, and read only once the whole map stands, so a property can refer
  // to an object in a later layer.
  std::map<int, GameObject*> byId;
  GameObject* ResolveObject(const Json& ref, std::string* error) override {
    if (!ref.is_number_integer()) {
      *error = std::string("expected a map object id, got ") + JsonTypeName(ref);
      return nullptr;
    }
    int id = ref.get<int>();
    // Tiled writes 0 for an object property that is not set, so this is a null reference and no
    // error.
    if (id == 0) return nullptr;
    auto it = byId.find(id);
    if (it == byId.end()) {
      *error = "no map object with id " + std::to_string(id);
      return nullptr;
    }
    return it->second;
  }
  std::string DescribeObject(const GameObject* go) const override { return "'" + go->name + "'"; }
};

// The plan for one Tiled map. PrepareStep does a small piece of loading per call and returns false
// when nothing is left; Build then creates the scene's objects. Loading ahead only warms caches,
// so errors are left for Build to report.
class TiledScenePlan : public ScenePlan {
 public:
  std::shared_ptr<const tiled::Map> map;

  // The services' map preparers first, then the files named by the templates the map places,
  // one template a step.
  bool PrepareStep(Runtime&) override {
    const auto& preparers = MapPreparers();
    // A preparer that returns true is called again on the next step with the next piece; false
    // moves on to the next preparer, from piece 0, within the same step. If preparer 0 accepts
    // pieces 0 and 1 and refuses 2, the third step goes straight on to preparer 1.
    for (; _prepared < preparers.size(); ++_prepared, _piece = 0)
      if (preparers[_prepared](map, _piece++)) return true;
    if (!_listed) {
      // The template list is made once, on the first step that finds the preparers finished.
      // Without the flag, the emptied list would be filled again and the steps would not end.
      _listed = true;
      std::function<void(const tiled::Layer&)> list = [&](const tiled::Layer& l) {
        for (auto& sub : l.layers) list(sub);
        for (auto& o : l.objects)
          if (!o.type.empty() && std::find(_templates.begin(), _templates.end(), o.type) == _templates.end())
            _templates.push_back(o.type);
      };
      for (auto& l : map->layers) list(l);
    }
    if (_templates.empty()) return false;
    PreloadTemplate(_templates.front(), 0);
    _templates.erase(_templates.begin());
    return true;
  }

  // Works in a fixed order: map hooks, layers, the queued template fields, then the map's own
  // properties. Each stage relies on what the ones before it created.
  bool Build(Runtime& rt, Scene& scene, std::string* error) override {
    const std::string label = FileLabel(map->path);
    GameObject* mapObject = rt.CreateDormant("Map", nullptr, &scene);
    for (auto& hook : MapHooks())
      if (!hook(map, mapObject, error)) return false;

    TemplateBuilder builder(rt);
    MapContext mapCtx;
    struct Override {
      // obj points into the map, which the plan keeps alive, so the pointer holds until the
      // properties are applied.
      GameObject* go;
      const tiled::MapObject* obj;
      std::string where;
    };
    std::vector<Override> overrides;

    std::function<bool(const tiled::Layer&, double, double)> walk = [&](const tiled::Layer& layer, double ox, double oy) {
      // Offsets add up through nested groups: a layer offset by 8 pixels inside a group offset by
      // 16 places its objects 24 pixels along.
      double lx = ox + layer.offsetX, ly = oy + layer.offsetY;
      switch (layer.kind) {
        case tiled::Layer::Kind::Group:
          for (auto& l : layer.layers)
            if (!walk(l, lx, ly)) return false;
          return true;
        case tiled::Layer::Kind::Tile: {
          GameObject* lo = rt.CreateDormant(layer.name, &mapObject->transform(), nullptr);
          for (auto& hook : TileHooks())
            if (!hook(map, layer, lo, error)) return false;
          return true;
        }
        case tiled::Layer::Kind::Object:
          for (auto& obj : layer.objects)
            if (!_PlaceObject(rt, scene, builder, mapCtx, obj, lx, ly, label, layer, overrides, error)) return false;
          return true;
        // Other layer kinds create nothing and are not an error.
        default:
          return true;
      }
    };
    for (auto& l : map->layers)
      if (!walk(l, 0, 0)) return false;

    // Waits until the layers are done so that the builder's queue is complete. Properties come
    // after it, so a value set on the map object replaces the template's.
    if (!builder.ApplyFields(error)) return false;
    for (auto& o : overrides)
      if (!_ApplyProperties(o.go, *o.obj, mapCtx, o.where, error)) return false;
    return true;
  }

 private:
  size_t _prepared = 0, _piece = 0;  // the map preparer at work and its next piece
  bool _listed = false;
  std::vector<std::string> _templates;  // still to prepare, in the order the map places them

  // Reads every field of the template's objects (nested templates and children included) that
  // names files, the way the build will; nothing is built.
  static void PreloadTemplate(const std::string& resourcePath, int depth) {
    // Errors are dropped while loading ahead; the build meets the same cached failure and reports
    // it with its place in the map.
    std::string ignored;
    if (auto j = LoadJson(Content::TemplateFile(resourcePath), &ignored)) PreloadNode(*j, depth);
  }
  static void PreloadNode(const Json& node, int depth) {
    if (!node.is_object() || depth > 32) return;  // as deep as a build goes
    if (auto sub = node.find("template"); sub != node.end() && sub->is_string())
      PreloadTemplate(sub->get<std::string>(), depth + 1);
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
      for (const Json& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string() || !c.contains("fields") ||
            !c["fields"].is_object())
          continue;
        const ComponentType* type = ComponentRegistry::Get().Find(c["type"].get<std::string>());
        // Unknown types and fields are passed over here, since the build checks them and names
        // them.
        if (!type) continue;
        for (auto& [name, value] : c["fields"].items())
          if (const FieldInfo* f = ComponentRegistry::Get().FindField(*type, name); f && f->preload) f->preload(value);
      }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
      for (const Json& child : *children) PreloadNode(child, depth + 1);
  }

  // A template because Override is local to Build and cannot be named here.
  template <class Ov>
  bool _PlaceObject(Runtime& rt, Scene& scene, TemplateBuilder& builder, MapContext& mapCtx, const tiled::MapObject& obj,
                    double ox, double oy, const std::string& label, const tiled::Layer& layer, std::vector<Ov>& overrides,
                    std::string* error) {
    std::string where = label + ": layer '" + layer.name + "' object " + std::to_string(obj.id) +
                        (obj.name.empty() ? "" : " ('" + obj.name + "')");
    double px = obj.x + ox, py = obj.y + oy;
    if (obj.gid != 0) {
      px += obj.width / 2;  // tile objects sit on their bottom edge
    } else if (!obj.point && (obj.width > 0 || obj.height > 0)) {
      // Tiled gives a shape's top-left corner while the object is placed at its centre: a 32 by 16
      // rectangle at (64, 48) goes to (80, 56). Points and outlines without a size keep their own
      // position.
      px += obj.width / 2;
      py += obj.height / 2;
    }
    Vec2 pos = Content::MapToWorld(*map, px, py);
    GameObject* go = nullptr;
    if (obj.type.empty()) {
      go = rt.CreateDormant(obj.name.empty() ? "Object" + std::to_string(obj.id) : obj.name, nullptr, &scene);
    } else {
      std::string file = Content::TemplateFile(obj.type);
      std::string err;
      auto j = LoadJson(file, &err);
      if (!j) return *error = where + ": template '" + obj.type + "': " + err, false;
      TreeContext* ctx = builder.NewContext();
      // For a type without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole type
      // becomes the name.
      go = builder.Build(*j, file, nullptr, &scene, obj.type.substr(obj.type.rfind('/') + 1), ctx, 0, &err);
      if (!go) return *error = where + ": " + err, false;
      if (!obj.name.empty()) go->name = obj.name;
    }
    Vec3 p = go->transform().localPosition();
    // The map decides x and y, but z stays as the template set it, which keeps its depth.
    go->transform().SetLocalPosition({pos.x, pos.y, p.z});
    if (obj.rotation != 0) {
      Vec3 e = go->transform().localEulerAngles();
      // Tiled turns clockwise with y pointing down, while world y points up, so the angle changes
      // sign. The template's x and y angles are kept.
      go->transform().SetLocalEulerAngles({e.x, e.y, static_cast<float>(-obj.rotation)});
    }
    // Only switches off: a visible map object does not wake a template that says inactive. An
    // "active" property is applied later and can still overrule this.
    if (!obj.visible) go->SetActive(false);
    // Must follow the position and rotation above, because the outline's points become children at
    // world positions and would be carried along if the object moved afterwards.
    _GiveShape(rt, *go, obj, ox, oy);
    mapCtx.byId[obj.id] = go;
    overrides.push_back(Ov{go, &obj, where});
    return true;
  }

  // Hands the drawn outline or size to the components that accept a MapShape. It runs while the
  // map is still being placed, before the template's fields are applied, so a receiver cannot
  // count on those values yet.
  void _GiveShape(Runtime& rt, GameObject& go, const tiled::MapObject& obj, double ox, double oy) {
    MapShape shape;
    const auto& verts = obj.polyline.empty() ? obj.polygon : obj.polyline;
    // A polygon is closed and a polyline is open; if both are present, the polyline is used.
    shape.closed = obj.polyline.empty() && !obj.polygon.empty();
    if (!verts.empty()) {
      for (size_t i = 0; i < verts.size(); ++i) {
        Vec2 w = Content::MapToWorld(*map, obj.x + ox + verts[i].first, obj.y + oy + verts[i].second);
        shape.points.push_back(w);
        GameObject* p = rt.CreateDormant("P" + std::to_string(i), &go.transform(), nullptr);
        // Vertices also become children P0, P1 and so on, at the object's own depth.
        p->transform().SetPosition({w.x, w.y, go.transform().position().z});
      }
    } else if (obj.gid == 0 && !obj.point) {
      // Sizes are given in tiles, the world unit of MapToWorld: 64 by 32 pixels on 16-pixel tiles
      // makes 4 by 2. A tile size of zero counts as 1 to avoid dividing by it.
      double tw = map->tileWidth > 0 ? map->tileWidth : 1, th = map->tileHeight > 0 ? map->tileHeight : 1;
      shape.size = {static_cast<float>(obj.width / tw), static_cast<float>(obj.height / th)};
    }
    // The cast goes sideways from Component to the receiver interface, so a component takes part
    // just by also deriving from it, and several on one object are all told.
    for (auto& c : go.components())
      if (auto* r = dynamic_cast<MapShapeReceiver*>(c.get())) r->OnMapShape(shape);
  }

  // Applies the properties set on a map object, in their stored order. The names tag, layer,
  // active, rotationY and z act on the object itself and are tested first, so a component field
  // with such a name needs the "Component.field" form.
  bool _ApplyProperties(GameObject* go, const tiled::MapObject& obj, MapContext& ctx, const std::string& where,
                        std::string* error) {
    for (auto& prop : obj.properties) {
      std::string pwhere = where + ": property '" + prop.name + "'";
      Json value = prop.value;
      // Converted before the field reads it, because Tiled puts alpha first.
      if (prop.type == "color" && value.is_string()) value = TiledColorToOurs(value.get<std::string>());
      if (prop.name == "tag") {
        if (!value.is_string()) return *error = pwhere + ": expected a string", false;
        go->tag = value.get<std::string>();
        continue;
      }
      if (prop.name == "layer") {
        int l = value.is_number_integer() ? value.get<int>() : value.is_string() ? Layers::NameToLayer(value.get<std::string>()) : -1;
        if (l < 0 || l > 31) return *error = pwhere + ": no layer " + value.dump(), false;
        go->SetLayer(l);
        continue;
      }
      if (prop.name == "active") {
        if (!value.is_boolean()) return *error = pwhere + ": expected a bool", false;
        go->SetActive(value.get<bool>());
        continue;
      }
      if (prop.name == "rotationY" || prop.name == "z") {
        if (!value.is_number()) return *error = pwhere + ": expected a number", false;
        Transform& t = go->transform();
        if (prop.name == "z") {
          Vec3 lp = t.localPosition();
          t.SetLocalPosition({lp.x, lp.y, value.get<float>()});
        } else {
          Vec3 e = t.localEulerAngles();
          t.SetLocalEulerAngles({e.x, value.get<float>(), e.z});
        }
        continue;
      }
      std::string compName, field = prop.name;
      // Split at the last dot: "AudioSource.volume" means field "volume" of component
      // "AudioSource". Without a dot, the first component that has the field takes the value.
      size_t dot = prop.name.rfind('.');
      if (dot != std::string::npos) {
        compName = prop.name.substr(0, dot);
        field = prop.name.substr(dot + 1);
      }
      Component* target = nullptr;
      const FieldInfo* info = nullptr;
      for (auto& c : go->components()) {
        const ComponentType* t = ComponentRegistry::Get().Find(std::type_index(typeid(*c)));
        if (!t) continue;
        if (!compName.empty()) {
          const ComponentType* wanted = ComponentRegistry::Get().Find(compName);
          // An unknown component name gives null, which matches nothing here, so it ends in the
          // error below the loop.
          if (wanted != t) continue;
        }
        if (const FieldInfo* f = ComponentRegistry::Get().FindField(*t, field)) {
          target = c.get();
          info = f;
          break;
        }
      }
      if (!info) return *error = pwhere + ": no component of '" + go->name + "' has this field", false;
      std::string err;
      if (!info->read(*target, value, ctx, &err)) return *error = pwhere + ": " + err, false;
    }
    return true;
  }
};

}  // namespace

const std::string& Content::Root() { return RootDir(); }
// Cached trees belong to the old root and are dropped. Labels need no call, as FileLabel notices
// the new root by itself.
void Content::SetRoot(std::string dir) {
  RootDir() = std::move(dir);
  ClearCaches();
}

std::string Content::TemplateFile(const std::string& resourcePath) {
  // Asked for every object built: plain names are joined as strings, as the path join would.
  const std::string& root = RootDir();
  // The quick way is taken only where a path join would give the same text, since this string is
  // also the cache key. "ui/Button" under "/g/content" gives
  // "/g/content/templates/ui/Button.json"; a leading slash, a trailing one on the root or an empty
  // part goes through fs::path.
  if (!root.empty() && root.back() != '/' && !resourcePath.empty() && resourcePath.front() != '/')
    return root + "/templates/" + resourcePath + ".json";
  return (fs::path(RootDir()) / "templates" / (resourcePath + ".json")).string();
}

std::string Content::SceneFile(const std::string& nameOrPath) {
  // A name ending in ".tmj" is taken as a complete path; others are looked up under "scenes". The
  // length test keeps a bare ".tmj" from counting as a path.
  if (nameOrPath.size() > 4 && nameOrPath.compare(nameOrPath.size() - 4, 4, ".tmj") == 0) return nameOrPath;
  return (fs::path(RootDir()) / "scenes" / (nameOrPath + ".tmj")).string();
}

std::string Content::AssetFile(const std::string& relative) { return (fs::path(RootDir()) / relative).string(); }

// Drops the parsed files only; registered hooks and preparers stay.
void Content::ClearCaches() { JsonCache().clear(); }

// Hooks run in the order they were added, and the first that returns false stops the build.
void Content::AddTileLayerHook(TileLayerHook hook) { TileHooks().push_back(std::move(hook)); }
void Content::AddMapHook(MapHook hook) { MapHooks().push_back(std::move(hook)); }

void Content::AddMapPreparer(MapPreparer preparer) { MapPreparers().push_back(std::move(preparer)); }

// Turns map pixels, with y down from the top, into world units of one tile, with y up from the
// bottom. On a map 10 tiles high with 16-pixel tiles, (32, 16) becomes (2, 9).
Vec2 Content::MapToWorld(const tiled::Map& map, double px, double py) {
  double tw = map.tileWidth > 0 ? map.tileWidth : 1, th = map.tileHeight > 0 ? map.tileHeight : 1;
  return {static_cast<float>(px / tw), static_cast<float>((map.height * th - py) / th)};
}

GameObject* Content::BuildTemplate(Runtime& rt, const std::string& resourcePath, Transform* parent, Scene* scene,
                                   std::string* error) {
  std::string file = TemplateFile(resourcePath);
  auto j = LoadJson(file, error);
  if (!j) return nullptr;
  TemplateBuilder b(rt);
  TreeContext* ctx = b.NewContext();
  std::string name = resourcePath.substr(resourcePath.rfind('/') == std::string::npos ? 0 : resourcePath.rfind('/') + 1);
  GameObject* go = b.Build(*j, file, parent, scene, name, ctx, 0, error);
  // The test stops at a failed Build, so fields are not applied to half a tree. Either failure
  // discards what was made, through root(), because go may be null while objects exist.
  if (!go || !b.ApplyFields(error)) {
    if (b.root()) rt.DiscardDormant(b.root());
    return nullptr;
  }
  return go;
}

// Registers the callbacks through which the Runtime instantiates templates, clones objects and
// plans scenes. The first two capture a pointer to the Runtime, so it must outlive them.
void Content::Install(Runtime& rt) {
  Runtime* r = &rt;
  rt.SetTemplateInstantiator([r](const std::string& path, Transform* parent, std::string* error) {
    return BuildTemplate(*r, path, parent, nullptr, error);
  });
  rt.SetObjectCloner([r](GameObject* original, Transform* parent, std::string* error) -> GameObject* {
    Json node = Serialise(original);
    TemplateBuilder b(*r);
    TreeContext* ctx = b.NewContext();
    std::map<uint64_t, GameObject*> pairs;
    // The map is still empty here, which is fine because references are not resolved until
    // ApplyFields.
    ctx->cloneMap = &pairs;
    GameObject* go = b.Build(node, "copy of '" + original->name + "'", parent, nullptr, original->name, ctx, 0, error);
    // Has to come between Build and ApplyFields: the copies do not exist earlier, and without the
    // pairs a reference inside the copy would still point into the original. If the original has
    // id 7 and its child id 8, a field holding 8 gets the copied child.
    if (go) PairUp(original, go, pairs);
    if (!go || !b.ApplyFields(error)) {
      if (b.root()) r->DiscardDormant(b.root());
      return nullptr;
    }
    return go;
  });
  rt.SetScenePlanner([](const std::string& nameOrPath, std::string* error) -> std::unique_ptr<ScenePlan> {
    std::string file = SceneFile(nameOrPath);
    tiled::LoadError le;
    auto map = tiled::LoadMap(file, &le);
    if (!map) {
      *error = le.message.empty() ? FileLabel(file) + ": cannot load the map" : le.message;
      return nullptr;
    }
    auto plan = std::make_unique<TiledScenePlan>();
    plan->name = fs::path(file).stem().string();
    plan->path = file;
    // The map moves into shared ownership because preparers and hooks are handed the same pointer
    // as the plan.
    plan->map = std::make_shared<const tiled::Map>(std::move(*map));
    // Check every template the map places before anything is built.
    std::function<bool(const tiled::Layer&)> check = [&](const tiled::Layer& l) {
      for (auto& sub : l.layers)
        if (!check(sub)) return false;
      // Parses just the files the map names directly; templates included by those are met later.
      // The parsed trees stay in the cache, so the later steps do not read them again.
      for (auto& o : l.objects)
        if (!o.type.empty() && !LoadJson(TemplateFile(o.type), error)) {
          *error = FileLabel(file) + ": layer '" + l.name + "' object " + std::to_string(o.id) + ": template '" + o.type +
                   "': " + *error;
          return false;
        }
      return true;
    };
    for (auto& l : plan->map->layers)
      if (!check(l)) return nullptr;
    return plan;
  });
}

}  // namespace engine
