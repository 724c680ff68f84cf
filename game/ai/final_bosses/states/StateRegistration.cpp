// Template and map names of the bosses' own states, their named family states and the head
// and alien controllers, with every editor field.
#include "engine/content/Registry.h"
#include "game/ai/final_bosses/states/BossControllers.h"
#include "game/ai/final_bosses/states/FamilyStates.h"

using game::EnemyState;
namespace FB = game::AI::FinalBosses;

// The string is the name that templates and maps use, and it is independent of the C++ name:
// renaming the class leaves content working, while changing the string breaks content that uses
// it. The same holds for each field name. `direction` and `launched` are left out because the
// state works them out while running. `stateExecuteDelay` and `stateExitTime` are inherited, so
// they are not repeated here. `checkNumberOfProjectiles` is listed, but a value of true from a
// template does not outlive the first entry, since OnEnterState clears it.
ENGINE_REGISTER_COMPONENT(FB::BulletRainState, "AI.FinalBosses.BulletRainState", r.Base<EnemyState>();
                          r.Field("shootShape", &FB::BulletRainState::shootShape);
                          r.Field("angle", &FB::BulletRainState::angle);
                          r.Field("baseRadius", &FB::BulletRainState::baseRadius);
                          r.Field("pivot", &FB::BulletRainState::pivot);
                          r.Field("firePrefab", &FB::BulletRainState::firePrefab);
                          r.Field("delayBetweenShoots", &FB::BulletRainState::delayBetweenShoots);
                          r.Field("shootRoundDelay", &FB::BulletRainState::shootRoundDelay);
                          r.Field("shootsPerRound", &FB::BulletRainState::shootsPerRound);
                          r.Field("shootRounds", &FB::BulletRainState::shootRounds);
                          r.Field("shootForce", &FB::BulletRainState::shootForce);
                          r.Field("shootAliveDuration", &FB::BulletRainState::shootAliveDuration);
                          r.Field("launchSfx", &FB::BulletRainState::launchSfx);
                          r.Field("checkNumberOfProjectiles", &FB::BulletRainState::checkNumberOfProjectiles);
                          r.Field("projectilesNumber", &FB::BulletRainState::projectilesNumber);)

ENGINE_REGISTER_COMPONENT(FB::OneShootState, "AI.FinalBosses.OneShootState", r.Base<EnemyState>();
                          r.Field("pivot", &FB::OneShootState::pivot);
                          r.Field("firePrefab", &FB::OneShootState::firePrefab);
                          r.Field("shootForce", &FB::OneShootState::shootForce);
                          r.Field("projectileAliveDuration", &FB::OneShootState::projectileAliveDuration);
                          r.Field("launchSfx", &FB::OneShootState::launchSfx);
                          r.Field("checkNumberOfProjectiles", &FB::OneShootState::checkNumberOfProjectiles);
                          r.Field("projectilesNumber", &FB::OneShootState::projectilesNumber);)

ENGINE_REGISTER_COMPONENT(FB::BossTrap, "AI.FinalBosses.BossTrap",
                          r.Field("speed", &FB::BossTrap::speed);
                          r.Field("maxTravel", &FB::BossTrap::maxTravel);)

ENGINE_REGISTER_COMPONENT(FB::ThrowObjectsState, "AI.FinalBosses.ThrowObjectsState", r.Base<EnemyState>();
                          r.Field("throwType", &FB::ThrowObjectsState::throwType);
                          r.Field("moveTrap", &FB::ThrowObjectsState::moveTrap);
                          r.Field("trapSpeed", &FB::ThrowObjectsState::trapSpeed);
                          r.Field("delayBetweenObjects", &FB::ThrowObjectsState::delayBetweenObjects);
                          r.Field("spikes", &FB::ThrowObjectsState::spikes);
                          r.Field("launchSfx", &FB::ThrowObjectsState::launchSfx);)

ENGINE_REGISTER_COMPONENT(FB::ActivatePlatformsState, "AI.FinalBosses.ActivatePlatformsState", r.Base<EnemyState>();
                          r.Field("platforms", &FB::ActivatePlatformsState::platforms);)

using FB::HeavyArmorBossSummonThunders::HeavyArmorBossSummonThundersState;
// The using declaration above only shortens the code; the registered string still spells out the
// whole path, including the HeavyArmorBossSummonThunders namespace that sets this state apart from
// the boss's other ones. The base named here is EnemyStompAttackState, matching the class
// declaration, where most other states with fields in this file name EnemyState directly. The
// `strikes` counter is left out, as it is only a running tally. A new editor field needs a line
// here as well as its declaration in SalvoStates.h.
ENGINE_REGISTER_COMPONENT(HeavyArmorBossSummonThundersState,
                          "AI.FinalBosses.HeavyArmorBossSummonThunders.HeavyArmorBossSummonThundersState",
                          r.Base<game::AI::States::EnemyStompAttackState>();
                          r.Field("feedbackObject", &HeavyArmorBossSummonThundersState::feedbackObject);
                          r.Field("feedbackDuration", &HeavyArmorBossSummonThundersState::feedbackDuration);
                          r.Field("canLookAtPlayer", &HeavyArmorBossSummonThundersState::canLookAtPlayer);
                          r.Field("enemyVision", &HeavyArmorBossSummonThundersState::enemyVision);
                          r.Field("combatGameObject", &HeavyArmorBossSummonThundersState::combatGameObject);)

using FB::AbominationBoss::AbominationBossShootBombState;
// Its base is EnemyState itself, so the warning, vision and weapon fields are listed again
// although the thunder state has fields of the same names: the two classes share no code for them.
// A field that a template leaves alone should keep the default from SalvoStates.h, such as 3 for
// `attacksNumbers` and 0.4 for `delayFinishState`. The `shots` tally is not listed.
ENGINE_REGISTER_COMPONENT(AbominationBossShootBombState, "AI.FinalBosses.AbominationBoss.AbominationBossShootBombState",
                          r.Base<EnemyState>();
                          r.Field("feedbackObject", &AbominationBossShootBombState::feedbackObject);
                          r.Field("feedbackDuration", &AbominationBossShootBombState::feedbackDuration);
                          r.Field("attacksNumbers", &AbominationBossShootBombState::attacksNumbers);
                          r.Field("delayBetweenShoots", &AbominationBossShootBombState::delayBetweenShoots);
                          r.Field("canLookAtPlayer", &AbominationBossShootBombState::canLookAtPlayer);
                          r.Field("delayFinishState", &AbominationBossShootBombState::delayFinishState);
                          r.Field("enemyVision", &AbominationBossShootBombState::enemyVision);
                          r.Field("combatGameObject", &AbominationBossShootBombState::combatGameObject);)

namespace Spider = FB::MecaSpiderBoss;
// `executed` is left out because it records that the landing has happened. The walk state below
// likewise lists only its inputs: `offset`, `target` and `direction` are worked out from the
// hero's position and the two offset limits. The spider's attack state adds no fields, so it is
// registered further down among the named states, with EnemyOneShootState as its base. The entries
// there carry a name and a base and nothing more; a new class made with GAME_BOSS_STATE needs such
// an entry to get a template name, with the same base as in FamilyStates.h.
ENGINE_REGISTER_COMPONENT(Spider::MecaSpiderBossPresentationState,
                          "AI.FinalBosses.MecaSpiderBoss.MecaSpiderBossPresentationState", r.Base<EnemyState>();
                          r.Field("crashSfx", &Spider::MecaSpiderBossPresentationState::crashSfx);
                          r.Field("groundChecker", &Spider::MecaSpiderBossPresentationState::groundChecker);)
ENGINE_REGISTER_COMPONENT(Spider::MecaSpiderBossWalkState, "AI.FinalBosses.MecaSpiderBoss.MecaSpiderBossWalkState",
                          r.Base<EnemyState>();
                          r.Field("frontBlockChecker", &Spider::MecaSpiderBossWalkState::frontBlockChecker);
                          r.Field("backBlockChecker", &Spider::MecaSpiderBossWalkState::backBlockChecker);
                          r.Field("minOffset", &Spider::MecaSpiderBossWalkState::minOffset);
                          r.Field("maxOffset", &Spider::MecaSpiderBossWalkState::maxOffset);
                          r.Field("speed", &Spider::MecaSpiderBossWalkState::speed);)

ENGINE_REGISTER_COMPONENT(game::GhostWarriorBossShootAttackState, "GhostWarriorBossShootAttackState")
ENGINE_REGISTER_COMPONENT(FB::GhostWarriorBoss::GhostWarriorBossThrowSpikesState,
                          "AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossThrowSpikesState")

ENGINE_REGISTER_COMPONENT(FB::HeadBoss::HeadBossController, "AI.FinalBosses.HeadBoss.HeadBossController",
                          r.Base<game::FinalBossBehaviour>();)
ENGINE_REGISTER_COMPONENT(FB::AlienBoss::AlienFinalBossController, "AI.FinalBosses.AlienBoss.AlienFinalBossController",
                          r.Base<game::FinalBossBehaviour>();)

// The named family states.
ENGINE_REGISTER_COMPONENT(game::FinalBossHurtStateOne, "FinalBossHurtStateOne", r.Base<game::AI::States::EnemyHurtState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossIdleStateOne, "FinalBossIdleStateOne", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossIdleStateTwo, "FinalBossIdleStateTwo", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossMeleeAttackStateOne, "FinalBossMeleeAttackStateOne", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossMeleeAttackStateTwo, "FinalBossMeleeAttackStateTwo", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossMeleeAttackStateThree, "FinalBossMeleeAttackStateThree", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossOneShootAttackStateOne, "FinalBossOneShootAttackStateOne", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossOneShootAttackStateTwo, "FinalBossOneShootAttackStateTwo", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(game::FinalBossOneShootAttackStateOneThree, "FinalBossOneShootAttackStateOneThree", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::GhostWarriorBoss::GhostWarriorBossBombAttackState, "AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossBombAttackState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::GhostWarriorBoss::GhostWarriorBossSlashAttackState, "AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossSlashAttackState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::GhostWarriorBoss::GhostWarriorBossDashAttackState, "AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossDashAttackState", r.Base<game::AI::States::EnemyDashAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::GhostWarriorBoss::GhostWarriorBossIdleState, "AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossAttack1State, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossAttack1State", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossAttack2State, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossAttack2State", r.Base<game::AI::States::EnemyDashAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossAttack3State, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossAttack3State", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossDashState, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossDashState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossChasePlayerState, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossChasePlayerState", r.Base<game::AI::States::EnemyChasePlayerOnGroundState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossIdleState, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossSummonEnemiesState, "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossSummonEnemiesState", r.Base<game::AI::States::EnemyStompAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::IceWomanBoss::IceWomanBossIdleState, "AI.FinalBosses.IceWomanBoss.IceWomanBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::IceWomanBoss::IceWomanBossShootStormAttackState, "AI.FinalBosses.IceWomanBoss.IceWomanBossShootStormAttackState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::IceWomanBoss::IceWomanBossStormAttackState, "AI.FinalBosses.IceWomanBoss.IceWomanBossStormAttackState", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::MartialBoss::MartialBossChasePlayerState, "AI.FinalBosses.MartialBoss.MartialBossChasePlayerState", r.Base<game::AI::States::EnemyChasePlayerOnGroundState>();)
ENGINE_REGISTER_COMPONENT(FB::MartialBoss::MartialBossDashAttackState, "AI.FinalBosses.MartialBoss.MartialBossDashAttackState", r.Base<game::AI::States::EnemyDashAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::MartialBoss::MartialBossIdleState, "AI.FinalBosses.MartialBoss.MartialBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::MartialBoss::MartialBossLaunchHatState, "AI.FinalBosses.MartialBoss.MartialBossLaunchHatState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::MartialBoss::MartialBossMeleeAttackState, "AI.FinalBosses.MartialBoss.MartialBossMeleeAttackState", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::MecaSpiderBoss::MecaSpiderBossIdleState, "AI.FinalBosses.MecaSpiderBoss.MecaSpiderBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::MecaSpiderBoss::MecaSpiderBossPushState, "AI.FinalBosses.MecaSpiderBoss.MecaSpiderBossPushState", r.Base<game::AI::States::EnemyPushOnGroundState>();)
ENGINE_REGISTER_COMPONENT(FB::MecaSpiderBoss::MecaSpiderBossAttackState, "AI.FinalBosses.MecaSpiderBoss.MecaSpiderBossAttackState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::AbominationBoss::AbominationBossAttackState, "AI.FinalBosses.AbominationBoss.AbominationBossAttackState", r.Base<game::AI::States::EnemyMeleeAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::AbominationBoss::AbominationBossChasePlayerState, "AI.FinalBosses.AbominationBoss.AbominationBossChasePlayerState", r.Base<game::AI::States::EnemyChasePlayerOnGroundState>();)
ENGINE_REGISTER_COMPONENT(FB::AbominationBoss::AbominationBossIdleState, "AI.FinalBosses.AbominationBoss.AbominationBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::AbominationBoss::AbominationBossShootPlayerChaserState, "AI.FinalBosses.AbominationBoss.AbominationBossShootPlayerChaserState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::AbominationBoss::AbominationBossStompState, "AI.FinalBosses.AbominationBoss.AbominationBossStompState", r.Base<game::AI::States::EnemyStompAttackState>();)
ENGINE_REGISTER_COMPONENT(FB::RinoBoss::RinoBossChasePlayerState, "AI.FinalBosses.RinoBoss.RinoBossChasePlayerState", r.Base<game::AI::States::EnemyChasePlayerOnGroundState>();)
ENGINE_REGISTER_COMPONENT(FB::RinoBoss::RinoBossFireAttackState, "AI.FinalBosses.RinoBoss.RinoBossFireAttackState", r.Base<game::AI::States::EnemyOneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::RinoBoss::RinoBossIdleState, "AI.FinalBosses.RinoBoss.RinoBossIdleState", r.Base<game::AI::States::EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(FB::RinoBoss::RinoBossPushAttackState, "AI.FinalBosses.RinoBoss.RinoBossPushAttackState", r.Base<game::AI::States::EnemyPushOnGroundState>();)
ENGINE_REGISTER_COMPONENT(FB::DraculaBoss::CircularBulletRainState, "AI.FinalBosses.DraculaBoss.CircularBulletRainState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::DraculaBoss::LeftHandShootState, "AI.FinalBosses.DraculaBoss.LeftHandShootState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::DraculaBoss::RightHandShootState, "AI.FinalBosses.DraculaBoss.RightHandShootState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::DraculaBoss::SpiralBulletRainState, "AI.FinalBosses.DraculaBoss.SpiralBulletRainState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::DraculaBoss::MovePlatformsState, "AI.FinalBosses.DraculaBoss.MovePlatformsState", r.Base<FB::ActivatePlatformsState>();)
ENGINE_REGISTER_COMPONENT(FB::HeadBoss::FireRainState, "AI.FinalBosses.HeadBoss.FireRainState", r.Base<FB::ThrowObjectsState>();)
ENGINE_REGISTER_COMPONENT(FB::HeadBoss::LaunchFireChaserState, "AI.FinalBosses.HeadBoss.LaunchFireChaserState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::HeadBoss::LaunchSpiralBulletsState, "AI.FinalBosses.HeadBoss.LaunchSpiralBulletsState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::AlienBoss::CircularBulletRainState, "AI.FinalBosses.AlienBoss.CircularBulletRainState", r.Base<FB::BulletRainState>();)
ENGINE_REGISTER_COMPONENT(FB::AlienBoss::LaunchFireWaveState, "AI.FinalBosses.AlienBoss.LaunchFireWaveState", r.Base<FB::OneShootState>();)
ENGINE_REGISTER_COMPONENT(FB::AlienBoss::ThrowSpikesState, "AI.FinalBosses.AlienBoss.ThrowSpikesState", r.Base<FB::ThrowObjectsState>();)
