// Ray casts and overlaps. Allocation-free: callbacks live on the stack, results go to the
// caller's buffer, and Box2D's tree walk keeps its own small stack.
#include <box2d/box2d.h>

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
Collider2D* ColliderOf(const b2Fixture* f) { return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

constexpr float kMaxRayLength = 1e5f;

template <class F>
struct QueryCallback final : b2QueryCallback {
  F* f;
  explicit QueryCallback(F* fn) : f(fn) {}
  bool ReportFixture(b2Fixture* fixture) override { return (*f)(fixture); }
};
template <class F>
struct RayCallback final : b2RayCastCallback {
  F* f;
  explicit RayCallback(F* fn) : f(fn) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return (*f)(fixture, point, normal, fraction);
  }
};

// Adds c unless present; false when the buffer is full.
bool AddUnique(std::span<Collider2D*> out, int& n, Collider2D* c) {
  for (int i = 0; i < n; ++i)
    if (out[static_cast<size_t>(i)] == c) return true;
  if (static_cast<size_t>(n) >= out.size()) return false;
  out[static_cast<size_t>(n++)] = c;
  return static_cast<size_t>(n) < out.size();
}
}  // namespace

bool PhysicsSystem::_Accept(const b2Fixture* f, uint32_t mask) const {
  if (!queriesHitTriggers && f->IsSensor()) return false;
  const Collider2D* c = ColliderOf(f);
  if (!c) return false;
  // The fixture's own copy of the layer is exact while no object changed layer since the sync.
  int layer = GameObject::LayerChanges() == _layerChangesSynced ? f->GetFilterData().groupIndex
                                                                : c->gameObject()->layer();
  return (mask >> layer) & 1u;
}

// A query of layers that hold few fixtures (the hero's, say) tests those one by one instead of
// walking the tree past every enemy and tile in its box. Box2D's visiting order only matters
// between two or more colliders hit, so that case, like a crowded layer or a layer changed
// since the last sync, answers -1 and the caller asks the tree after all.
template <class Test>
int PhysicsSystem::_HitFew(uint32_t mask, Test&& test, Collider2D*& hit) const {
  constexpr size_t kFew = 8;
  if (GameObject::LayerChanges() != _layerChangesSynced) return -1;
  size_t count = 0;
  for (uint32_t m = mask; m; m &= m - 1) count += _layerColliders[std::countr_zero(m)].size();
  if (count > kFew) return -1;
  count = 0;
  hit = nullptr;
  for (uint32_t m = mask; m; m &= m - 1)
    for (Collider2D* c : _layerColliders[std::countr_zero(m)]) {
      count += c->_fixtures.size();
      if (count > kFew) return -1;
      for (b2Fixture* f : c->_fixtures) {
        if ((!queriesHitTriggers && f->IsSensor()) || !f->GetBody()->IsEnabled() || !test(f)) continue;
        if (hit && hit != c) return -1;
        hit = c;
        break;
      }
    }
  return hit ? 1 : 0;
}

void PhysicsSystem::_RememberQuery(DebugPrimitive p) {
  if (_queryShapes.size() < 4096) _queryShapes.push_back(p);
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  RaycastHit2D hit;
  RaycastAll(origin, direction, distance, std::span<RaycastHit2D>(&hit, 1), mask);
  return hit;
}

int PhysicsSystem::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit2D> results,
                              uint32_t mask) {
  for (auto& r : results) r = RaycastHit2D{};
  if (results.empty() || !Finite(origin) || !Finite(direction) || std::isnan(distance)) return 0;
  float len = direction.Length();
  if (!(len > 1e-6f) || !(distance > 1e-6f)) return 0;
  distance = std::min(distance, kMaxRayLength);
  Vec2 d = direction / len;
  Vec2 end = origin + d * distance;
  if (debugDraw) _RememberQuery({DebugPrimitive::Kind::Line, origin, end, 0, Color{1, 1, 0, 1}});
  int n = 0;
  const size_t cap = results.size();
  // Keeps the nearest hit per collider, nearest first, within the buffer.
  auto insert = [&](Collider2D* c, Vec2 point, Vec2 normal, float fraction) {
    for (int i = 0; i < n; ++i) {
      auto& r = results[static_cast<size_t>(i)];
      if (r.collider.Get() != c) continue;
      if (r.fraction <= fraction) return;
      for (int k = i; k + 1 < n; ++k) results[static_cast<size_t>(k)] = std::move(results[static_cast<size_t>(k + 1)]);
      --n;
      break;
    }
    int at = n;
    while (at > 0 && results[static_cast<size_t>(at - 1)].fraction > fraction) --at;
    if (static_cast<size_t>(at) >= cap) return;
    int last = std::min(n, static_cast<int>(cap) - 1);
    for (int k = last; k > at; --k) results[static_cast<size_t>(k)] = std::move(results[static_cast<size_t>(k - 1)]);
    auto& r = results[static_cast<size_t>(at)];
    r.point = point;
    r.normal = normal;
    r.fraction = fraction;
    r.distance = fraction * distance;
    r.collider = c;
    if (static_cast<size_t>(n) < cap) ++n;
  };
  if (queriesStartInColliders) {
    b2Vec2 p{origin.x, origin.y};
    auto inside = [&](b2Fixture* f) {
      if (_Accept(f, mask) && f->TestPoint(p)) insert(ColliderOf(f), origin, -d, 0);
      return cap > 1 || n == 0;
    };
    QueryCallback<decltype(inside)> cb(&inside);
    b2AABB box;
    box.lowerBound = {origin.x - 1e-4f, origin.y - 1e-4f};
    box.upperBound = {origin.x + 1e-4f, origin.y + 1e-4f};
    _world->QueryAABB(&cb, box);
    if (cap == 1 && n == 1) return 1;
  }
  auto onHit = [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    if (!_Accept(f, mask)) return -1.f;
    insert(ColliderOf(f), {point.x, point.y}, {normal.x, normal.y}, fraction);
    return cap == 1 ? fraction : 1.f;
  };
  RayCallback<decltype(onHit)> rcb(&onHit);
  _world->RayCast(&rcb, {origin.x, origin.y}, {end.x, end.y});
  return n;
}

template <class F>
void PhysicsSystem::_Query(const b2Shape& shape, const b2Transform& xf, uint32_t mask, F&& onHit) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  auto cb = [&](b2Fixture* f) {
    if (!_Accept(f, mask)) return true;
    const b2Shape* other = f->GetShape();
    const b2Transform& oxf = f->GetBody()->GetTransform();
    for (int32 j = 0; j < other->GetChildCount(); ++j)
      if (b2TestOverlap(&shape, 0, other, j, xf, oxf)) return onHit(f);
    return true;
  };
  QueryCallback<decltype(cb)> qcb(&cb);
  _world->QueryAABB(&qcb, box);
}

int PhysicsSystem::_Overlap(const b2Shape& shape, const b2Transform& xf, std::span<Collider2D*> results,
                            uint32_t mask) {
  int n = 0;
  if (results.empty()) return 0;
  // Boxes first: most probes are far from the few colliders they look for. The slack covers
  // shapes a hair apart, which the exact test still counts as touching.
  constexpr float kSlack = 1e-3f;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  box.lowerBound -= b2Vec2(kSlack, kSlack);
  box.upperBound += b2Vec2(kSlack, kSlack);
  Collider2D* hit;
  // A fixture's broad-phase box covers its shape where its body stands (and where it stood
  // before the last step): a looser but sound first test that costs no shape math.
  int few = _HitFew(mask, [&](b2Fixture* f) {
    const b2Transform& fxf = f->GetBody()->GetTransform();
    for (int32 j = 0; j < f->GetShape()->GetChildCount(); ++j)
      if (b2TestOverlap(box, f->GetAABB(j)) && b2TestOverlap(&shape, 0, f->GetShape(), j, xf, fxf)) return true;
    return false;
  }, hit);
  if (few >= 0) {
    if (few) results[0] = hit;
    return few;
  }
  _Query(shape, xf, mask, [&](b2Fixture* f) { return AddUnique(results, n, ColliderOf(f)); });
  return n;
}

int PhysicsSystem::OverlapPoint(Vec2 p, std::span<Collider2D*> results, uint32_t mask) {
  if (results.empty() || !Finite(p)) return 0;
  int n = 0;
  b2Vec2 bp{p.x, p.y};
  Collider2D* hit;
  int few = _HitFew(mask, [&](b2Fixture* f) { return f->TestPoint(bp); }, hit);
  if (few >= 0) {
    if (few) results[0] = hit;
    return few;
  }
  auto cb = [&](b2Fixture* f) {
    if (!_Accept(f, mask) || !f->TestPoint(bp)) return true;
    return AddUnique(results, n, ColliderOf(f));
  };
  QueryCallback<decltype(cb)> qcb(&cb);
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  _world->QueryAABB(&qcb, box);
  return n;
}

int PhysicsSystem::OverlapCircle(Vec2 c, float r, std::span<Collider2D*> results, uint32_t mask) {
  if (!Finite(c) || !(r >= 0) || !std::isfinite(r)) return 0;
  if (debugDraw) _RememberQuery({DebugPrimitive::Kind::Circle, c, c, r, Color{1, 1, 0, 1}});
  b2CircleShape s;
  s.m_p.SetZero();
  s.m_radius = std::max(r, 1e-5f);
  b2Transform xf;
  xf.Set({c.x, c.y}, 0);
  return _Overlap(s, xf, results, mask);
}

int PhysicsSystem::OverlapBox(Vec2 c, Vec2 size, float angleDegrees, std::span<Collider2D*> results, uint32_t mask) {
  if (!Finite(c) || !Finite(size) || !std::isfinite(angleDegrees)) return 0;
  float hx = std::max(std::fabs(size.x) * 0.5f, 1e-5f), hy = std::max(std::fabs(size.y) * 0.5f, 1e-5f);
  float a = angleDegrees * mathf::kDeg2Rad;
  if (debugDraw) {
    Vec2 ux{std::cos(a) * hx, std::sin(a) * hx}, uy{-std::sin(a) * hy, std::cos(a) * hy};
    Vec2 corners[4] = {c - ux - uy, c + ux - uy, c + ux + uy, c - ux + uy};
    for (int i = 0; i < 4; ++i)
      _RememberQuery({DebugPrimitive::Kind::Line, corners[i], corners[(i + 1) % 4], 0, Color{1, 1, 0, 1}});
  }
  b2PolygonShape s;
  s.SetAsBox(hx, hy);
  b2Transform xf;
  xf.Set({c.x, c.y}, a);
  return _Overlap(s, xf, results, mask);
}

}  // namespace engine
