/*
 * Decides whether a contact counts as a target, and reads the layer mask and tag list it is judged
 * by from template JSON. A contact goes through TargetOf, which picks the objects, and then
 * IsTarget, which tests the layer first and the tag second. The Read functions leave their output
 * untouched when the value is bad.
 */
#include "game/combat/TargetFilter.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game::CombatSystem2D {

bool TagList::Contains(const std::string& tag) const {
  return _items && std::find(_items->begin(), _items->end(), tag) != _items->end();
}

ContactTarget TargetOf(engine::Collider2D* other) {
  if (!other) return {};
  return {other->gameObject(), other->gameObject()};
}

ContactTarget TargetOf(const engine::Collision2D& collision) {
  engine::Collider2D* c = collision.collider.Get();
  if (!c) return {};
  engine::Rigidbody2D* rb = collision.rigidbody.Get();
  return {rb ? rb->gameObject() : c->gameObject(), c->gameObject()};
}

bool IsTarget(const ContactTarget& t, LayerMask mask, const TagList& tags) {
  // A null collider gives an empty ContactTarget, which is rejected here before either pointer is
  // followed.
  if (!t) return false;
  if (mask.Contains(t.object->layer())) return true;
  return tags.exists() && !tags.items()->empty() && tags.Contains(t.tagObject->tag);
}

}  // namespace game::CombatSystem2D

namespace engine {

bool FieldCodec<game::CombatSystem2D::LayerMask>::Read(game::CombatSystem2D::LayerMask& out, const Json& j,
                                                       FieldContext&, std::string* err) {
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    // Negative numbers down to the 32-bit minimum are accepted as signed masks: -1 becomes
    // 0xFFFFFFFF, which holds all 32 layers.
    if (v < INT32_MIN || v > UINT32_MAX) return *err = "layer mask out of range", false;
    out.value = static_cast<uint32_t>(v);
    return true;
  }
  if (j.is_array()) {
    uint32_t mask = 0;
    for (auto& n : j) {
      int layer = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
      if (layer < 0) return *err = "unknown layer " + n.dump(), false;
      // Bits are gathered in a local, so layers 3 and 5 give 8 | 32 = 40, and a repeated name
      // changes nothing.
      mask |= 1u << layer;
    }
    out.value = mask;
    return true;
  }
  *err = std::string("expected a mask number or a list of layer names, got ") + JsonTypeName(j);
  return false;
}

bool FieldCodec<game::CombatSystem2D::TagList>::Read(game::CombatSystem2D::TagList& out, const Json& j,
                                                     FieldContext& ctx, std::string* err) {
  if (j.is_null()) {
    out = game::CombatSystem2D::TagList::None();
    return true;
  }
  auto items = std::make_shared<std::vector<std::string>>();
  if (!FieldCodec<std::vector<std::string>>::Read(*items, j, ctx, err)) return false;
  // The handle gets a freshly built list, so it stops sharing the one it held; other holders of
  // that list are unaffected.
  out = game::CombatSystem2D::TagList(std::move(items));
  return true;
}

Json FieldCodec<game::CombatSystem2D::TagList>::Write(const game::CombatSystem2D::TagList& v) {
  if (!v.exists()) return nullptr;
  return FieldCodec<std::vector<std::string>>::Write(*v.items());
}

}  // namespace engine
