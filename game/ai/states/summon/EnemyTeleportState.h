#pragma once
// EnemyTeleportState: vanishes and reappears next to the hero (beside him on the ground,
// also above or below him for a flier) or at a random way point. The teleport effect shows
// where it left; the visible body hides for 0.5 s after `teleportDelay`, and the enemy is not
// put to sleep by leaving the view meanwhile. Without a reporter (the body to hide) the enemy
// still moves and finishes; without a hero it stays where it is.
#include "engine/core/Routine.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "game/camera/InvisibleReporter.h"

namespace game::AI::States {

class EnemyTeleportState : public EnemyState {
  ENGINE_CLASS(EnemyTeleportState)

 public:
  static constexpr float kHiddenTime = 0.5f;

  engine::Ref<engine::GameObject> teleportEffect;
  bool teleportNextToPlayer = false;
  engine::Vec2 teleportOffset;
  bool canFly = false;
  float teleportDelay = 1;
  engine::Ref<InvisibleReporter> invisibleReporter;
  engine::Vec2 teleportPosition;
  engine::Ref<WayPointsManager> wayPointsManager;

  // Draws the arrival point into `teleportPosition`.
  void ChooseDestination();

  void OnEnterState() override;
  void OnExitState() override;

 private:
  engine::Routine _Teleport();
  // The reporter's object, unless that is the enemy itself (hiding it would end the jump).
  engine::GameObject* _Body() const;
  unsigned _entry = 0;
};

}  // namespace game::AI::States

namespace game::CombatSystem2D {

class TeleportState : public AI::States::EnemyTeleportState {
  ENGINE_CLASS(TeleportState)
};

}  // namespace game::CombatSystem2D
