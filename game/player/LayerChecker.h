#pragma once
// LayerChecker: the probe every character, trigger and manager uses to ask "is a collider of
// these layers at this spot?". Reading isTouching() runs the physics query afresh and
// refreshes the remembered results; nothing runs per frame, so an unread probe costs nothing.
// Angles are world-space: turning or mirroring the carrier does not turn the probe, which is
// why left and right checks use two probes.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "game/flow/Identifiers.h"

namespace engine {
class Collider2D;
}

namespace game {

// A 32-bit set of physics layers. Templates give it as a number or a list of layer names.
struct LayerMask {
  uint32_t value = 0;
  constexpr bool operator==(const LayerMask&) const = default;
};

class LayerChecker : public engine::Component {
  ENGINE_CLASS(LayerChecker)

 public:
  engine::Color colorRange = engine::Color::White();
  LayerCheckerType layerCheckerType = LayerCheckerType::Ray;
  LayerMask targetLayerMask;
  float angle = 0;  // degrees, counter-clockwise from world +X (Ray and StaticRayCast)
  engine::Vec2 direction;
  float distance = 0;  // ray length, circle radius, or search radius (AutomaticRayCast)
  engine::Vec2 size;   // box for Square
  bool _isTouching = false;
  engine::RaycastHit2D hitImpact;      // last StaticRayCast / AutomaticRayCast result
  engine::RaycastHit2D hitImpactTemp;  // kept for the template layout; unused
  bool debug = false;
  std::string touchingObjectTagName;
  engine::Ref<engine::GameObject> gameObjectCollision;
  engine::Ref<engine::Collider2D> colliderTouched;

  // Queries now; see the class comment.
  bool isTouching();
  // True when touching an object whose tag is exactly the tag's name ("Player", "Enemy").
  bool IsTouching(TagId tagId);

  uint32_t GetTargetLayerMask() const { return targetLayerMask.value; }
  void SetLayerCheckerType(LayerCheckerType type) { layerCheckerType = type; }
  LayerCheckerType GetLayerCheckerType() const { return layerCheckerType; }
  void SetDistance(float d) { distance = d; }
  float GetDistance() const { return distance; }
  engine::Vec2 GetDirection() const { return direction; }
  engine::Vec3 GetHitPoint() const { return {hitImpact.point.x, hitImpact.point.y, 0}; }
  const std::string& GetTouchingObjectTagName() const { return touchingObjectTagName; }
  // To the touched object's pivot (not the hit point); -1 when nothing was touched.
  float DistanceToObjectTouched() const;
  engine::GameObject* GetCollisionObject() const { return gameObjectCollision.Get(); }
  void CalculateDirection();

 private:
  engine::Vec2 _Origin() const;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::LayerMask> {
  static bool Read(game::LayerMask& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const game::LayerMask& v) { return v.value; }
};
}  // namespace engine
