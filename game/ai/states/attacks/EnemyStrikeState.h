#pragma once
// EnemyStrikeState: what the dash and the jump attack share. Both move the enemy (on its rigid
// body when it has one, taken at each entry) and end in a strike with the melee weapon: the
// strike clip plays, the body is settled, and after attackDuration the strike finishes the
// state. Leaving the state settles the body too and stops the turning towards the hero.
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyStrikeState : public EnemyState {
 public:
  const engine::AnimationClip* attackAnimation = nullptr;
  engine::Ref<CombatSystem2D::CombatMeeleGameObject> meeleWeapon;
  engine::Ref<LayerChecker> enemyVision;
  float attackDuration = 0.4f;
  float delayActivation = 0.1f;
  float weaponDurationActive = 0.2f;
  bool IsFinishingDashingAttack = false;
  bool IsDoingDashingAttack = false;
  bool isUsingRigidBody = false;
  float distance = 0;

  void OnExitState() override;
  virtual void OnEnteredState() {}
  virtual void OnExitStateExecuted() {}

 protected:
  void _TakeBody();
  engine::Rigidbody2D* _Body() const { return isUsingRigidBody ? _strikeBody.Get() : nullptr; }
  // Back to a dynamic body at rest.
  virtual void _Settle();
  engine::Routine _Strike();
  virtual void _OnStrikeStart() {}
  virtual void _OnStrikeEnd() {}

 private:
  engine::Ref<engine::Rigidbody2D> _strikeBody;
};

}  // namespace game::AI::States
