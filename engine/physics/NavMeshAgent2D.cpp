/*
 * Moves an object along a planned list of corners and ties a navigation grid to the lifetime of
 * its surface component. SetDestination() plans at once; Update() replans when the active grid or
 * its version has changed, then advances one step along the corners through the body's velocity or
 * the transform. The surface switches its grid on and off as it is enabled, disabled, given
 * another grid or destroyed.
 */
#include "engine/physics/NavMeshAgent2D.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/NavigationGrid.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

bool NavMeshAgent2D::SetDestination(Vec3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y)) return false;
  bool same = _hasDestination && (target.xy() - _destination.xy()).SqrLength() < 1e-8f;
  _destination = target;
  _hasDestination = true;
  // The grid pointers are compared first, so version() is called just on the active grid, not on
  // one that may be gone.
  if (same && hasPath() && _plannedOn == NavigationGrid::Active() &&
      (!_plannedOn || _plannedOn->version() == _plannedVersion))
    return true;
  return _Plan();
}

bool NavMeshAgent2D::_Plan() {
  _corners.clear();
  _next = 0;
  const NavigationGrid* grid = NavigationGrid::Active();
  // Recorded even when the search fails, so Update() does not repeat a failed search until the
  // grid changes.
  _plannedOn = grid;
  _plannedVersion = grid ? grid->version() : 0;
  Vec2 from = transform().position().xy();
  if (!grid) {
    // No surface baked: walk straight there.
    _corners.push_back(_destination.xy());
    return true;
  }
  return grid->FindPath(from, _destination.xy(), _corners, _memo);
}

void NavMeshAgent2D::ResetPath() {
  _corners.clear();
  _next = 0;
  _hasDestination = false;
  _Halt();
}

float NavMeshAgent2D::remainingDistance() const {
  if (_corners.empty()) return 0;
  Vec2 p = transform().position().xy();
  float d = 0;
  for (size_t i = _next; i < _corners.size(); ++i) {
    d += Vec2::Distance(p, _corners[i]);
    p = _corners[i];
  }
  return d;
}

void NavMeshAgent2D::_Halt() {
  _velocity = {};
  // Stops the body just once after driving it, so velocity set by others while the agent rests is
  // kept.
  if (_driving)
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity({});
  _driving = false;
}

void NavMeshAgent2D::OnDisable() { _Halt(); }

void NavMeshAgent2D::Update() {
  // Must come before the version check: it swaps a stale grid pointer for the active one.
  if (_hasDestination && _plannedOn != NavigationGrid::Active()) _Plan();
  if (_hasDestination && _plannedOn && _plannedOn->version() != _plannedVersion) _Plan();
  if (isStopped || _corners.empty()) {
    _Halt();
    return;
  }
  float dt = gameObject()->runtime().time.deltaTime;
  Vec2 p = transform().position().xy();
  if (remainingDistance() <= std::max(stoppingDistance, 1e-3f)) {
    // The destination is kept, so a later grid change plans again.
    _corners.clear();
    _Halt();
    return;
  }
  float step = speed * dt;
  // Corners closer than this frame's step are passed now.
  while (_next + 1 < _corners.size() && Vec2::Distance(p, _corners[_next]) <= std::max(step, 1e-3f)) ++_next;
  Vec2 to = _corners[_next] - p;
  float len = to.Length();
  Vec2 dir = len > 1e-6f ? to / len : Vec2{};
  float left = remainingDistance() - stoppingDistance;
  float move = std::min(step, std::max(0.f, left));
  if (auto* rb = GetComponent<Rigidbody2D>()) {
    // Capped at the corner: with dt 0.02 and speed 3.5 the step is 0.07, but a last corner 0.035
    // away gives a speed of 1.75.
    _velocity = dt > 0 ? dir * (std::min(move, len) / dt) : Vec2{};
    rb->SetVelocity(_velocity);
    _driving = true;
  } else {
    Vec2 np = p + dir * std::min(move, len);
    Vec3 cur = transform().position();
    transform().SetPosition({np.x, np.y, cur.z});
    _velocity = dt > 0 ? (np - p) / dt : Vec2{};
  }
}

NavMeshSurface2D::~NavMeshSurface2D() {
  if (_grid) _grid->SetActive(false);
}

void NavMeshSurface2D::SetGrid(std::shared_ptr<NavigationGrid> grid) {
  if (_grid) _grid->SetActive(false);
  _grid = std::move(grid);
  if (_grid && isActiveAndEnabled()) _grid->SetActive(true);
}

void NavMeshSurface2D::OnEnable() {
  if (_grid) _grid->SetActive(true);
}

void NavMeshSurface2D::OnDisable() {
  if (_grid) _grid->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(NavMeshAgent2D, "NavMeshAgent2D",
  r.Field("speed", &NavMeshAgent2D::speed);
  r.Field("stoppingDistance", &NavMeshAgent2D::stoppingDistance);
  r.Field("isStopped", &NavMeshAgent2D::isStopped);
  r.Field("updateRotation", &NavMeshAgent2D::updateRotation);
  r.Field("updateUpAxis", &NavMeshAgent2D::updateUpAxis);)

ENGINE_REGISTER_COMPONENT(NavMeshSurface2D, "NavMeshSurface2D", )

}  // namespace engine
