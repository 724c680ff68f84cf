// Template and map names of the summon, teleport, activation and pose states, with all their
// fields.
#include "engine/content/Registry.h"
#include "game/ai/states/summon/EnemyActivationState.h"
#include "game/ai/states/summon/EnemyPoseStates.h"
#include "game/ai/states/summon/EnemySummonEnemiesState.h"
#include "game/ai/states/summon/EnemySummonProjectilesState.h"
#include "game/ai/states/summon/EnemyTeleportState.h"

using game::EnemyState;
using namespace game::AI::States;

using SummonEnemies = EnemySummonEnemiesState;
// SummonEnemies is a shorthand for this file only. The field strings repeat the member names
// letter for letter, including the spelling of delayBetweenSpanwns and feedBackPrefab, and
// templates have to use the same spelling. feedBackPrefab and enemies hold template paths; leaving
// the first empty skips the effect, and leaving the second empty spawns nothing. The 0.2 s between
// effect and enemy is the static kFeedbackLead and has no field here.
ENGINE_REGISTER_COMPONENT(SummonEnemies, "AI.States.EnemySummonEnemiesState", r.Base<EnemyState>();
                          r.Field("maxEnemiesNumber", &SummonEnemies::maxEnemiesNumber);
                          r.Field("enemiesNumberToSpawn", &SummonEnemies::enemiesNumberToSpawn);
                          r.Field("feedbackDuration", &SummonEnemies::feedbackDuration);
                          r.Field("delayBetweenSpanwns", &SummonEnemies::delayBetweenSpanwns);
                          r.Field("feedBackPrefab", &SummonEnemies::feedBackPrefab);
                          r.Field("enemies", &SummonEnemies::enemies);
                          r.Field("wayPointsManager", &SummonEnemies::wayPointsManager);)

using SummonProjectiles = EnemySummonProjectilesState;
// The private _entry counters and damage guards of the states below are not registered.
// EnemyTeleportState lists teleportPosition, but ChooseDestination() overwrites it on every path,
// so a value set beforehand does not steer the jump. Its stateExitTime comes from the base and is
// not listed. TeleportState adds no members and names EnemyTeleportState as its base. In
// EnemyActivationState, awakening should start false: while it is true, entry raises no guard and
// the update returns at once. The three pose states have no fields.
ENGINE_REGISTER_COMPONENT(SummonProjectiles, "AI.States.EnemySummonProjectilesState", r.Base<EnemyState>();
                          r.Field("pointsManager", &SummonProjectiles::pointsManager);
                          r.Field("projectilePrefab", &SummonProjectiles::projectilePrefab);
                          r.Field("delayBetweenProjectiles", &SummonProjectiles::delayBetweenProjectiles);
                          r.Field("stateDelayFinish", &SummonProjectiles::stateDelayFinish);
                          r.Field("projectileAttackDelay", &SummonProjectiles::projectileAttackDelay);)

ENGINE_REGISTER_COMPONENT(EnemyTeleportState, "AI.States.EnemyTeleportState", r.Base<EnemyState>();
                          r.Field("teleportEffect", &EnemyTeleportState::teleportEffect);
                          r.Field("teleportNextToPlayer", &EnemyTeleportState::teleportNextToPlayer);
                          r.Field("teleportOffset", &EnemyTeleportState::teleportOffset);
                          r.Field("canFly", &EnemyTeleportState::canFly);
                          r.Field("teleportDelay", &EnemyTeleportState::teleportDelay);
                          r.Field("invisibleReporter", &EnemyTeleportState::invisibleReporter);
                          r.Field("teleportPosition", &EnemyTeleportState::teleportPosition);
                          r.Field("wayPointsManager", &EnemyTeleportState::wayPointsManager);)
ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::TeleportState, "CombatSystem2D.TeleportState",
                          r.Base<EnemyTeleportState>();)

ENGINE_REGISTER_COMPONENT(EnemyActivationState, "AI.States.EnemyActivationState", r.Base<EnemyState>();
                          r.Field("awakeAnimation", &EnemyActivationState::awakeAnimation);
                          r.Field("enemyActivationVision", &EnemyActivationState::enemyActivationVision);
                          r.Field("awakeDuration", &EnemyActivationState::awakeDuration);
                          r.Field("awakening", &EnemyActivationState::awakening);)

ENGINE_REGISTER_COMPONENT(EnemyActivateShieldState, "AI.States.EnemyActivateShieldState", r.Base<EnemyState>();)
ENGINE_REGISTER_COMPONENT(EnemyChangeAnimationState, "AI.States.EnemyChangeAnimationState", r.Base<EnemyState>();)
ENGINE_REGISTER_COMPONENT(EnemyThrowObjectsState, "AI.States.EnemyThrowObjectsState", r.Base<EnemyState>();)
