#pragma once
// The range records the camera and the camera areas share: an area's limits in world units
// (BoundaryData) and the visible rectangle relative to the camera's centre (CameraSize).
#include "engine/content/FieldCodec.h"
#include "engine/core/Math.h"

namespace game {

struct BoundaryRange {
  float min = 0;
  float max = 0;
};

struct BoundaryData {
  BoundaryRange boundaryX;
  BoundaryRange boundaryY;

  // Moves both ends of each range (x by offset.x, y by offset.y).
  void SetOffset(engine::Vec2 offset);
  // A point exactly on an edge is inside.
  bool OutOfBoundaries(engine::Vec2 position) const;
};

struct CameraSize {
  BoundaryRange boundaryX;  // min negative, max positive
  BoundaryRange boundaryY;
  float cameraSizeX = 0;
  float cameraSizeY = 0;

  // Width (height) of the visible rectangle; also kept in cameraSizeX (cameraSizeY).
  float GetSIzeX();
  float GetSIzeY();
};

}  // namespace game

namespace engine {
// {"min": a, "max": b} or [a, b].
template <>
struct FieldCodec<game::BoundaryRange> {
  static bool Read(game::BoundaryRange& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const game::BoundaryRange& v) { return Json{{"min", v.min}, {"max", v.max}}; }
};
// {"boundaryX": range, "boundaryY": range}.
template <>
struct FieldCodec<game::BoundaryData> {
  static bool Read(game::BoundaryData& out, const Json& j, FieldContext& ctx, std::string* err);
  static Json Write(const game::BoundaryData& v);
};
}  // namespace engine
