#pragma once
// Queries against the current PhysicsSystem, filtered by a 32-bit layer mask. None of them
// allocates: the "All" forms fill a caller's buffer and return how many they wrote.
// Exact shape tests, not bounding boxes. A ray of zero length or direction hits nothing.
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"

  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask = kDefaultRaycastLayers);
  // Hits along the ray, nearest first.
  static int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit2D> results,
                        uint32_t mask = kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, uint32_t mask = kAllLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t mask = kAllLayers);
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t mask = kAllLayers);
  // The axis-aligned box with corners a and b.
  static Collider2D* OverlapArea(Vec2 a, Vec2 b, uint32_t mask = kAllLayers);
  static int OverlapPointAll(Vec2 point, std::span<Collider2D*> results, uint32_t mask = kAllLayers);
  static int OverlapCircleAll(Vec2 center, float radius, std::span<Collider2D*> results, uint32_t mask = kAllLayers);
  static int OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::span<Collider2D*> results,
                           uint32_t mask = kAllLayers);
  static int OverlapAreaAll(Vec2 a, Vec2 b, std::span<Collider2D*> results, uint32_t mask = kAllLayers);

  // The project setting, read and written on the current system.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
};

}  // namespace engine
