/*
 * Probes the physics world around a component for colliders on chosen layers, by ray, circle or
 * box, and reads layer masks from JSON. Each isTouching call first refreshes the direction, then
 * runs the probe for the configured type and stores the outcome in the component's fields.
 * IsTouching adds a tag test on top of a new probe, whereas DistanceToObjectTouched relies on what
 * the last probe stored.
 */
#include "game/player/LayerChecker.h"

#include <cmath>
#include <limits>

#include "engine/content/Registry.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/flow/Tags.h"

namespace game {

using engine::Physics2D;
using engine::Vec2;
using engine::Vec3;

Vec2 LayerChecker::_Origin() const { return transform().position().xy(); }

void LayerChecker::CalculateDirection() {
  // Outside automatic mode the direction comes from `angle` in degrees, counted from the +x axis:
  // 0 gives (1, 0) and 90 gives about (0, 1). The object's own rotation plays no part.
  if (layerCheckerType != LayerCheckerType::AutomaticRayCast) {
    // The constant is the one the levels were tuned with; it matches degrees to radians.
    direction = {std::cos(angle * 0.017453292f), std::sin(angle * 0.017453292f)};
    return;
  }
  Vec3 p = transform().position();
  // Reset first, so that with no target inside the circle the direction is zero rather than the
  // one from an earlier call.
  direction = {};
  if (engine::Collider2D* c = Physics2D::OverlapCircle(p.xy(), distance, targetLayerMask.value)) {
    // Aims at the target object's position, which need not be the point where its collider entered
    // the circle.
    Vec3 to = (c->transform().position() - p).Normalized();
    direction = {to.x, to.y};
  }
}

bool LayerChecker::isTouching() {
  // Must come before the switch, since the ray cases read `direction`; in automatic mode this
  // costs an extra overlap query per call.
  CalculateDirection();
  Vec2 p = _Origin();
  engine::Collider2D* touched = nullptr;
  switch (layerCheckerType) {
    case LayerCheckerType::Ray:
      touched = Physics2D::Raycast(p, direction, distance, targetLayerMask.value).collider.Get();
      break;
    case LayerCheckerType::Circle:
      touched = Physics2D::OverlapCircle(p, distance, targetLayerMask.value);
      break;
    case LayerCheckerType::Square:
      touched = Physics2D::OverlapBox(p, size, 0, targetLayerMask.value);
      break;
    case LayerCheckerType::StaticRayCast:
    case LayerCheckerType::AutomaticRayCast:
      // Only the two ray cast types refresh `hitImpact`; the other types leave its former value
      // untouched.
      hitImpact = Physics2D::Raycast(p, direction, distance, targetLayerMask.value);
      touched = hitImpact ? hitImpact.collider.Get() : nullptr;
      break;
  }
  colliderTouched = touched;
  // A miss clears the object, tag and flag together, so no result of an earlier hit lingers in
  // them.
  if (!touched) {
    gameObjectCollision = nullptr;
    touchingObjectTagName.clear();
    _isTouching = false;
    return false;
  }
  touchingObjectTagName = touched->gameObject()->tag;
  _isTouching = true;
  gameObjectCollision = touched->gameObject();
  return true;
}

bool LayerChecker::IsTouching(TagId tagId) {
  if (!isTouching()) return false;
  engine::GameObject* go = gameObjectCollision.Get();
  if (!go) return false;
  switch (tagId) {
    case TagId::Player: return go->tag == Tags::Player;
    case TagId::Enemy: return go->tag == Tags::Enemy;
  }
  return false;
}

float LayerChecker::DistanceToObjectTouched() const {
  engine::GameObject* go = gameObjectCollision.Get();
  // -1 marks that no object is held, as after a miss; real distances are zero or more. The length
  // runs to the object's position, not to its collider's surface.
  if (!go) return -1;
  return Vec2::Distance(_Origin(), go->transform().position().xy());
}

}  // namespace game

namespace engine {

bool FieldCodec<game::LayerMask>::Read(game::LayerMask& out, const Json& j, FieldContext&, std::string* err) {
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    // Negative numbers are accepted as the bit pattern an editor writes for "everything" (-1).
    if (v < std::numeric_limits<int32_t>::min() || v > static_cast<long long>(std::numeric_limits<uint32_t>::max())) {
      *err = "layer mask " + std::to_string(v) + " does not fit in 32 bits";
      return false;
    }
    // The cast wraps negatives modulo 2^32, so -1 becomes 0xFFFFFFFF, the same mask as 4294967295.
    out.value = static_cast<uint32_t>(v);
    return true;
  }
  if (j.is_array()) {
    uint32_t mask = 0;
    for (const Json& name : j) {
      if (!name.is_string()) {
        *err = std::string("expected a layer name, got ") + JsonTypeName(name);
        return false;
      }
      int layer = Layers::NameToLayer(name.get<std::string>());
      if (layer < 0) {
        *err = "unknown layer '" + name.get<std::string>() + "'";
        return false;
      }
      // Each name sets the bit of its layer: layers 0 and 3 give 1 | 8 = 9. Repeated names change
      // nothing, and an empty list yields mask 0.
      mask |= 1u << layer;
    }
    // Written only after the whole list has passed, so a bad name leaves `out` as it was.
    out.value = mask;
    return true;
  }
  *err = std::string("expected a layer mask number or a list of layer names, got ") + JsonTypeName(j);
  return false;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(game::LayerChecker, "LayerChecker",
  r.Field("colorRange", &game::LayerChecker::colorRange);
  r.Field("layerCheckerType", &game::LayerChecker::layerCheckerType);
  r.Field("targetLayerMask", &game::LayerChecker::targetLayerMask);
  r.Field("angle", &game::LayerChecker::angle);
  r.Field("distance", &game::LayerChecker::distance);
  r.Field("size", &game::LayerChecker::size);
  r.Field("debug", &game::LayerChecker::debug);)
