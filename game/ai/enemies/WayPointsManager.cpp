/*
 * Hands out child objects as way points, either in sequence or at random. The sequence lives in
 * indexPoint and signAdd, which hold the next index and the direction between calls, so each
 * sequential call moves it on for all users; the random and list calls leave it alone.
 */
#include "game/ai/enemies/WayPointsManager.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

engine::Transform* WayPointsManager::GetNextTransformPoint() {
  const auto& points = transform().children();
  const int n = static_cast<int>(points.size());
  if (n == 0) {
    engine::Log::Warning("WayPointsManager ", gameObject()->name, " has no way points");
    return nullptr;
  }
  if (indexPoint >= n && signAdd == 1) {
    // Between calls indexPoint may equal n. With three points, index 3 steps back to 2 and turns
    // round, which gives P2 a second time. With a single point the step back lands on 0, so the
    // direction turns up again and P0 is returned each time.
    indexPoint -= 1;
    signAdd = -1;
    if (indexPoint == 0) signAdd = 1;
  } else if (indexPoint == 0 && signAdd == -1) {
    signAdd = 1;
  }
  // Editor-set or stale values cannot index outside the list.
  if (indexPoint < 0 || indexPoint >= n) indexPoint = indexPoint < 0 ? 0 : n - 1;
  engine::Transform* point = points[indexPoint];
  indexPoint += signAdd;
  return point;
}

engine::Vec2 WayPointsManager::GetNextPoint() { return _PositionOf(GetNextTransformPoint()); }

engine::Transform* WayPointsManager::GetRandomTransformPoint() {
  const auto& points = transform().children();
  if (points.empty()) {
    engine::Log::Warning("WayPointsManager ", gameObject()->name, " has no way points");
    return nullptr;
  }
  return points[gameObject()->runtime().random.Range(0, static_cast<int>(points.size()))];
}

engine::Vec2 WayPointsManager::GetRandomPoint() { return _PositionOf(GetRandomTransformPoint()); }

std::vector<engine::Vec2> WayPointsManager::GetAllPoints() const {
  std::vector<engine::Vec2> out;
  // Unlike the single-point calls, no children gives an empty list here, not the manager's own
  // position.
  for (engine::Transform* t : transform().children()) out.push_back(_PositionOf(t));
  return out;
}

engine::Vec2 WayPointsManager::_PositionOf(engine::Transform* point) const {
  const engine::Vec3 p = point ? point->position() : transform().position();
  return {p.x, p.y};
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::WayPointsManager, "WayPointsManager",
                          r.Field("indexPoint", &game::WayPointsManager::indexPoint);
                          r.Field("signAdd", &game::WayPointsManager::signAdd);)
