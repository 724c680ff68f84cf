#pragma once
// A key as a data asset: one file per key under content/keys/ ({"keyId": "Key01",
// "keySprite": "sprites/key.json#Idle", "sceneId": "Level03", "doorId": "DoorA"}). Fields of
// type `const KeyObject*` name a key by its content path ("keys/Key01"); each file is read
// once and shared, so a door and a pick-up naming the same file hold the same pointer, which
// is how a door recognises its key.
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/render/Sprite.h"
#include "game/flow/Identifiers.h"

namespace game {

struct KeyObject {
  KeyId keyId = KeyId::None;
  engine::SpriteHandle keySprite;
  SceneId sceneId = SceneId::MainScreen;  // descriptive only
  DoorId doorId = DoorId::Nothing;        // descriptive only
  std::string path;                       // "keys/Key01", as fields name it

  // The shared asset of a content path ("keys/Key01" or "keys/Key01.json"); null with *error
  // when the file is missing or malformed. A failed read is not cached (the file may be
  // fixed while the game runs in an editor).
  static const KeyObject* Load(const std::string& contentPath, std::string* error = nullptr);
  // Forgets every loaded key (content root changes in tools and tests). Pointers handed out
  // before stay valid until the process ends.
  static void ClearCache();
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<const game::KeyObject*> {
  static bool Read(const game::KeyObject*& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const game::KeyObject* const& v) { return v ? Json(v->path) : Json(nullptr); }
};
}  // namespace engine
