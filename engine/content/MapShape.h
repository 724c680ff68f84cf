#pragma once
// What a scene map says about an object's extent. A component that implements
// MapShapeReceiver hears the shape of the map object it was placed by (a rectangle's size, a
// polyline's vertices) while the scene is built, before any Awake and before the object's
// custom properties are applied, so an explicit property still wins.
//
// Polyline and polygon objects also get one child object per vertex, named "P0", "P1", ...
// in vertex order, at the vertex's world position: point lists (way points, routes) need no
// code of their own.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MapShape {
  Vec2 size;                 // world units; (0, 0) for points and lines
  std::vector<Vec2> points;  // world positions of a polyline's or polygon's vertices
  bool closed = false;       // polygon rather than polyline
};

class MapShapeReceiver {
 public:
  virtual ~MapShapeReceiver() = default;
  virtual void OnMapShape(const MapShape& shape) = 0;
};

}  // namespace engine
