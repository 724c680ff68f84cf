#pragma once
// Target selection shared by every deliverer: a layer mask and a tag list (shared between a
// weapon and the projectiles it fires), and the rule for which object of a contact supplies
// the tag, the layer and the damage receiver.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace game::CombatSystem2D {

// Physics layers by bit; templates write a number or a list of layer names.
struct LayerMask {
  uint32_t value = 0;
  bool Contains(int layer) const { return (value >> (static_cast<unsigned>(layer) % 32u)) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

// A list of tags passed by reference: a weapon hands its own list to its projectiles, so a
// later change to the weapon's list reaches them too. No list at all is not the same as an
// empty list only in name: neither matches anything.
class TagList {
 public:
  TagList() : _items(std::make_shared<std::vector<std::string>>()) {}
  TagList(std::initializer_list<std::string> tags) : _items(std::make_shared<std::vector<std::string>>(tags)) {}
  static TagList None() { return TagList(nullptr); }

  bool exists() const { return _items != nullptr; }
  bool Contains(const std::string& tag) const;
  std::vector<std::string>* items() const { return _items.get(); }
  bool SharesWith(const TagList& o) const { return _items == o._items; }

 private:
  explicit TagList(std::shared_ptr<std::vector<std::string>> items) : _items(std::move(items)) {}
  friend struct engine::FieldCodec<TagList>;
  std::shared_ptr<std::vector<std::string>> _items;
};

// Who a contact is with. For a trigger everything is the other collider's object; for a
// collision the tag comes from the other side's rigid body's object (its collider's object
// when it has no body) while the layer and the damage receiver stay the collider's object.
struct ContactTarget {
  engine::GameObject* tagObject = nullptr;
  engine::GameObject* object = nullptr;  // layer and damage receiver
  explicit operator bool() const { return tagObject && object; }
};
ContactTarget TargetOf(engine::Collider2D* other);
ContactTarget TargetOf(const engine::Collision2D& collision);

// Layer in the mask, or tag in an existing, non-empty list.
bool IsTarget(const ContactTarget& t, LayerMask mask, const TagList& tags);

}  // namespace game::CombatSystem2D

namespace engine {
template <>
struct FieldCodec<game::CombatSystem2D::LayerMask> {
  static bool Read(game::CombatSystem2D::LayerMask& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const game::CombatSystem2D::LayerMask& v) { return v.value; }
};
template <>
struct FieldCodec<game::CombatSystem2D::TagList> {
  static bool Read(game::CombatSystem2D::TagList& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const game::CombatSystem2D::TagList& v);
};
}  // namespace engine
