#pragma once
// How a transform maps to a Box2D pose: the body angle is the world rotation about Z with
// any X mirror (Y = 180) taken out; the mirror itself goes into the fixtures' shapes.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/Math.h"

namespace engine::body_math {

// A root turned only about Z, possibly facing left: the common case, without matrices.
inline bool IsFlatRoot(const Transform& t, bool& mirrored) {
  if (t.parent()) return false;
  Vec3 e = t.localEulerAngles();
  if (e.x != 0 || (e.y != 0 && e.y != 180)) return false;
  mirrored = e.y == 180;
  return true;
}

inline float AngleOf(const Transform& t) {
  bool mirrored;
  if (IsFlatRoot(t, mirrored)) {
    float z = t.localEulerAngles().z * mathf::kDeg2Rad;
    return mirrored ? -z : z;
  }
  Mat3 l = t.WorldLinear();
  // The image of the local Y axis is never mirrored by a Y = 180 turn.
  return std::atan2(-l.m[0][1], l.m[1][1]);
}

}  // namespace engine::body_math
