/*
 * Keeps each object's place in a parent/child tree and converts between local and world space.
 * Changes mark a node and its subtree stale, and the world matrix and position are rebuilt on the
 * next read, parents first. World rotation is not cached: it is composed up the parent chain
 * without scale, so its transpose is its inverse. Reparenting reads the world pose before changing
 * any links, optionally restores it under the new parent, then has the runtime refresh the active
 * state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Vec3 Mat3::operator*(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat3 Mat3::operator*(const Mat3& o) const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

Mat3 Mat3::Transposed() const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

namespace {
// Exact values for right angles keep Y = 180 a perfect mirror.
void SinCos(float deg, float& s, float& c) {
  // Reducing to 0..360 first lets equivalent angles reach the exact cases: -90 and 630 both become
  // 270.
  float d = std::fmod(deg, 360.f);
  if (d < 0) d += 360.f;
  if (d == 0) { s = 0; c = 1; return; }
  if (d == 90) { s = 1; c = 0; return; }
  if (d == 180) { s = 0; c = -1; return; }
  if (d == 270) { s = -1; c = 0; return; }
  float r = d * mathf::kDeg2Rad;
  s = std::sin(r);
  c = std::cos(r);
}

Mat3 Inverse(const Mat3& a) {
  const auto& m = a.m;
  float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Mat3 r;
  // A collapsed matrix, such as one with scale (0, 1, 1), has no inverse. The default matrix is
  // returned instead, the identity that FromEuler also builds on, so no division by zero spreads.
  if (std::fabs(det) < 1e-12f) return r;
  float id = 1.f / det;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * id;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * id;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * id;
  r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * id;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * id;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * id;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * id;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * id;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * id;
  return r;
}

float Wrap360(float deg) {
  float d = std::fmod(deg, 360.f);
  if (d < 0) d += 360.f;
  // Adding 360 to a tiny negative angle can round to 360 itself; this snaps it, and anything just
  // below, to 0.
  if (d >= 359.9999f) d = 0;
  return d;
}
}  // namespace

Mat3 Transform::_WorldRotation() const {
  Mat3 r = _LocalRotation();
  // The right-hand matrix acts first, so each ancestor is multiplied on the left while walking up.
  for (const Transform* p = _parent; p; p = p->_parent) r = p->_LocalRotation() * r;
  return r;
}

Mat3 Mat3::FromEuler(Vec3 e) {
  float sx, cx, sy, cy, sz, cz;
  SinCos(e.x, sx, cx);
  SinCos(e.y, sy, cy);
  SinCos(e.z, sz, cz);
  Mat3 rx, ry, rz;
  rx.m[1][1] = cx; rx.m[1][2] = -sx; rx.m[2][1] = sx; rx.m[2][2] = cx;
  ry.m[0][0] = cy; ry.m[0][2] = sy; ry.m[2][0] = -sy; ry.m[2][2] = cy;
  rz.m[0][0] = cz; rz.m[0][1] = -sz; rz.m[1][0] = sz; rz.m[1][1] = cz;
  // Applied to a vector, Z turns first, then X, then Y. ToEuler reads its elements by this order,
  // so the two must change together.
  return ry * rx * rz;
}

Mat3 Mat3::Scale(Vec3 s) {
  Mat3 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Vec3 Mat3::ToEuler() const {
  // Rounding can push the element slightly past 1, where asin would give NaN.
  float sx = std::clamp(-m[1][2], -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[0][2], m[2][2]);
    z = std::atan2(m[1][0], m[1][1]);
  } else {
    // With X near 90 or -90 degrees, Y and Z turn about the same axis and only their combination
    // is known. Y takes it all: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[2][0], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * mathf::kRad2Deg), Wrap360(y * mathf::kRad2Deg), Wrap360(z * mathf::kRad2Deg)};
}

uint64_t Transform::_NextStamp() {
  // One counter serves all transforms, so no two share a stamp. Only uniqueness matters, hence the
  // relaxed order.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Transform::_Invalidate() {
  // A stale node's descendants are already stale, because _Refresh cleans ancestors before a node.
  // Cleaning a child alone would break this early exit.
  if (_dirty) return;
  _dirty = true;
  _stamp = _NextStamp();
  for (Transform* ch : _children) ch->_Invalidate();
}

void Transform::_Refresh() const {
  if (!_dirty) return;
  Mat3 local = _LocalRotation() * Mat3::Scale(_localScale);
  if (_parent) {
    _parent->_Refresh();
    _worldLinear = _parent->_worldLinear * local;
    // The parent's scale and rotation act on the local offset: a parent at x = 10 with scale 2
    // puts a child at local x = 3 at 16.
    _worldPosition = _parent->_worldPosition + _parent->_worldLinear * _localPosition;
  } else {
    _worldLinear = local;
    _worldPosition = _localPosition;
  }
  _dirty = false;
}

Mat3 Transform::WorldLinear() const {
  _Refresh();
  return _worldLinear;
}

Vec3 Transform::position() const {
  _Refresh();
  return _worldPosition;
}

void Transform::SetPosition(Vec3 p) {
  _Assign(_localPosition, _parent ? _parent->InverseTransformPoint(p) : p);
}

Vec3 Transform::eulerAngles() const {
  // A root returns its stored angles; a child's are recomputed and may be an equivalent set, with
  // (100, 0, 0) read as (80, 180, 180).
  if (!_parent) return _localEuler;
  return _WorldRotation().ToEuler();
}

void Transform::SetEulerAngles(Vec3 e) {
  _AssignEuler(_parent ? (_parent->_WorldRotation().Transposed() * Mat3::FromEuler(e)).ToEuler() : e);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = _localScale;
  // Multiplies per axis and ignores rotation, so under rotated, uneven scales it only approximates
  // WorldLinear.
  for (Transform* p = _parent; p; p = p->_parent) s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
  return s;
}

Vec3 Transform::right() const { return (_WorldRotation() * Vec3{1, 0, 0}).Normalized(); }
Vec3 Transform::up() const { return (_WorldRotation() * Vec3{0, 1, 0}).Normalized(); }

Vec3 Transform::TransformPoint(Vec3 local) const { return position() + WorldLinear() * local; }
Vec3 Transform::TransformDirection(Vec3 local) const { return _WorldRotation() * local; }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Inverse(WorldLinear()) * (world - position()); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  auto& c = _parent->_children;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this node, so a transform counts as its own child; SetParent relies on that to
  // refuse self-parenting.
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name wins, with no backtracking: "a/b" fails if the first "a" lacks
    // a "b". An empty path returns this transform.
    for (Transform* ch : cur->_children)
      if (ch->_owner->name == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '", _owner->name, "' cannot become a child of its own descendant '", parent->_owner->name, "'");
    return;
  }
  // Must be read before _parent changes. Reading the position also cleans this node, so the
  // _Invalidate below reaches the subtree instead of returning early.
  Vec3 pos = position();
  Vec3 euler = eulerAngles();
  Vec3 scale = lossyScale();
  _owner->_runtime->_Detach(_owner);
  _parent = parent;
  _Invalidate();
  if (parent) {
    parent->_children.push_back(this);
  } else {
    Scene* s = _owner->_scene;
    _owner->_runtime->_AttachRoot(_owner, s);
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetEulerAngles(euler);
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // A zero parent scale cannot be divided out, so the world value is kept as the local one.
    // Otherwise world scale 4 under a parent of 2 becomes 2.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    _localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    _Invalidate();
  }
  // A dormant object moved to the root counts as having an inactive parent, so it is not activated
  // before Awaken.
  bool parentActive = parent ? parent->_owner->activeInHierarchy() : !_owner->_dormant;
  _owner->_runtime->_RefreshActive(_owner, parentActive);
}

}  // namespace engine
