#pragma once
// Position, rotation (Euler angles in degrees, stored exactly as written) and scale, with a
// parent and ordered children. Rotation order is Z, then X, then Y; a Y angle of 180 mirrors
// the object and its children in X, which is how characters face left.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct Mat3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 operator*(Vec3 v) const;
  Mat3 operator*(const Mat3& o) const;
  Mat3 Transposed() const;
  static Mat3 FromEuler(Vec3 degrees);
  static Mat3 Scale(Vec3 s);
  Vec3 ToEuler() const;  // inverse of FromEuler for rotation matrices
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : _owner(owner), _stamp(_NextStamp()) {}

  GameObject* gameObject() const { return _owner; }

  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) { _Assign(_localPosition, p); }
  Vec3 localEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e) { _AssignEuler(e); }
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) { _Assign(_localScale, s); }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  // World Euler angles: for a root object exactly the angles last written.
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 e);
  Vec3 lossyScale() const;

  Vec3 right() const;
  Vec3 up() const;
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

  Mat3 WorldLinear() const;  // rotation and scale to world space (cached until a local value changes)
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;
  // True when the world X axis points left (mirrored by Y = 180 or a negative X scale).
  bool IsMirroredX() const { return WorldLinear().m[0][0] < 0; }
  // A value that moves whenever this transform's world values may have changed since the call,
  // unique across all transforms: a cache keyed on it is current while it reads the same.
  uint64_t changeStamp() const {
    _Refresh();
    return _stamp;
  }

  Transform* parent() const { return _parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return _children; }
  // Finds a descendant by a path of names ("Arm/Hand").
  Transform* Find(std::string_view path) const;
  Transform* root();
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform* other) const;

 private:
  friend class GameObject;
  friend class Runtime;
  // Marks this transform and its descendants for recomputation of their world values. A dirty
  // transform's descendants are always dirty too, so the walk stops at the first dirty one.
  void _Invalidate();
  // Writing the very value a field holds (bit for bit) keeps the cached world values, which
  // depend on the local ones only: characters rewrite their rotation every frame.
  bool _Assign(Vec3& field, Vec3 v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return false;
    field = v;
    _Invalidate();
    return true;
  }
  void _AssignEuler(Vec3 e) {
    if (_Assign(_localEuler, e)) _rotationStale = true;
  }
  // The rotation matrix of the local angles, kept until they change: world rotations multiply
  // these along the parent chain in the same order as before, so every result keeps its bits.
  const Mat3& _LocalRotation() const {
    if (_rotationStale) {
      _localRotation = Mat3::FromEuler(_localEuler);
      _rotationStale = false;
    }
    return _localRotation;
  }
  Mat3 _WorldRotation() const;
  void _Refresh() const;
  static uint64_t _NextStamp();
  GameObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition;
  Vec3 _localEuler;
  Vec3 _localScale{1, 1, 1};
  // World position and linear part, computed exactly as the uncached parent chain would.
  mutable bool _dirty = true;
  mutable bool _rotationStale = true;
  mutable Mat3 _localRotation;
  mutable Vec3 _worldPosition;
  mutable Mat3 _worldLinear;
  // Renewed when the world values go from current to dirty; a clean transform's next change
  // always passes through here, so reading the stamp after a refresh is enough.
  uint64_t _stamp;
};

}  // namespace engine
