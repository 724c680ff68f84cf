#pragma once
// WayPointsManager: a set of way points (its child objects, in child order) that patrol,
// walk, teleport and summon states draw their targets from. The sequential walk is shared by
// every user and ping-pongs with the far end given twice: P0, P1, P2, P2, P1, P0, P1, ...
// A manager without points returns its own position (and null objects) instead of failing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class WayPointsManager : public engine::Component {
  ENGINE_CLASS(WayPointsManager)

 public:
  int indexPoint = 0;
  int signAdd = 1;

  engine::Vec2 GetNextPoint();
  engine::Transform* GetNextTransformPoint();
  engine::Vec2 GetRandomPoint();
  engine::Transform* GetRandomTransformPoint();
  std::vector<engine::Vec2> GetAllPoints() const;

 private:
  engine::Vec2 _PositionOf(engine::Transform* point) const;
};

}  // namespace game
