#pragma once
// Colliders: the shapes physics knows about. A collider becomes fixtures of the nearest
// ancestor's Rigidbody2D (or of a static body of its own when there is none) but keeps its
// own object for tag, layer and notifications. A Y rotation of 180 on the way mirrors it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

struct Bounds2D {
  Vec2 min, max;
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Receives a collider's shapes in the collider object's local space (offset applied).
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void Circle(Vec2 center, float radius) = 0;
  virtual void Polygon(const Vec2* points, int count) = 0;  // convex, at most 8 points
  virtual void Chain(const Vec2* points, int count) = 0;    // open polyline, two-sided
};

class Collider2D : public Component {
  ENGINE_CLASS(Collider2D)
 public:
  ~Collider2D() override;

  Vec2 offset;
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;

  // The body this collider moves with; null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  Bounds2D bounds() const;  // world AABB; empty at the object's position while not simulated
  bool OverlapPoint(Vec2 worldPoint) const;
  bool isSimulated() const { return !_fixtures.empty(); }
  // Rebuilds the fixtures now (after editing shape fields outside a physics step).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  virtual void BuildShapes(ShapeSink& sink) const = 0;
  // Changes whenever a shape field changes; compared before every step.
  virtual uint64_t ShapeHash() const = 0;

  const std::vector<b2Fixture*>& fixtures() const { return _fixtures; }

 protected:
  static uint64_t _Hash(uint64_t h, float v);
  static uint64_t _Hash(uint64_t h, Vec2 v) { return _Hash(_Hash(h, v.x), v.y); }

 private:
  friend class PhysicsSystem;
  PhysicsSystem* _system = nullptr;
  int _index = -1;
  Rigidbody2D* _owner = nullptr;  // body whose fixtures we are; null: _ownBody
  b2Body* _ownBody = nullptr;
  std::vector<b2Fixture*> _fixtures;
  // Last state pushed to Box2D.
  int _layer = 0;
  int _layerSlot = -1;  // place in the system's list of colliders on _layer
  bool _trigger = false;
  uint64_t _shapeHash = 0;
  float _relative[6] = {0, 0, 0, 0, 0, 0};  // collider local -> body local (2x2 + translation)
  const void* _parentSeen = nullptr;        // a new parent may mean a new owning body
  // Change stamps of this transform and the owning body's when the pose was last checked.
  uint64_t _syncedStamp = 0, _syncedOwnerStamp = 0;
  // The colliders this one has a live contact pair with, so switching it off finds its own
  // pairs without a walk of every pair in the world.
  std::vector<Collider2D*> _partners;
};

class BoxCollider2D : public Collider2D {
  ENGINE_CLASS(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  void BuildShapes(ShapeSink& sink) const override;
  uint64_t ShapeHash() const override;
};

class CircleCollider2D : public Collider2D {
  ENGINE_CLASS(CircleCollider2D)
 public:
  float radius = 0.5f;
  void BuildShapes(ShapeSink& sink) const override;
  uint64_t ShapeHash() const override;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
  ENGINE_CLASS(CapsuleCollider2D)
 public:
  Vec2 size{0.5f, 1};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  void BuildShapes(ShapeSink& sink) const override;
  uint64_t ShapeHash() const override;
};

// Any simple polygon; concave ones are split into triangles.
class PolygonCollider2D : public Collider2D {
  ENGINE_CLASS(PolygonCollider2D)
 public:
  std::vector<Vec2> points;
  void BuildShapes(ShapeSink& sink) const override;
  uint64_t ShapeHash() const override;
};

// An open polyline (at least two points).
class EdgeCollider2D : public Collider2D {
  ENGINE_CLASS(EdgeCollider2D)
 public:
  std::vector<Vec2> points;
  void BuildShapes(ShapeSink& sink) const override;
  uint64_t ShapeHash() const override;
};

// Rectangles merged from a tile layer (built by the tile-layer hook).
class TilemapCollider2D : public Collider2D {
  ENGINE_CLASS(TilemapCollider2D)
 public:
  struct Box {
    Vec2 min, max;  // local space
  };
  std::vector<Box> boxes;
  void BuildShapes(ShapeSink& sink) const override;
  uint64_t ShapeHash() const override;
};

}  // namespace engine
