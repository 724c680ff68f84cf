/*
 * Shifts, tests and measures the range records, and converts them from and to JSON. The limits
 * codec reads each axis through the range codec. Both readers fill a local record and assign it
 * only at the end, so a failed read leaves the caller's value untouched.
 */
#include "game/camera/BoundaryData.h"

#include <cmath>

namespace game {

void BoundaryData::SetOffset(engine::Vec2 offset) {
  boundaryX.min += offset.x;
  boundaryX.max += offset.x;
  boundaryY.min += offset.y;
  boundaryY.max += offset.y;
}

bool BoundaryData::OutOfBoundaries(engine::Vec2 p) const {
  return p.x < boundaryX.min || p.x > boundaryX.max || p.y < boundaryY.min || p.y > boundaryY.max;
}

// The absolute difference gives the same width whichever end is larger: -8 and 8 give 16.
float CameraSize::GetSIzeX() {
  cameraSizeX = std::fabs(boundaryX.min - boundaryX.max);
  return cameraSizeX;
}

float CameraSize::GetSIzeY() {
  cameraSizeY = std::fabs(boundaryY.min - boundaryY.max);
  return cameraSizeY;
}

}  // namespace game

namespace engine {

bool FieldCodec<game::BoundaryRange>::Read(game::BoundaryRange& out, const Json& j, FieldContext& ctx,
                                          std::string* err) {
  // Starts at 0..0, so a key left out of the object form means 0: {"max": 5} reads as 0..5.
  game::BoundaryRange r;
  if (j.is_array() && j.size() == 2) {
    if (!FieldCodec<float>::Read(r.min, j[0], ctx, err) || !FieldCodec<float>::Read(r.max, j[1], ctx, err)) return false;
  } else if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      float* dst = k == "min" ? &r.min : k == "max" ? &r.max : nullptr;
      if (!dst) return *err = "a range has only 'min' and 'max', not '" + k + "'", false;
      if (!FieldCodec<float>::Read(*dst, v, ctx, err)) return *err = k + ": " + *err, false;
    }
  } else {
    // An array whose length is not 2 ends up here too.
    return *err = std::string("expected {\"min\", \"max\"} or [min, max], got ") + JsonTypeName(j), false;
  }
  out = r;
  return true;
}

bool FieldCodec<game::BoundaryData>::Read(game::BoundaryData& out, const Json& j, FieldContext& ctx,
                                         std::string* err) {
  if (!j.is_object()) return *err = std::string("expected {\"boundaryX\", \"boundaryY\"}, got ") + JsonTypeName(j), false;
  game::BoundaryData d;
  for (auto& [k, v] : j.items()) {
    game::BoundaryRange* dst = k == "boundaryX" ? &d.boundaryX : k == "boundaryY" ? &d.boundaryY : nullptr;
    if (!dst) return *err = "limits have only 'boundaryX' and 'boundaryY', not '" + k + "'", false;
    // Prefixing the key at each level builds a path: a bad number can be reported as "boundaryX:
    // min: ...".
    if (!FieldCodec<game::BoundaryRange>::Read(*dst, v, ctx, err)) return *err = k + ": " + *err, false;
  }
  out = d;
  return true;
}

// Ranges are written in the object form, so one read from [0, 20] comes back as {"min": 0, "max":
// 20}.
Json FieldCodec<game::BoundaryData>::Write(const game::BoundaryData& v) {
  return Json{{"boundaryX", FieldCodec<game::BoundaryRange>::Write(v.boundaryX)},
              {"boundaryY", FieldCodec<game::BoundaryRange>::Write(v.boundaryY)}};
}

}  // namespace engine
