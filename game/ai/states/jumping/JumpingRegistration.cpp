// Template and map names of the jumping states.
#include "engine/content/Registry.h"
#include "game/ai/states/jumping/EnemyJumpRightLeftState.h"
#include "game/ai/states/jumping/EnemyJumpState.h"

using game::AI::States::EnemyJumpRightLeftState;
using game::AI::States::EnemyJumpState;

// The running flags are registered beside the settings, but entry overwrites them: EnemyJumpState
// sets hadRigidBody2D according to whether a body was found and clears isJumping in _Jump(), while
// EnemyJumpRightLeftState resets isJumping, startedJumping and finishJump in OnEnterState(). The
// two states differ in what can be tuned. The hopping state's jumpDuration and waitDuration are
// fields, defaulting to 0.5 and 0.4 s, whereas the single jump's kTakeOffDelay and kAirTime are
// static constants with no entry here. The private _addedBody, _entry and _inState are left out as
// well.
ENGINE_REGISTER_COMPONENT(EnemyJumpState, "AI.States.EnemyJumpState", r.Base<game::EnemyState>();
                          r.Field("jumpForce", &EnemyJumpState::jumpForce);
                          r.Field("isJumping", &EnemyJumpState::isJumping);
                          r.Field("groundChecker", &EnemyJumpState::groundChecker);
                          r.Field("hadRigidBody2D", &EnemyJumpState::hadRigidBody2D);)

ENGINE_REGISTER_COMPONENT(EnemyJumpRightLeftState, "AI.States.EnemyJumpRightLeftState", r.Base<game::EnemyState>();
                          r.Field("idleAnimation", &EnemyJumpRightLeftState::idleAnimation);
                          r.Field("jumpAnimation", &EnemyJumpRightLeftState::jumpAnimation);
                          r.Field("waitDuration", &EnemyJumpRightLeftState::waitDuration);
                          r.Field("jumpForce", &EnemyJumpRightLeftState::jumpForce);
                          r.Field("blockChecker", &EnemyJumpRightLeftState::blockChecker);
                          r.Field("fallChecker", &EnemyJumpRightLeftState::fallChecker);
                          r.Field("groundChecker", &EnemyJumpRightLeftState::groundChecker);
                          r.Field("takePlayerDirection", &EnemyJumpRightLeftState::takePlayerDirection);
                          r.Field("isJumping", &EnemyJumpRightLeftState::isJumping);
                          r.Field("startedJumping", &EnemyJumpRightLeftState::startedJumping);
                          r.Field("finishJump", &EnemyJumpRightLeftState::finishJump);
                          r.Field("jumpDuration", &EnemyJumpRightLeftState::jumpDuration);)
