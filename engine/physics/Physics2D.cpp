/*
 * Forwards the static queries to whichever PhysicsSystem is current, looked up afresh on each
 * call, so nothing is cached here. Without a current system, queries find nothing and return an
 * empty hit, null or 0. The single-collider overlaps go through their "All" forms with a
 * one-element buffer, and the area form goes through the box form, so the exact shape tests live
 * in PhysicsSystem alone.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

int Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit2D> results, uint32_t mask) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->RaycastAll(origin, direction, distance, results, mask) : 0;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask) {
  // One local pointer serves as the whole result buffer. Once it is full the tree walk stops, so
  // with several colliders under the point this returns the first one found, in no promised order.
  Collider2D* c = nullptr;
  int n = OverlapPointAll(point, std::span<Collider2D*>(&c, 1), mask);
  return n > 0 ? c : nullptr;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
  Collider2D* c = nullptr;
  int n = OverlapCircleAll(center, radius, std::span<Collider2D*>(&c, 1), mask);
  return n > 0 ? c : nullptr;
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t mask) {
  Collider2D* c = nullptr;
  int n = OverlapBoxAll(center, size, angleDegrees, std::span<Collider2D*>(&c, 1), mask);
  return n > 0 ? c : nullptr;
}

Collider2D* Physics2D::OverlapArea(Vec2 a, Vec2 b, uint32_t mask) {
  Collider2D* c = nullptr;
  int n = OverlapAreaAll(a, b, std::span<Collider2D*>(&c, 1), mask);
  return n > 0 ? c : nullptr;
}

int Physics2D::OverlapPointAll(Vec2 point, std::span<Collider2D*> results, uint32_t mask) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->OverlapPoint(point, results, mask) : 0;
}

int Physics2D::OverlapCircleAll(Vec2 center, float radius, std::span<Collider2D*> results, uint32_t mask) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->OverlapCircle(center, radius, results, mask) : 0;
}

int Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::span<Collider2D*> results,
                             uint32_t mask) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->OverlapBox(center, size, angleDegrees, results, mask) : 0;
}

int Physics2D::OverlapAreaAll(Vec2 a, Vec2 b, std::span<Collider2D*> results, uint32_t mask) {
  // The absolute difference lets a and b be any two opposite corners: a = (3, 1) and b = (1, 5)
  // give size (2, 4) around centre (2, 3).
  Vec2 size{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return OverlapBoxAll((a + b) * 0.5f, size, 0, results, mask);
}

bool Physics2D::queriesHitTriggers() {
  PhysicsSystem* s = PhysicsSystem::Current();
  // With no current system this reports true, and the setter below drops its value, so set it only
  // once a system exists.
  return s ? s->queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool on) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->queriesHitTriggers = on;
}

}  // namespace engine
