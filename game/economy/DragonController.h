#pragma once
// The companion dragon: it trails the hero at a smoothed offset (mirrored as the hero turns),
// faces its way, looks now and then for an awake enemy close to the hero, flies to it and
// attacks it with its own weapon, then recovers before the next attack. It travels with the
// hero from level to level.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/combat/CombatGameObject.h"
#include "game/economy/WaitRange.h"
#include "game/effects/AnimatorController.h"
#include "game/flow/Identifiers.h"

namespace game {

class DragonController : public engine::Component {
  ENGINE_CLASS(DragonController)
 public:
  DragonId dragonId = DragonId::None;
  bool attackEnemy = false;
  bool canAttack = false;
  bool canFollowEnemyX = false;
  engine::Ref<AnimatorController> animatorController;
  WaitRange checkEnemiesWaitDuration;
  WaitRange attackWaitDuration;
  WaitRange recoverAttackWaitDuration;
  engine::Vec2 offset;       // resting offset from the hero; x mirrors with the hero's facing
  engine::Vec2 enemyOffset;  // offset from the target
  float minDistance = 2;     // detection radius around the hero (strictly below)
  engine::Ref<engine::GameObject> target;
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;
  engine::Vec2 currentOffset;
  engine::Vec2 vel;
  engine::Vec2 posVel;
  bool checkEnemies = false;
  float distance = 0;
  engine::Vec2 targetPos;
  bool canChangeRot = false;

  DragonId GetDragonId() const { return dragonId; }

  void Awake() override;
  void Update() override;

 private:
  engine::Routine _CheckEnemies();
  engine::Routine _Attack();
  engine::Routine _RecoverAttack();
  void _Play(AnimationId id);
};

}  // namespace game
