#pragma once
// How a transform maps to a Box2D pose: the body angle is the world rotation about Z with
// any X mirror (Y = 180) taken out; the mirror itself goes into the fixtures' shapes.
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::body_math {

inline float AngleOf(const Transform& t) {
  Mat3 l = t.WorldLinear();
  // The image of the local Y axis is never mirrored by a Y = 180 turn.
  return std::atan2(-l.m[0][1], l.m[1][1]);
}

}  // namespace engine::body_math
