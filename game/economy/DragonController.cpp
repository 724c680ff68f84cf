/*
 * Moves the companion in Update and runs its searching, attacking and recovering as timed routines
 * that talk through flags. _CheckEnemies picks a target and raises attackEnemy; a later Update
 * starts _Attack, which ends by starting _RecoverAttack. canAttack stays down from the start of an
 * attack to the end of the recovery, and checkEnemies stays down while a search waits, so that
 * neither attacks nor searches overlap.
 */
#include "game/economy/DragonController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatMeeleGameObject.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerController.h"

namespace game {

void DragonController::Awake() {
  gameObject()->runtime().DontDestroyOnLoad(gameObject());
  _Play(AnimationId::Awake);
  currentOffset = offset;
  canChangeRot = true;
  canAttack = true;
  checkEnemies = true;
}

void DragonController::_Play(AnimationId id) {
  if (animatorController) animatorController->PlayAnimation(id);
}

void DragonController::Update() {
  // The target may be gone while attackEnemy is still raised, so both are tested.
  if (attackEnemy && target && canAttack) StartRoutine(_Attack());
  PlayerController* hero = PlayerController::instance();
  if (hero) {
    const float dt = gameObject()->runtime().time.deltaTime;
    const engine::Vec2 heroPos = hero->transform().position().xy();
    const engine::Vec2 own = transform().position().xy();
    targetPos = heroPos + currentOffset;
    engine::GameObject* enemy = target.Get();
    if (enemy) {
      const engine::Vec2 e = enemy->transform().position().xy();
      // The height follows the enemy whenever there is one; the horizontal place stays beside the
      // hero unless canFollowEnemyX is set.
      targetPos.y = e.y + enemyOffset.y;
      if (canFollowEnemyX) targetPos.x = e.x + enemyOffset.x;
    }
    const engine::Vec2 next = engine::mathf::SmoothDamp(own, targetPos, posVel, 0.2f, dt);
    transform().SetPosition({next.x, next.y, 0});

    engine::Vec2 look;
    if (enemy) {
      const engine::Vec2 e = enemy->transform().position().xy();
      look = {e.x - own.x + currentOffset.x, e.y - own.y};
    } else {
      look = {heroPos.x - own.x + currentOffset.x, heroPos.y - own.y + currentOffset.y};
    }
    // A direction with no horizontal part counts as left and gives 180 degrees.
    if (canChangeRot) transform().SetEulerAngles({0, look.Normalized().x > 0 ? 0.f : 180.f, 0});

    // With offset.x = 2 the goal is 2 or -2 as the hero turns, and the smoothing carries the
    // companion across. The result takes effect in the next frame, since targetPos was set above.
    const float s = hero->transform().right().x < 0 ? -1.f : 1.f;
    currentOffset = engine::mathf::SmoothDamp(currentOffset, {offset.x * s, offset.y}, vel, 0.6f, dt);
  }
  if (checkEnemies) StartRoutine(_CheckEnemies());
}

engine::Routine DragonController::_CheckEnemies() {
  checkEnemies = false;
  engine::Runtime& rt = gameObject()->runtime();
  const std::vector<engine::GameObject*> enemies = rt.FindGameObjectsWithTag(Tags::Enemy);
  // An enemy whose tag has changed is let go here, and the companion returns to its place by the
  // hero.
  if (target && !target->CompareTag(Tags::Enemy)) target.Reset();
  for (engine::GameObject* enemy : enemies) {
    PlayerController* hero = PlayerController::instance();
    if (!hero) break;
    distance = (enemy->transform().position().xy() - hero->transform().position().xy()).Length();
    // The last enemy in range wins, not the nearest: distances 1.0 and then 1.8 with a limit of 2
    // leave the second as target. During an attack or recovery the target is not replaced.
    if (distance < minDistance && canAttack) {
      attackEnemy = true;
      target = enemy;
    }
  }
  co_await engine::WaitForSeconds(checkEnemiesWaitDuration.Draw(rt.random));
  checkEnemies = true;
}

engine::Routine DragonController::_Attack() {
  canAttack = false;
  co_await engine::WaitForSeconds(0.4f);
  if (auto* melee = dynamic_cast<CombatSystem2D::CombatMeeleGameObject*>(combatGameObject.Get())) {
    // The target is read after the wait, so one destroyed meanwhile is passed as null.
    melee->SetTargetDamage(target.Get());
    // A bite stays spent after its hit until re-armed; every attack of the companion re-arms it.
    melee->appliedDamage = false;
  }
  if (combatGameObject) combatGameObject->Attack();
  _Play(AnimationId::Attack);
  co_await engine::WaitForSeconds(attackWaitDuration.Draw(gameObject()->runtime().random));
  _Play(AnimationId::Idle);
  if (combatGameObject) combatGameObject->StopAttack();
  // Lowered so that a search must find an enemy in range again before the next attack; target
  // itself is kept.
  attackEnemy = false;
  StartRoutine(_RecoverAttack());
}

engine::Routine DragonController::_RecoverAttack() {
  canAttack = false;
  co_await engine::WaitForSeconds(recoverAttackWaitDuration.Draw(gameObject()->runtime().random));
  canAttack = true;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DragonController, "DragonController",
  using D = game::DragonController;
  r.Field("dragonId", &D::dragonId);
  r.Field("canFollowEnemyX", &D::canFollowEnemyX);
  r.Field("animatorController", &D::animatorController);
  r.Field("checkEnemiesWaitDuration", &D::checkEnemiesWaitDuration);
  r.Field("attackWaitDuration", &D::attackWaitDuration);
  r.Field("recoverAttackWaitDuration", &D::recoverAttackWaitDuration);
  r.Field("offset", &D::offset);
  r.Field("enemyOffset", &D::enemyOffset);
  r.Field("minDistance", &D::minDistance);
  r.Field("combatGameObject", &D::combatGameObject);)
