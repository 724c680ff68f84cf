// Template and map names of the attack states and their helpers, with every editor field.
// Clips are named "sprites/<sheet>.json#<clip>".
#include "engine/content/Registry.h"
#include "game/ai/states/attacks/EnemyAutoExplosionState.h"
#include "game/ai/states/attacks/EnemyDashAttackState.h"
#include "game/ai/states/attacks/EnemyJumpAttackState.h"
#include "game/ai/states/attacks/EnemyMeleeAttackState.h"
#include "game/ai/states/attacks/EnemyMultipleShootsState.h"
#include "game/ai/states/attacks/EnemyOneShootState.h"
#include "game/ai/states/attacks/EnemyStompAttackState.h"
#include "game/ai/states/attacks/LaunchPointAimer.h"

using game::EnemyState;
using namespace game::AI::States;
using game::AIEnemies::States::EnemyAttackState;

namespace {
// The fields of the shared warning-and-shot sequence.
template <class T>
void ShotFields(engine::ComponentRegistry::Builder<T>& r) {
  // The members are named through EnemyShotState, so one helper serves any T derived from it, here
  // EnemyOneShootState and EnemyMultipleShootsState. Both register EnemyState as their base rather
  // than EnemyShotState, so the shared fields are listed for them by this call, and a new editor
  // field in EnemyShotState has to be added here too.
  r.Field("feedbackObject", &EnemyShotState::feedbackObject);
  r.Field("feedbackDuration", &EnemyShotState::feedbackDuration);
  r.Field("canLookAtPlayer", &EnemyShotState::canLookAtPlayer);
  // The same key appears in StrikeFields and in the melee registration, each time bound to another
  // class's member. No registration here calls both helpers, so the key is listed once per
  // component.
  r.Field("enemyVision", &EnemyShotState::enemyVision);
  // These five are the whole list for EnemyOneShootState; EnemyMultipleShootsState adds its own
  // attackDuration, which makes six.
  r.Field("combatGameObject", &EnemyShotState::combatGameObject);
}

// The fields of the shared strike.
template <class T>
void StrikeFields(engine::ComponentRegistry::Builder<T>& r) {
  // The dash and jump states call this ahead of their own fields: ten from here and seven of their
  // own, seventeen for each. As with the shots, they name EnemyState as their base, so this call
  // is what lists the strike's fields for them.
  r.Field("attackAnimation", &EnemyStrikeState::attackAnimation);
  // The key matches the member's spelling letter for letter, and the melee state uses the same
  // key. Content refers to the string, not to the C++ member, so renaming the key means changing
  // the data that uses it.
  r.Field("meeleWeapon", &EnemyStrikeState::meeleWeapon);
  r.Field("enemyVision", &EnemyStrikeState::enemyVision);
  r.Field("attackDuration", &EnemyStrikeState::attackDuration);
  // EnemyMeleeAttackState lists this key and weaponDurationActive from members of its own and does
  // not call this helper, so a change to this list does not reach it.
  r.Field("delayActivation", &EnemyStrikeState::delayActivation);
  r.Field("weaponDurationActive", &EnemyStrikeState::weaponDurationActive);
  // This key and the next begin with a capital, unlike the others in the list; keep the case when
  // writing them in content.
  r.Field("IsFinishingDashingAttack", &EnemyStrikeState::IsFinishingDashingAttack);
  r.Field("IsDoingDashingAttack", &EnemyStrikeState::IsDoingDashingAttack);
  r.Field("isUsingRigidBody", &EnemyStrikeState::isUsingRigidBody);
  // A key of its own beside the minDistance that the dash state adds and the maxDistanceToJump
  // that the jump state adds, so setting one does not set another.
  r.Field("distance", &EnemyStrikeState::distance);
}
}  // namespace

// The last macro argument is code that works on the builder `r`, which is why it can call Base,
// Field and the helpers above. The One and Two types below pass EnemyMeleeAttackState to Base and
// list no fields, as the three numbered one-shoot types do with EnemyOneShootState. Another such
// variant needs its own registration under its own name, with the parent state as its base.
ENGINE_REGISTER_COMPONENT(EnemyMeleeAttackState, "AI.States.EnemyMeleeAttackState", r.Base<EnemyState>();
                          r.Field("attackSfx", &EnemyMeleeAttackState::attackSfx);
                          r.Field("enemyVision", &EnemyMeleeAttackState::enemyVision);
                          r.Field("meeleWeapon", &EnemyMeleeAttackState::meeleWeapon);
                          r.Field("delayActivation", &EnemyMeleeAttackState::delayActivation);
                          r.Field("weaponDurationActive", &EnemyMeleeAttackState::weaponDurationActive);
                          r.Field("dieAfterAttack", &EnemyMeleeAttackState::dieAfterAttack);
                          r.Field("spriteHolder", &EnemyMeleeAttackState::spriteHolder);)
ENGINE_REGISTER_COMPONENT(EnemyMeleeAttackStateOne, "AI.States.EnemyMeleeAttackStateOne",
                          r.Base<EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(EnemyMeleeAttackStateTwo, "AI.States.EnemyMeleeAttackStateTwo",
                          r.Base<EnemyMeleeAttackState>();)

ENGINE_REGISTER_COMPONENT(EnemyDashAttackState, "AI.States.EnemyDashAttackState", r.Base<EnemyState>();
                          StrikeFields(r);
                          r.Field("dashAnimation", &EnemyDashAttackState::dashAnimation);
                          r.Field("dashSpeed", &EnemyDashAttackState::dashSpeed);
                          r.Field("minDistance", &EnemyDashAttackState::minDistance);
                          r.Field("mustCheckBoundaries", &EnemyDashAttackState::mustCheckBoundaries);
                          r.Field("direction", &EnemyDashAttackState::direction);
                          r.Field("boundaryData", &EnemyDashAttackState::boundaryData);
                          r.Field("wallChecker", &EnemyDashAttackState::wallChecker);)

ENGINE_REGISTER_COMPONENT(EnemyJumpAttackState, "AI.States.EnemyJumpAttackState", r.Base<EnemyState>();
                          StrikeFields(r);
                          r.Field("jumpAnimation", &EnemyJumpAttackState::jumpAnimation);
                          r.Field("jumpForce", &EnemyJumpAttackState::jumpForce);
                          r.Field("groundChecker", &EnemyJumpAttackState::groundChecker);
                          r.Field("maxDistanceToJump", &EnemyJumpAttackState::maxDistanceToJump);
                          r.Field("attackAtHighestPoint", &EnemyJumpAttackState::attackAtHighestPoint);
                          r.Field("isJumping", &EnemyJumpAttackState::isJumping);
                          r.Field("isFinishingJumping", &EnemyJumpAttackState::isFinishingJumping);)

ENGINE_REGISTER_COMPONENT(EnemyOneShootState, "AI.States.EnemyOneShootState", r.Base<EnemyState>();
                          ShotFields(r);)
ENGINE_REGISTER_COMPONENT(EnemyOneShootAttackStateOne, "AI.States.EnemyOneShootAttackStateOne",
                          r.Base<EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(EnemyOneShootAttackStateTwo, "AI.States.EnemyOneShootAttackStateTwo",
                          r.Base<EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(EnemyOneShootAttackStateOneThree, "AI.States.EnemyOneShootAttackStateOneThree",
                          r.Base<EnemyOneShootState>();)

ENGINE_REGISTER_COMPONENT(EnemyMultipleShootsState, "AI.States.EnemyMultipleShootsState", r.Base<EnemyState>();
                          ShotFields(r);
                          r.Field("attackDuration", &EnemyMultipleShootsState::attackDuration);)

ENGINE_REGISTER_COMPONENT(EnemyAutoExplosionState, "AI.States.EnemyAutoExplosionState", r.Base<EnemyState>();
                          r.Field("explosionPrefab", &EnemyAutoExplosionState::explosionPrefab);
                          r.Field("awakeAnimation", &EnemyAutoExplosionState::awakeAnimation);
                          r.Field("enemyActivationVision", &EnemyAutoExplosionState::enemyActivationVision);
                          r.Field("destroyDuration", &EnemyAutoExplosionState::destroyDuration);
                          r.Field("awakening", &EnemyAutoExplosionState::awakening);)

ENGINE_REGISTER_COMPONENT(EnemyStompAttackState, "AI.States.EnemyStompAttackState", r.Base<EnemyState>();)
ENGINE_REGISTER_COMPONENT(EnemyAttackState, "AIEnemies.States.EnemyAttackState", r.Base<EnemyState>();)

ENGINE_REGISTER_COMPONENT(LaunchPointAimer, "AI.States.LaunchPointAimer",
                          r.Field("turnSpeed", &LaunchPointAimer::turnSpeed);
                          r.Field("targetOffset", &LaunchPointAimer::targetOffset);
                          r.Field("aimAngle", &LaunchPointAimer::aimAngle);)
