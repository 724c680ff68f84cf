// Template and map names of the attack states, with every editor field.
#include "engine/content/Registry.h"
#include "game/ai/states/attacks/EnemyMeleeAttackState.h"

using game::EnemyState;
using namespace game::AI::States;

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
