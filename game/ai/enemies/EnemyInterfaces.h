#pragma once
// Contracts between enemies and the pieces that talk to them: weak points hurt their owner
// even when ordinary damage is ignored, and ground states warn their behaviour about edges
// and walls.

namespace game {

class IWeakPointReporter {
 public:
  virtual ~IWeakPointReporter() = default;
  virtual void TakeDamageFromWeakPoint(int damagePoints) = 0;
};

class EnemyChasePlayerOnGround {
 public:
  virtual ~EnemyChasePlayerOnGround() = default;
  virtual void OnIsGoingToFall() = 0;
  virtual void OnWayIsBlocked() = 0;
};

}  // namespace game
