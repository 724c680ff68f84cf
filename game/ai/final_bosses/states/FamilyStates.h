/*
 * Makes many distinct state types out of a few shared ones: a macro derives an empty class from a
 * base, and a namespace per boss keeps the names apart. What a state does therefore comes from its
 * base class and from the field values its template gives it, never from its name. The bossy names
 * can differ from the base they sit on, so read the second macro argument before changing an
 * attack. BossControllers.h passes some of these types to the transition rules, and
 * StateRegistration.cpp gives them their template names.
 */
#pragma once
// The bosses' named states: each family gives the library states (and the bosses' own ones)
// names of its own, so a boss's rule and template can tell its attacks apart. None adds any
// behaviour: each keeps its base's fields and defaults.
#include "game/ai/enemies/EnemyHurtState.h"
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/ai/final_bosses/states/ActivatePlatformsState.h"
#include "game/ai/final_bosses/states/BulletRainState.h"
#include "game/ai/final_bosses/states/MecaSpiderStates.h"
#include "game/ai/final_bosses/states/SalvoStates.h"
#include "game/ai/final_bosses/states/ThrowObjectsState.h"
#include "game/ai/states/attacks/EnemyDashAttackState.h"
#include "game/ai/states/attacks/EnemyMeleeAttackState.h"
#include "game/ai/states/attacks/EnemyOneShootState.h"
#include "game/ai/states/attacks/EnemyStompAttackState.h"
#include "game/ai/states/walking/EnemyChasePlayerOnGroundState.h"
#include "game/ai/states/walking/EnemyPushOnGroundState.h"

// The body holds only ENGINE_CLASS, so a change to a base's fields, defaults or overrides reaches
// every state named from it. The closing semicolon is part of the macro, which is why the uses
// have none. The macro is undefined at the end of the header so that its name does not leak into
// files that include it.
#define GAME_BOSS_STATE(Name, Base) \
  class Name : public Base {        \
    ENGINE_CLASS(Name)              \
  };

namespace game {

// These sit directly in `game`, not in a boss namespace, and are registered under their bare
// names. Those names are separate string literals in StateRegistration.cpp, so renaming a class
// here leaves the name used by templates as it was. `AI::States` resolves to game::AI::States both
// here and in the nested namespaces below.
GAME_BOSS_STATE(FinalBossHurtStateOne, AI::States::EnemyHurtState)
GAME_BOSS_STATE(FinalBossIdleStateOne, AI::States::EnemyIdleState)
GAME_BOSS_STATE(FinalBossIdleStateTwo, AI::States::EnemyIdleState)
GAME_BOSS_STATE(FinalBossMeleeAttackStateOne, AI::States::EnemyMeleeAttackState)
GAME_BOSS_STATE(FinalBossMeleeAttackStateTwo, AI::States::EnemyMeleeAttackState)
GAME_BOSS_STATE(FinalBossMeleeAttackStateThree, AI::States::EnemyMeleeAttackState)
GAME_BOSS_STATE(FinalBossOneShootAttackStateOne, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(FinalBossOneShootAttackStateTwo, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(FinalBossOneShootAttackStateOneThree, AI::States::EnemyOneShootState)

// Markers on the ghost warrior's object that carry no behaviour.
class GhostWarriorBossShootAttackState : public engine::Component {
  // Derives from Component and not from EnemyState, so it cannot be used where a state is
  // expected. It is registered without fields.
  ENGINE_CLASS(GhostWarriorBossShootAttackState)
};

}  // namespace game

namespace game::AI::FinalBosses {

namespace GhostWarriorBoss {
// Bomb and slash are both one-shot attacks on the same base, so only their field values set them
// apart; the slash is not a melee state.
GAME_BOSS_STATE(GhostWarriorBossBombAttackState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(GhostWarriorBossSlashAttackState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(GhostWarriorBossDashAttackState, AI::States::EnemyDashAttackState)
GAME_BOSS_STATE(GhostWarriorBossIdleState, AI::States::EnemyIdleState)
class GhostWarriorBossThrowSpikesState : public engine::Component {
  // A second marker like the one above, but inside the boss namespace, so its registered name
  // carries the full AI.FinalBosses prefix.
  ENGINE_CLASS(GhostWarriorBossThrowSpikesState)
};
}  // namespace GhostWarriorBoss

namespace HeavyArmorBoss {
// The names do not follow the bases here: the dash attack is HeavyArmorBossAttack2State, while
// HeavyArmorBossDashState is a one-shot attack. HeavyArmorBossSummonEnemiesState is a plain stomp.
// The state that summons thunders has code of its own, in SalvoStates.h, under a different
// namespace.
GAME_BOSS_STATE(HeavyArmorBossAttack1State, AI::States::EnemyMeleeAttackState)
GAME_BOSS_STATE(HeavyArmorBossAttack2State, AI::States::EnemyDashAttackState)
GAME_BOSS_STATE(HeavyArmorBossAttack3State, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(HeavyArmorBossDashState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(HeavyArmorBossChasePlayerState, AI::States::EnemyChasePlayerOnGroundState)
GAME_BOSS_STATE(HeavyArmorBossIdleState, AI::States::EnemyIdleState)
GAME_BOSS_STATE(HeavyArmorBossSummonEnemiesState, AI::States::EnemyStompAttackState)
}  // namespace HeavyArmorBoss

namespace IceWomanBoss {
// Two storm attacks on different bases: the one with Shoot in its name is a one-shot attack, the
// other a melee attack.
GAME_BOSS_STATE(IceWomanBossIdleState, AI::States::EnemyIdleState)
GAME_BOSS_STATE(IceWomanBossShootStormAttackState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(IceWomanBossStormAttackState, AI::States::EnemyMeleeAttackState)
}  // namespace IceWomanBoss

namespace MartialBoss {
// One state for each of five library bases, so no two states of this boss share their behaviour;
// the hat is launched by the one-shot base.
GAME_BOSS_STATE(MartialBossChasePlayerState, AI::States::EnemyChasePlayerOnGroundState)
GAME_BOSS_STATE(MartialBossDashAttackState, AI::States::EnemyDashAttackState)
GAME_BOSS_STATE(MartialBossIdleState, AI::States::EnemyIdleState)
GAME_BOSS_STATE(MartialBossLaunchHatState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(MartialBossMeleeAttackState, AI::States::EnemyMeleeAttackState)
}  // namespace MartialBoss

namespace MecaSpiderBoss {
// Reopens the namespace of MecaSpiderStates.h. The spider's presentation, walk and attack states
// live there because they override methods, which this macro leaves no room for.
GAME_BOSS_STATE(MecaSpiderBossIdleState, AI::States::EnemyIdleState)
GAME_BOSS_STATE(MecaSpiderBossPushState, AI::States::EnemyPushOnGroundState)
}  // namespace MecaSpiderBoss

namespace AbominationBoss {
// Shares its namespace with AbominationBossShootBombState from SalvoStates.h. The bomb salvo has
// its own routine, while the player chaser below is the plain one-shot attack.
GAME_BOSS_STATE(AbominationBossAttackState, AI::States::EnemyMeleeAttackState)
GAME_BOSS_STATE(AbominationBossChasePlayerState, AI::States::EnemyChasePlayerOnGroundState)
GAME_BOSS_STATE(AbominationBossIdleState, AI::States::EnemyIdleState)
GAME_BOSS_STATE(AbominationBossShootPlayerChaserState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(AbominationBossStompState, AI::States::EnemyStompAttackState)
}  // namespace AbominationBoss

namespace RinoBoss {
// The push attack uses the same base as the mechanical spider's push state, so a change to that
// base affects both bosses.
GAME_BOSS_STATE(RinoBossChasePlayerState, AI::States::EnemyChasePlayerOnGroundState)
GAME_BOSS_STATE(RinoBossFireAttackState, AI::States::EnemyOneShootState)
GAME_BOSS_STATE(RinoBossIdleState, AI::States::EnemyIdleState)
GAME_BOSS_STATE(RinoBossPushAttackState, AI::States::EnemyPushOnGroundState)
}  // namespace RinoBoss

namespace DraculaBoss {
// Names such as Circular and Spiral do not choose a pattern. `shootShape` does, and it starts as
// Ray in each of the four bullet states until a template sets it. MovePlatformsState wakes
// platforms through ActivatePlatformsState.
GAME_BOSS_STATE(CircularBulletRainState, BulletRainState)
GAME_BOSS_STATE(LeftHandShootState, BulletRainState)
GAME_BOSS_STATE(RightHandShootState, BulletRainState)
GAME_BOSS_STATE(SpiralBulletRainState, BulletRainState)
GAME_BOSS_STATE(MovePlatformsState, ActivatePlatformsState)
}  // namespace DraculaBoss

namespace HeadBoss {
// HeadBossController passes these three types, in this order, to HeadBossTransitions, so removing
// or renaming one also means changing BossControllers.h. Both launch states take their pattern
// from `shootShape`.
GAME_BOSS_STATE(FireRainState, ThrowObjectsState)
GAME_BOSS_STATE(LaunchFireChaserState, BulletRainState)
GAME_BOSS_STATE(LaunchSpiralBulletsState, BulletRainState)
}  // namespace HeadBoss

namespace AlienBoss {
// CircularBulletRainState shares its name with the one in DraculaBoss but is a separate type with
// its own registered name. LaunchFireWaveState builds on the pivot-based OneShootState of
// BulletRainState.h, not on the library's EnemyOneShootState. All three are arguments of
// AlienBossTransitions.
GAME_BOSS_STATE(CircularBulletRainState, BulletRainState)
GAME_BOSS_STATE(LaunchFireWaveState, OneShootState)
GAME_BOSS_STATE(ThrowSpikesState, ThrowObjectsState)
}  // namespace AlienBoss

}  // namespace game::AI::FinalBosses

#undef GAME_BOSS_STATE
