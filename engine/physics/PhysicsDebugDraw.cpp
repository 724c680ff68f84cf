/*
 * Turns the physics world into lines and circles for a debug view. It walks each body's fixtures,
 * moves their shapes from body space to world space and colours them by sensor flag and body type.
 * The remembered query shapes are then added after the fixtures, already in world space.
 */
#include <box2d/box2d.h>

#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
Color ColorFor(const b2Fixture* f) {
  // Tested before the body type, so a trigger has the same colour on a static, kinematic or
  // dynamic body.
  if (f->IsSensor()) return {1, 0.3f, 1, 1};
  switch (f->GetBody()->GetType()) {
    case b2_dynamicBody: return {1, 0.6f, 0.2f, 1};
    case b2_kinematicBody: return {0.3f, 0.6f, 1, 1};
    default: return {0.3f, 1, 0.3f, 1};
  }
}
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

std::vector<DebugPrimitive> PhysicsSystem::DebugPrimitives() const {
  std::vector<DebugPrimitive> out;
  DebugPrimitives(out);
  return out;
}

void PhysicsSystem::DebugPrimitives(std::vector<DebugPrimitive>& out) const {
  // The caller's vector is emptied but keeps its capacity, so reusing one vector avoids most
  // allocations from frame to frame.
  out.clear();
  auto line = [&](b2Vec2 a, b2Vec2 b, Color c) { out.push_back({DebugPrimitive::Kind::Line, V(a), V(b), 0, c}); };
  for (const b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) {
    const b2Transform& xf = body->GetTransform();
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      Color c = ColorFor(f);
      const b2Shape* s = f->GetShape();
      switch (s->GetType()) {
        case b2Shape::e_circle: {
          auto* cs = static_cast<const b2CircleShape*>(s);
          // m_p is the centre in body space. The radius needs no conversion, because a b2Transform
          // only rotates and moves.
          b2Vec2 p = b2Mul(xf, cs->m_p);
          out.push_back({DebugPrimitive::Kind::Circle, V(p), V(p), cs->m_radius, c});
          break;
        }
        case b2Shape::e_polygon: {
          auto* ps = static_cast<const b2PolygonShape*>(s);
          for (int32 i = 0; i < ps->m_count; ++i)
            line(b2Mul(xf, ps->m_vertices[i]), b2Mul(xf, ps->m_vertices[(i + 1) % ps->m_count]), c);
          break;
        }
        case b2Shape::e_edge: {
          auto* es = static_cast<const b2EdgeShape*>(s);
          line(b2Mul(xf, es->m_vertex1), b2Mul(xf, es->m_vertex2), c);
          break;
        }
        case b2Shape::e_chain: {
          auto* ch = static_cast<const b2ChainShape*>(s);
          // No wrap-around here: 4 vertices give 3 lines. A closed loop still draws closed, since
          // Box2D stores its first vertex again at the end.
          for (int32 i = 0; i + 1 < ch->m_count; ++i) line(b2Mul(xf, ch->m_vertices[i]), b2Mul(xf, ch->m_vertices[i + 1]), c);
          break;
        }
        default: break;
      }
    }
  }
  out.insert(out.end(), _queryShapes.begin(), _queryShapes.end());
}

}  // namespace engine
