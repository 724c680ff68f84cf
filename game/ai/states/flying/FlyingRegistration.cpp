// Template and map names of the flying states, with all their fields.
#include "engine/content/Registry.h"
#include "game/ai/states/flying/ChasePlayerFlyingState.h"
#include "game/ai/states/flying/EnemyFlyParabolicLungeState.h"
#include "game/ai/states/flying/EnemyFlyToPositionState.h"
#include "game/ai/states/flying/EnemyWaveFlyState.h"
#include "game/ai/states/flying/FollowPlayerFlyingState.h"

using game::EnemyState;
using namespace game::AI::States;

using FlyingChase = ChasePlayerFlyingState;
// FlyingChase is only a local shorthand; the quoted name is the one templates and maps use, so the
// alias can change freely while the string has to keep matching them. Each Field() pairs such a
// name with a member pointer: when a member is renamed, the pointer must follow and the string
// should stay. The last macro argument is a run of statements whose commas all sit inside
// parentheses, so the preprocessor does not split it there. The two CombatSystem2D classes
// register no fields of their own and name FlyingChase, not EnemyState, as their base.
ENGINE_REGISTER_COMPONENT(FlyingChase, "AI.States.ChasePlayerFlyingState", r.Base<EnemyState>();
                          r.Field("speed", &FlyingChase::speed);
                          r.Field("offsetMax", &FlyingChase::offsetMax);
                          r.Field("maxDistance", &FlyingChase::maxDistance);
                          r.Field("distance", &FlyingChase::distance);
                          r.Field("canLookAtTarget", &FlyingChase::canLookAtTarget);
                          r.Field("enemyVision", &FlyingChase::enemyVision);
                          r.Field("direction", &FlyingChase::direction);
                          r.Field("lastDirection", &FlyingChase::lastDirection);
                          r.Field("_offset", &FlyingChase::_offset);
                          r.Field("currentOffset", &FlyingChase::currentOffset);
                          r.Field("chaseCanBeNegativeX", &FlyingChase::chaseCanBeNegativeX);
                          r.Field("chaseCanBeNegativeY", &FlyingChase::chaseCanBeNegativeY);
                          r.Field("onThisState", &FlyingChase::onThisState);)
ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::EnemyChasePlayerFlyingState,
                          "CombatSystem2D.EnemyChasePlayerFlyingState", r.Base<FlyingChase>();)
ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::FinalBossChasePlayerFlyingState,
                          "CombatSystem2D.FinalBossChasePlayerFlyingState", r.Base<FlyingChase>();)

using game::AIEnemies::FollowPlayerFlyingState;
// This state is registered under AIEnemies, matching its namespace, unlike its neighbours under
// AI.States. The list mixes settings (speed, offset, maxDistance) with values the state works out
// as it runs: _offset is offset with its x sign chosen by facing, and OnEnterState() copies
// direction into lastDirection. startChangeFacing has to start out false, because only
// _ChangeFacing() clears it and that routine is started only while it is false. kTurnDelay is a
// static constant, so it has no member pointer to register.
ENGINE_REGISTER_COMPONENT(FollowPlayerFlyingState, "AIEnemies.FollowPlayerFlyingState", r.Base<EnemyState>();
                          r.Field("speed", &FollowPlayerFlyingState::speed);
                          r.Field("offset", &FollowPlayerFlyingState::offset);
                          r.Field("maxDistance", &FollowPlayerFlyingState::maxDistance);
                          r.Field("distance", &FollowPlayerFlyingState::distance);
                          r.Field("direction", &FollowPlayerFlyingState::direction);
                          r.Field("lastDirection", &FollowPlayerFlyingState::lastDirection);
                          r.Field("_offset", &FollowPlayerFlyingState::_offset);
                          r.Field("startChangeFacing", &FollowPlayerFlyingState::startChangeFacing);)

ENGINE_REGISTER_COMPONENT(EnemyFlyToPositionState, "AI.States.EnemyFlyToPositionState", r.Base<EnemyState>();
                          r.Field("speed", &EnemyFlyToPositionState::speed);
                          r.Field("offset", &EnemyFlyToPositionState::offset);
                          r.Field("maxDistance", &EnemyFlyToPositionState::maxDistance);
                          r.Field("distance", &EnemyFlyToPositionState::distance);
                          r.Field("canLookAtTarget", &EnemyFlyToPositionState::canLookAtTarget);
                          r.Field("destination", &EnemyFlyToPositionState::destination);
                          r.Field("direction", &EnemyFlyToPositionState::direction);
                          r.Field("lastDirection", &EnemyFlyToPositionState::lastDirection);
                          r.Field("_offset", &EnemyFlyToPositionState::_offset);)

using Lunge = EnemyFlyParabolicLungeState;
// Lunge is again a shorthand that does not reach the registered name. For EnemyWaveFlyState below,
// speed multiplies the clock inside the cosine and amplitude scales the result, so an amplitude of
// 3 gives vertical values from -3 to 3, and both members default to 1. EnemyFlyGoOutState declares
// no fields and registers just its base.
ENGINE_REGISTER_COMPONENT(Lunge, "AI.States.EnemyFlyParabolicLungeState", r.Base<EnemyState>();
                          r.Field("moveSpeed", &Lunge::moveSpeed);
                          r.Field("direction", &Lunge::direction);
                          r.Field("distance", &Lunge::distance);
                          r.Field("minDistance", &Lunge::minDistance);
                          r.Field("maxDistance", &Lunge::maxDistance);
                          r.Field("targetPosition", &Lunge::targetPosition);
                          r.Field("goUp", &Lunge::goUp);)

ENGINE_REGISTER_COMPONENT(EnemyWaveFlyState, "AI.States.EnemyWaveFlyState", r.Base<EnemyState>();
                          r.Field("amplitude", &EnemyWaveFlyState::amplitude);
                          r.Field("speed", &EnemyWaveFlyState::speed);)
ENGINE_REGISTER_COMPONENT(EnemyFlyGoOutState, "AI.States.EnemyFlyGoOutState", r.Base<EnemyState>();)
