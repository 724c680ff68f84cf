/*
 * Registers colliders with the physics system while they are enabled and describes their geometry
 * to it. Each shape class writes circles, convex polygons or chains into a ShapeSink, in local
 * space with the offset added, and folds its shape fields into a hash that tells when the fixtures
 * are out of date. Bounds and point queries read the live fixtures, so they give an empty result
 * while there are none.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Mixes in the raw bits of the float, so even a change from 0 to -0 counts. Multiplying after each
// value makes the order of the fields matter.
uint64_t Collider2D::_Hash(uint64_t h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 0x100000001B3ull;
}

Collider2D::~Collider2D() {
  if (_system) _system->_RemoveCollider(this);
}

// The system is remembered so that removal goes to the one that was joined, even if Current() has
// changed since.
void Collider2D::OnEnable() {
  _system = PhysicsSystem::Current();
  if (_system) _system->_AddCollider(this);
}

void Collider2D::OnDisable() {
  // A switched-off collider must not keep the service: it may be gone before we are.
  if (_system) _system->_RemoveCollider(this);
  _system = nullptr;
}

void Collider2D::Refresh() {
  if (_system) _system->_RebuildCollider(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return _owner; }

Bounds2D Collider2D::bounds() const {
  if (_fixtures.empty()) {
    Vec2 p = transform().position().xy();
    return {p, p};
  }
  b2AABB total;
  total.lowerBound.Set(0, 0);
  total.upperBound.Set(0, 0);
  // The first box replaces the total; merging it with the zero box would stretch the bounds to the
  // world origin.
  bool first = true;
  for (const b2Fixture* f : _fixtures)
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      if (first)
        total = box;
      else
        total.Combine(box);
      first = false;
    }
  return {{total.lowerBound.x, total.lowerBound.y}, {total.upperBound.x, total.upperBound.y}};
}

// Box2D chains have no inside, so an edge collider answers false for every point.
bool Collider2D::OverlapPoint(Vec2 p) const {
  for (const b2Fixture* f : _fixtures)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

// ------------------------------------------------------------------------------ shapes

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  Vec2 pts[4] = {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy}, offset + Vec2{-hx, hy}};
  sink.Polygon(pts, 4);
}
uint64_t BoxCollider2D::ShapeHash() const { return _Hash(_Hash(0xCBF29CE484222325ull, offset), size); }

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.Circle(offset, radius); }
uint64_t CircleCollider2D::ShapeHash() const { return _Hash(_Hash(0xCBF29CE484222325ull, offset), radius); }

void CapsuleCollider2D::BuildShapes(ShapeSink& sink) const {
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float w = std::fabs(size.x), h = std::fabs(size.y);
  float r = (vertical ? w : h) * 0.5f;
  // The default size (0.5, 1), vertical, gives r = 0.25 and half = 0.25: a box 0.5 high with a
  // circle centred on each end. With size (2, 1) half is clamped to 0 and one circle of radius 1
  // is left, since a box without height is no valid polygon.
  float half = std::max(0.f, (vertical ? h : w) * 0.5f - r);
  if (half <= 1e-4f) {
    sink.Circle(offset, r);
    return;
  }
  Vec2 axis = vertical ? Vec2{0, half} : Vec2{half, 0};
  Vec2 side = vertical ? Vec2{r, 0} : Vec2{0, r};
  Vec2 pts[4] = {offset - axis - side, offset - axis + side, offset + axis + side, offset + axis - side};
  sink.Polygon(pts, 4);
  sink.Circle(offset + axis, r);
  sink.Circle(offset - axis, r);
}
uint64_t CapsuleCollider2D::ShapeHash() const {
  return _Hash(_Hash(_Hash(0xCBF29CE484222325ull, offset), size), static_cast<float>(direction));
}

namespace {
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counts points on the edges as inside and expects a, b, c counterclockwise.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (Vec2 p : points) pts.push_back(p + offset);
  if (pts.size() < 3) {
    Log::Error("PolygonCollider2D on '", gameObject()->name, "': needs at least 3 points, has ", pts.size());
    return;
  }
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    area += p.x * q.y - q.x * p.y;
  }
  // area is twice the signed area (2 for a unit square). The negated test also catches NaN, for
  // which the comparison is false.
  if (!(std::fabs(area) > 1e-6f)) {
    Log::Error("PolygonCollider2D on '", gameObject()->name, "': points enclose no area");
    return;
  }
  // The turn and ear tests below read a positive Cross as a left turn, so the outline must run
  // counterclockwise.
  if (area < 0) std::reverse(pts.begin(), pts.end());
  bool convex = true;
  for (size_t i = 0; i < pts.size() && convex; ++i)
    convex = Cross(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]) >= -1e-7f;
  if (convex && pts.size() <= b2_maxPolygonVertices) {
    sink.Polygon(pts.data(), static_cast<int>(pts.size()));
    return;
  }
  // Ear clipping: concave or many-sided outlines become triangles.
  std::vector<Vec2> ring = pts;
  // Bounds the tries, as an outline that crosses itself may run out of ears; 5 points allow 33.
  size_t guard = ring.size() * ring.size() + 8;
  size_t i = 0;
  while (ring.size() > 3 && guard-- > 0) {
    size_t n = ring.size();
    Vec2 a = ring[(i + n - 1) % n], b = ring[i % n], c = ring[(i + 1) % n];
    bool ear = Cross(a, b, c) > 1e-7f;
    for (size_t k = 0; k < n && ear; ++k) {
      Vec2 p = ring[k];
      // The triangle test includes its own corners, so they and duplicates of them must be skipped
      // or no ear would be found.
      if (p == a || p == b || p == c) continue;
      ear = !InTriangle(p, a, b, c);
    }
    if (ear) {
      Vec2 tri[3] = {a, b, c};
      sink.Polygon(tri, 3);
      ring.erase(ring.begin() + static_cast<long>(i % n));
    } else {
      ++i;
    }
  }
  // Each cut removes one point, so n points give up to n - 2 triangles; a flat last one is
  // dropped.
  if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 1e-7f) sink.Polygon(ring.data(), 3);
  else if (ring.size() > 3)
    Log::Error("PolygonCollider2D on '", gameObject()->name, "': outline crosses itself; part of it skipped");
}
uint64_t PolygonCollider2D::ShapeHash() const {
  uint64_t h = _Hash(0xCBF29CE484222325ull, offset);
  for (Vec2 p : points) h = _Hash(h, p);
  return h;
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
  if (points.size() < 2) {
    Log::Error("EdgeCollider2D on '", gameObject()->name, "': needs at least 2 points, has ", points.size());
    return;
  }
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (Vec2 p : points) pts.push_back(p + offset);
  sink.Chain(pts.data(), static_cast<int>(pts.size()));
}
uint64_t EdgeCollider2D::ShapeHash() const {
  uint64_t h = _Hash(0xCBF29CE484222325ull, offset);
  for (Vec2 p : points) h = _Hash(h, p);
  return h;
}

void TilemapCollider2D::BuildShapes(ShapeSink& sink) const {
  for (const Box& b : boxes) {
    Vec2 pts[4] = {offset + b.min, offset + Vec2{b.max.x, b.min.y}, offset + b.max, offset + Vec2{b.min.x, b.max.y}};
    sink.Polygon(pts, 4);
  }
}
uint64_t TilemapCollider2D::ShapeHash() const {
  // Boxes are made once by the map loader; their count and ends stand for them.
  uint64_t h = _Hash(_Hash(0xCBF29CE484222325ull, offset), static_cast<float>(boxes.size()));
  // A change to middle boxes alone leaves the hash the same, so call Refresh() after one.
  if (!boxes.empty()) h = _Hash(_Hash(h, boxes.front().min), boxes.back().max);
  return h;
}

}  // namespace engine
