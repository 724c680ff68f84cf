/*
 * Loads key files into shared, read-only KeyObject assets and lets component fields name them by
 * path. A field read goes through FieldCodec::Read to KeyObject::Load, which looks in the cache
 * and parses the JSON file only on a miss. Errors travel back as text in *error, with a null or
 * false result.
 */
#include "game/levels/keys/KeyObject.h"

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "engine/content/Content.h"

namespace game {

namespace {

struct Cache {
  std::map<std::string, const KeyObject*> byFile;
  // Everything ever handed out, so that pointers outlive a cache clear.
  std::vector<std::unique_ptr<KeyObject>> owned;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Drops a trailing ".json", so "keys/Key01.json" and "keys/Key01" share one cache entry and one
// stored path.
std::string Normalised(std::string path) {
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
  return path;
}

// A missing field counts as success and leaves `out` at its default. An integer is taken by value
// and a string is looked up by name; anything else fails with the reason in *error.
template <class E>
bool ReadEnum(const engine::Json& j, const char* field, E& out, std::string* error) {
  if (!j.contains(field)) return true;
  const engine::Json& v = j[field];
  if (v.is_number_integer()) {
    out = static_cast<E>(v.get<int>());
    return true;
  }
  if (v.is_string())
    if (auto e = engine::EnumParse<E>(v.get<std::string>())) {
      out = *e;
      return true;
    }
  *error = std::string("'") + field + "' is " + v.dump() + ", not a known value";
  return false;
}

std::unique_ptr<KeyObject> Parse(const std::string& path, const std::string& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "key '" + path + "': no file " + file;
    return nullptr;
  }
  // Exceptions are off here, so a syntax error comes back as a discarded value, which the next
  // check turns into an error text.
  engine::Json j = engine::Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "key '" + path + "': " + file + " is not a JSON object";
    return nullptr;
  }
  auto key = std::make_unique<KeyObject>();
  key->path = path;
  std::string why;
  if (!ReadEnum(j, "keyId", key->keyId, &why) || !ReadEnum(j, "sceneId", key->sceneId, &why) ||
      !ReadEnum(j, "doorId", key->doorId, &why)) {
    *error = "key '" + path + "': " + why;
    return nullptr;
  }
  // ReadEnum lets a missing keyId pass, which leaves None. It is refused here because None stands
  // for carrying no key.
  if (key->keyId == KeyId::None) {
    *error = "key '" + path + "': no keyId";
    return nullptr;
  }
  if (j.contains("keySprite") && j["keySprite"].is_string() && !j["keySprite"].get<std::string>().empty()) {
    key->keySprite = engine::Sprite::Load(j["keySprite"].get<std::string>(), &why);
    if (!key->keySprite) {
      *error = "key '" + path + "': keySprite: " + why;
      return nullptr;
    }
  }
  return key;
}

}  // namespace

const KeyObject* KeyObject::Load(const std::string& contentPath, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  const std::string path = Normalised(contentPath);
  const std::string file = engine::Content::AssetFile(path + ".json");
  Cache& cache = TheCache();
  if (auto it = cache.byFile.find(file); it != cache.byFile.end()) return it->second;
  std::unique_ptr<KeyObject> key = Parse(path, file, error);
  if (!key) return nullptr;
  // Taken before the move empties `key`; the object itself stays at the same address.
  const KeyObject* shared = key.get();
  cache.owned.push_back(std::move(key));
  cache.byFile[file] = shared;
  return shared;
}

// Only the lookup is emptied. A key loaded again afterwards is a new object, so its pointer
// differs from one handed out earlier.
void KeyObject::ClearCache() { TheCache().byFile.clear(); }

}  // namespace game

namespace engine {

// Null and an empty string both clear the field. When loading fails, `out` keeps its former value.
bool FieldCodec<const game::KeyObject*>::Read(const game::KeyObject*& out, const Json& j, FieldContext&,
                                              std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    *err = std::string("expected a key path like \"keys/Key01\", got ") + JsonTypeName(j);
    return false;
  }
  const game::KeyObject* key = game::KeyObject::Load(j.get<std::string>(), err);
  if (!key) return false;
  out = key;
  return true;
}

}  // namespace engine
