#pragma once
// The navigation agent enemies walk with: give it a destination and it follows a path over
// the active NavigationGrid each frame, through its Rigidbody2D's velocity when the object
// has one, else by moving the transform. Asked again between the same cells it reuses its
// last cell route (see NavigationGrid::PathMemo), so following a target costs no new search.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/NavigationGrid.h"

namespace engine {

class NavMeshAgent2D : public Component {
  ENGINE_CLASS(NavMeshAgent2D)
 public:
  float speed = 3.5f;
  float stoppingDistance = 0;
  bool isStopped = false;
  // Kept for callers that switch them off; a 2D agent never turns or tilts its object.
  bool updateRotation = true;
  bool updateUpAxis = true;

  // False when no path leads there (the agent then stands still).
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return _destination; }
  bool hasPath() const { return !_corners.empty(); }
  float remainingDistance() const;
  Vec2 velocity() const { return _velocity; }
  const std::vector<Vec2>& corners() const { return _corners; }
  void ResetPath();

  void Update() override;
  void OnDisable() override;

 private:
  bool _Plan();
  void _Halt();
  Vec3 _destination;
  bool _hasDestination = false;
  std::vector<Vec2> _corners;
  size_t _next = 0;
  Vec2 _velocity;
  const NavigationGrid* _plannedOn = nullptr;
  uint64_t _plannedVersion = 0;
  NavigationGrid::PathMemo _memo;
  bool _driving = false;  // we set the body's velocity and owe it a stop
};

// The level's navigation surface: owns a grid and makes it the active one while enabled.
class NavMeshSurface2D : public Component {
  ENGINE_CLASS(NavMeshSurface2D)
 public:
  ~NavMeshSurface2D() override;
  void SetGrid(std::shared_ptr<NavigationGrid> grid);
  NavigationGrid* grid() const { return _grid.get(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<NavigationGrid> _grid;
};

}  // namespace engine
