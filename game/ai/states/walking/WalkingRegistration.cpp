// Template and map names of the ground states, with all their fields.
#include "engine/content/Registry.h"
#include "game/ai/states/walking/EnemyChasePlayerOnGroundState.h"
#include "game/ai/states/walking/EnemyClimbState.h"
#include "game/ai/states/walking/EnemyKnockBackHurtState.h"
#include "game/ai/states/walking/EnemyPatrolState.h"
#include "game/ai/states/walking/EnemyPushOnGroundState.h"
#include "game/ai/states/walking/EnemyWalkingInDeffenseModeState.h"
#include "game/ai/states/walking/FollowWayPointsWalkingState.h"
#include "game/ai/states/walking/IdleStateVariants.h"
#include "game/ai/states/walking/WalkRightLeftState.h"

using game::EnemyState;
using game::AI::States::EnemyIdleState;

// Both variants name the shared EnemyIdleState as base and add no field. Registered names follow
// the C++ path with the leading game dropped and dots for the colons, so
// game::AI::States::EnemyIdleStateOne becomes AI.States.EnemyIdleStateOne. The compiler does not
// tie the string to the class: renaming the class leaves the string as it was, and changing the
// string changes the name that templates and maps must use.
ENGINE_REGISTER_COMPONENT(game::AI::States::EnemyIdleStateOne, "AI.States.EnemyIdleStateOne", r.Base<EnemyIdleState>();)
ENGINE_REGISTER_COMPONENT(game::AI::States::EnemyIdleStateTwo, "AI.States.EnemyIdleStateTwo", r.Base<EnemyIdleState>();)

using AIEnemiesIdle = game::AIEnemies::States::EnemyIdleState;
// The alias is needed because the plain name EnemyIdleState already stands for the class in
// game::AI::States at this scope, and a second using declaration for it would not compile. This
// one has EnemyState as its base, not the other idle state, and the AIEnemies prefix keeps the two
// names apart.
ENGINE_REGISTER_COMPONENT(AIEnemiesIdle, "AIEnemies.States.EnemyIdleState", r.Base<EnemyState>();)

using game::AI::States::WalkRightLeftState;
// These are the values OnUpdateState reads: two probes for turning and the speed for the step.
// moveSpeed is in units per second and starts at 2 in the class; a negative value would move the
// walker against its facing.
ENGINE_REGISTER_COMPONENT(WalkRightLeftState, "AI.States.WalkRightLeftState", r.Base<EnemyState>();
                          r.Field("blockChecker", &WalkRightLeftState::blockChecker);
                          r.Field("fallChecker", &WalkRightLeftState::fallChecker);
                          r.Field("moveSpeed", &WalkRightLeftState::moveSpeed);)

using game::AI::States::FollowWayPointsWalkingState;
// Key string and member pointer are written separately, and only the pointer is checked by the
// compiler. delayBetwenPoints is spelled this way on both sides; respelling the key alone would
// still build but no longer match content that uses the present spelling.
ENGINE_REGISTER_COMPONENT(FollowWayPointsWalkingState, "AI.States.FollowWayPointsWalkingState",
                          r.Base<EnemyState>();
                          r.Field("fallChecker", &FollowWayPointsWalkingState::fallChecker);
                          r.Field("blockChecker", &FollowWayPointsWalkingState::blockChecker);
                          r.Field("delayBetwenPoints", &FollowWayPointsWalkingState::delayBetwenPoints);
                          r.Field("speed", &FollowWayPointsWalkingState::speed);
                          r.Field("rotateZ", &FollowWayPointsWalkingState::rotateZ);
                          r.Field("wayPointsManager", &FollowWayPointsWalkingState::wayPointsManager);
                          r.Field("enemyVision", &FollowWayPointsWalkingState::enemyVision);
                          r.Field("direction", &FollowWayPointsWalkingState::direction);
                          r.Field("distance", &FollowWayPointsWalkingState::distance);
                          r.Field("currentPosition", &FollowWayPointsWalkingState::currentPosition);
                          r.Field("maxDistance", &FollowWayPointsWalkingState::maxDistance);
                          r.Field("lookAtPoint", &FollowWayPointsWalkingState::lookAtPoint);
                          r.Field("takeRotationPoints", &FollowWayPointsWalkingState::takeRotationPoints);
                          r.Field("canFly", &FollowWayPointsWalkingState::canFly);
                          r.Field("randomPoints", &FollowWayPointsWalkingState::randomPoints);
                          r.Field("changingPoint", &FollowWayPointsWalkingState::changingPoint);
                          r.Field("isUsingRigidbody", &FollowWayPointsWalkingState::isUsingRigidbody);)

using game::CombatSystem2D::EnemyPatrolState;
// This state lives in game::CombatSystem2D, and its registered name carries that prefix. speed,
// distance, wayPointsManager and enemyVision are also keys of the waypoint state above, but each
// entry binds them through its own class, so editing one list leaves the other as it is.
ENGINE_REGISTER_COMPONENT(EnemyPatrolState, "CombatSystem2D.EnemyPatrolState", r.Base<EnemyState>();
                          r.Field("chaseSfx", &EnemyPatrolState::chaseSfx);
                          r.Field("targetPosition", &EnemyPatrolState::targetPosition);
                          r.Field("speed", &EnemyPatrolState::speed);
                          r.Field("distance", &EnemyPatrolState::distance);
                          r.Field("minDistance", &EnemyPatrolState::minDistance);
                          r.Field("agent", &EnemyPatrolState::agent);
                          r.Field("wayPointsManager", &EnemyPatrolState::wayPointsManager);
                          r.Field("enemyVision", &EnemyPatrolState::enemyVision);
                          r.Field("randomPositions", &EnemyPatrolState::randomPositions);)

using game::AI::States::EnemyChasePlayerOnGroundState;
// chaseOfFset and _chaseOfFset differ only by the underscore and are bound to two separate
// members, so both string and pointer need care when edited. The two chase states registered right
// after this one name it as their base and list no field of their own, so weigh a change to these
// keys for all three.
ENGINE_REGISTER_COMPONENT(EnemyChasePlayerOnGroundState, "AI.States.EnemyChasePlayerOnGroundState",
                          r.Base<EnemyState>();
                          r.Field("chaseSfx", &EnemyChasePlayerOnGroundState::chaseSfx);
                          r.Field("targetPosition", &EnemyChasePlayerOnGroundState::targetPosition);
                          r.Field("speed", &EnemyChasePlayerOnGroundState::speed);
                          r.Field("chaseOfFset", &EnemyChasePlayerOnGroundState::chaseOfFset);
                          r.Field("chaseOfFsetMax", &EnemyChasePlayerOnGroundState::chaseOfFsetMax);
                          r.Field("minDistance", &EnemyChasePlayerOnGroundState::minDistance);
                          r.Field("enemyVision", &EnemyChasePlayerOnGroundState::enemyVision);
                          r.Field("distance", &EnemyChasePlayerOnGroundState::distance);
                          r.Field("direction", &EnemyChasePlayerOnGroundState::direction);
                          r.Field("currentOffset", &EnemyChasePlayerOnGroundState::currentOffset);
                          r.Field("_chaseOfFset", &EnemyChasePlayerOnGroundState::_chaseOfFset);
                          r.Field("chaseCanBeNegativeX", &EnemyChasePlayerOnGroundState::chaseCanBeNegativeX);
                          r.Field("chaseCanBeNegativeY", &EnemyChasePlayerOnGroundState::chaseCanBeNegativeY);
                          r.Field("isUsingRigidbody", &EnemyChasePlayerOnGroundState::isUsingRigidbody);
                          r.Field("agent", &EnemyChasePlayerOnGroundState::agent);
                          r.Field("onThisState", &EnemyChasePlayerOnGroundState::onThisState);)
ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::ChasePlayerOnGroundState, "CombatSystem2D.ChasePlayerOnGroundState",
                          r.Base<EnemyChasePlayerOnGroundState>();)
ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::FinalBossChasePlayerOnGroundState,
                          "CombatSystem2D.FinalBossChasePlayerOnGroundState",
                          r.Base<EnemyChasePlayerOnGroundState>();)

using game::AI::States::EnemyClimbState;
// offsetY and currentOffsetY are separate keys for separate members, as are upBlockChecker and
// downBlockChecker. Crossing the pointers of such a pair would still build where the member types
// agree, so keep each key equal to the name of the member it is bound to.
ENGINE_REGISTER_COMPONENT(EnemyClimbState, "AI.States.EnemyClimbState", r.Base<EnemyState>();
                          r.Field("upBlockChecker", &EnemyClimbState::upBlockChecker);
                          r.Field("downBlockChecker", &EnemyClimbState::downBlockChecker);
                          r.Field("wallChecker", &EnemyClimbState::wallChecker);
                          r.Field("speed", &EnemyClimbState::speed);
                          r.Field("offsetY", &EnemyClimbState::offsetY);
                          r.Field("minDistance", &EnemyClimbState::minDistance);
                          r.Field("canLookAtPlayer", &EnemyClimbState::canLookAtPlayer);
                          r.Field("enemyVision", &EnemyClimbState::enemyVision);
                          r.Field("distance", &EnemyClimbState::distance);
                          r.Field("direction", &EnemyClimbState::direction);
                          r.Field("currentOffsetY", &EnemyClimbState::currentOffsetY);
                          r.Field("isUsingRigidbody", &EnemyClimbState::isUsingRigidbody);)

using game::AI::States::EnemyWalkingInDeffenseModeState;
using DefenceWalk = EnemyWalkingInDeffenseModeState;
// DefenceWalk only shortens the member pointers below and can be renamed freely. The string keeps
// the full class name with its double f, since that is the name content uses. The limits minX and
// maxX have their own keys beside minTempX and maxTempX.
ENGINE_REGISTER_COMPONENT(DefenceWalk, "AI.States.EnemyWalkingInDeffenseModeState", r.Base<EnemyState>();
                          r.Field("minX", &DefenceWalk::minX);
                          r.Field("maxX", &DefenceWalk::maxX);
                          r.Field("currentX", &DefenceWalk::currentX);
                          r.Field("blockCheckerFront", &DefenceWalk::blockCheckerFront);
                          r.Field("fallCheckerFront", &DefenceWalk::fallCheckerFront);
                          r.Field("blockCheckerBack", &DefenceWalk::blockCheckerBack);
                          r.Field("fallCheckerBack", &DefenceWalk::fallCheckerBack);
                          r.Field("finishStateVision", &DefenceWalk::finishStateVision);
                          r.Field("walkFront", &DefenceWalk::walkFront);
                          r.Field("walkInReverse", &DefenceWalk::walkInReverse);
                          r.Field("moveSpeed", &DefenceWalk::moveSpeed);
                          r.Field("minTempX", &DefenceWalk::minTempX);
                          r.Field("maxTempX", &DefenceWalk::maxTempX);
                          r.Field("directionX", &DefenceWalk::directionX);)

using game::AI::States::EnemyPushOnGroundState;
// Mind the spellings: feedbackAnimation has a small b, feedBackDuration a capital one, and
// starrtPush a double r. If a member is ever renamed, its key has to stay as it is for existing
// content to go on matching.
ENGINE_REGISTER_COMPONENT(EnemyPushOnGroundState, "AI.States.EnemyPushOnGroundState", r.Base<EnemyState>();
                          r.Field("feedbackAnimation", &EnemyPushOnGroundState::feedbackAnimation);
                          r.Field("pushAnimation", &EnemyPushOnGroundState::pushAnimation);
                          r.Field("feedBackDuration", &EnemyPushOnGroundState::feedBackDuration);
                          r.Field("pushForce", &EnemyPushOnGroundState::pushForce);
                          r.Field("blockChecker", &EnemyPushOnGroundState::blockChecker);
                          r.Field("blockCheckerBack", &EnemyPushOnGroundState::blockCheckerBack);
                          r.Field("damageDeliver", &EnemyPushOnGroundState::damageDeliver);
                          r.Field("starrtPush", &EnemyPushOnGroundState::starrtPush);
                          r.Field("direction", &EnemyPushOnGroundState::direction);)

using game::AI::States::EnemyKnockBackHurtState;
// The base here is EnemyHurtState rather than EnemyState, so this entry builds on the hurt state
// and lists only the one field it adds.
ENGINE_REGISTER_COMPONENT(EnemyKnockBackHurtState, "AI.States.EnemyKnockBackHurtState",
                          r.Base<game::AI::States::EnemyHurtState>();
                          r.Field("knockBackForce", &EnemyKnockBackHurtState::knockBackForce);)
