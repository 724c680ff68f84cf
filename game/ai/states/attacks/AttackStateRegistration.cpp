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
#include "game/ai/states/walking/GroundStateSupport.h"

using game::EnemyState;
using namespace game::AI::States;
using game::AIEnemies::States::EnemyAttackState;

ENGINE_REGISTER_COMPONENT(EnemyMeleeAttackState, "AI.States.EnemyMeleeAttackState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyMeleeAttackState, "animationClip", animationClip);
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
                          GROUND_STATE_CLIP_FIELD(EnemyDashAttackState, "animationClip", animationClip);
                          GROUND_STATE_CLIP_FIELD(EnemyDashAttackState, "dashAnimation", dashAnimation);
                          GROUND_STATE_CLIP_FIELD(EnemyDashAttackState, "attackAnimation", attackAnimation);
                          r.Field("dashSpeed", &EnemyDashAttackState::dashSpeed);
                          r.Field("minDistance", &EnemyDashAttackState::minDistance);
                          r.Field("meeleWeapon", &EnemyDashAttackState::meeleWeapon);
                          r.Field("enemyVision", &EnemyDashAttackState::enemyVision);
                          r.Field("attackDuration", &EnemyDashAttackState::attackDuration);
                          r.Field("delayActivation", &EnemyDashAttackState::delayActivation);
                          r.Field("weaponDurationActive", &EnemyDashAttackState::weaponDurationActive);
                          r.Field("mustCheckBoundaries", &EnemyDashAttackState::mustCheckBoundaries);
                          r.Field("IsFinishingDashingAttack", &EnemyDashAttackState::IsFinishingDashingAttack);
                          r.Field("IsDoingDashingAttack", &EnemyDashAttackState::IsDoingDashingAttack);
                          r.Field("isUsingRigidBody", &EnemyDashAttackState::isUsingRigidBody);
                          r.Field("direction", &EnemyDashAttackState::direction);
                          r.Field("distance", &EnemyDashAttackState::distance);
                          r.Field("boundaryData", &EnemyDashAttackState::boundaryData);)

ENGINE_REGISTER_COMPONENT(EnemyJumpAttackState, "AI.States.EnemyJumpAttackState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyJumpAttackState, "animationClip", animationClip);
                          GROUND_STATE_CLIP_FIELD(EnemyJumpAttackState, "jumpAnimation", jumpAnimation);
                          GROUND_STATE_CLIP_FIELD(EnemyJumpAttackState, "attackAnimation", attackAnimation);
                          r.Field("jumpForce", &EnemyJumpAttackState::jumpForce);
                          r.Field("meeleWeapon", &EnemyJumpAttackState::meeleWeapon);
                          r.Field("groundChecker", &EnemyJumpAttackState::groundChecker);
                          r.Field("enemyVision", &EnemyJumpAttackState::enemyVision);
                          r.Field("maxDistanceToJump", &EnemyJumpAttackState::maxDistanceToJump);
                          r.Field("attackDuration", &EnemyJumpAttackState::attackDuration);
                          r.Field("delayActivation", &EnemyJumpAttackState::delayActivation);
                          r.Field("weaponDurationActive", &EnemyJumpAttackState::weaponDurationActive);
                          r.Field("IsFinishingDashingAttack", &EnemyJumpAttackState::IsFinishingDashingAttack);
                          r.Field("IsDoingDashingAttack", &EnemyJumpAttackState::IsDoingDashingAttack);
                          r.Field("isUsingRigidBody", &EnemyJumpAttackState::isUsingRigidBody);
                          r.Field("attackAtHighestPoint", &EnemyJumpAttackState::attackAtHighestPoint);
                          r.Field("distance", &EnemyJumpAttackState::distance);
                          r.Field("isJumping", &EnemyJumpAttackState::isJumping);
                          r.Field("isFinishingJumping", &EnemyJumpAttackState::isFinishingJumping);)

ENGINE_REGISTER_COMPONENT(EnemyOneShootState, "AI.States.EnemyOneShootState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyOneShootState, "animationClip", animationClip);
                          r.Field("feedbackObject", &EnemyOneShootState::feedbackObject);
                          r.Field("feedbackDuration", &EnemyOneShootState::feedbackDuration);
                          r.Field("canLookAtPlayer", &EnemyOneShootState::canLookAtPlayer);
                          r.Field("enemyVision", &EnemyOneShootState::enemyVision);
                          r.Field("combatGameObject", &EnemyOneShootState::combatGameObject);)
ENGINE_REGISTER_COMPONENT(EnemyOneShootAttackStateOne, "AI.States.EnemyOneShootAttackStateOne",
                          r.Base<EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(EnemyOneShootAttackStateTwo, "AI.States.EnemyOneShootAttackStateTwo",
                          r.Base<EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(EnemyOneShootAttackStateOneThree, "AI.States.EnemyOneShootAttackStateOneThree",
                          r.Base<EnemyOneShootState>();)

ENGINE_REGISTER_COMPONENT(EnemyMultipleShootsState, "AI.States.EnemyMultipleShootsState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyMultipleShootsState, "animationClip", animationClip);
                          r.Field("feedbackObject", &EnemyMultipleShootsState::feedbackObject);
                          r.Field("feedbackDuration", &EnemyMultipleShootsState::feedbackDuration);
                          r.Field("attackDuration", &EnemyMultipleShootsState::attackDuration);
                          r.Field("canLookAtPlayer", &EnemyMultipleShootsState::canLookAtPlayer);
                          r.Field("enemyVision", &EnemyMultipleShootsState::enemyVision);
                          r.Field("combatGameObject", &EnemyMultipleShootsState::combatGameObject);)

ENGINE_REGISTER_COMPONENT(EnemyAutoExplosionState, "AI.States.EnemyAutoExplosionState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyAutoExplosionState, "animationClip", animationClip);
                          r.Field("explosionPrefab", &EnemyAutoExplosionState::explosionPrefab);
                          GROUND_STATE_CLIP_FIELD(EnemyAutoExplosionState, "awakeAnimation", awakeAnimation);
                          r.Field("enemyActivationVision", &EnemyAutoExplosionState::enemyActivationVision);
                          r.Field("destroyDuration", &EnemyAutoExplosionState::destroyDuration);
                          r.Field("awakening", &EnemyAutoExplosionState::awakening);)

ENGINE_REGISTER_COMPONENT(EnemyStompAttackState, "AI.States.EnemyStompAttackState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyStompAttackState, "animationClip", animationClip);)
ENGINE_REGISTER_COMPONENT(EnemyAttackState, "AIEnemies.States.EnemyAttackState", r.Base<EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyAttackState, "animationClip", animationClip);)

ENGINE_REGISTER_COMPONENT(LaunchPointAimer, "AI.States.LaunchPointAimer",
                          r.Field("turnSpeed", &LaunchPointAimer::turnSpeed);
                          r.Field("targetOffset", &LaunchPointAimer::targetOffset);
                          r.Field("aimAngle", &LaunchPointAimer::aimAngle);)
