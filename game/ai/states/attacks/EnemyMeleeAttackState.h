#pragma once
// EnemyMeleeAttackState: one strike with the enemy's melee weapon. Asking whether it may run
// already turns the enemy towards the hero, so a refused strike still faces him. It never
// finishes by itself: its exit time ends it. With dieAfterAttack the enemy is removed when the
// state is left, without a death sequence or rewards (a one-use attacker).
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyMeleeAttackState : public EnemyState {
  ENGINE_CLASS(EnemyMeleeAttackState)

 public:
  std::vector<engine::AudioClipHandle> attackSfx;
  engine::Ref<LayerChecker> enemyVision;
  engine::Ref<CombatSystem2D::CombatMeeleGameObject> meeleWeapon;
  float delayActivation = 0.1f;
  float weaponDurationActive = 0.2f;
  bool dieAfterAttack = false;
  engine::Ref<engine::GameObject> spriteHolder;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnExitState() override;
  // Extension points for boss attacks: first thing on entering, last thing on leaving.
  virtual void OnEnteredState() {}
  virtual void OnExitStateExecuted() {}

 private:
  engine::Routine _AttackSound();
};

// Copies with the same defaults, so one enemy can carry several configured strikes.
class EnemyMeleeAttackStateOne : public EnemyMeleeAttackState {
  ENGINE_CLASS(EnemyMeleeAttackStateOne)
};

class EnemyMeleeAttackStateTwo : public EnemyMeleeAttackState {
  ENGINE_CLASS(EnemyMeleeAttackStateTwo)
};

}  // namespace game::AI::States
