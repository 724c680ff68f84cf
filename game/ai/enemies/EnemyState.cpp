/*
 * Runs the part of a state's life that concrete states share. ExecuteState hands the state to its
 * behaviour; OnExecuteState plays the clip, starts the exit timer and calls OnEnterState, at once
 * or after stateExecuteDelay. The timer only reports the finish to the behaviour and does not
 * leave the state itself.
 */
#include "game/ai/enemies/EnemyState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"

namespace game {

namespace {
const char* const kSource = "Scripts/AI/Commons/Enemies/EnemyState";

// A maximum of zero or less means a fixed time: (2, 0) gives 2, while (2, 3) draws between them.
float DrawTime(float min, float max) {
  return max > 0 ? engine::Runtime::Current().random.Range(min, max) : min;
}
}  // namespace

void EnemyState::SetEnemyGameObject(EnemyBehaviour* behaviour) { _enemyBehaviour = behaviour; }

void EnemyState::SetIsCurrentState(bool on) {
  isCurrentState = on;
  if (!on) return;
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  ++executionTimes;
}

void EnemyState::ExecuteState() {
  if (!_enemyBehaviour) _enemyBehaviour = GetComponent<EnemyBehaviour>();
  if (EnemyBehaviour* b = _enemyBehaviour.Get()) b->ForceExecutionState(this);
}

void EnemyState::RestoreState() {
  // The flag keeps a second call during the rest from starting another timer. A restore time of 0
  // changes nothing.
  if (!isBeingRestoring && stateRestoreTime > 0) {
    isBeingRestoring = true;
    StartRoutine(_Rest(DrawTime(stateRestoreTime, stateRestoreTimeMax)));
  } else if (stateRestoreTime < 0) {
    isBeingRestoring = false;
  }
}

engine::Routine EnemyState::_Rest(float wait) {
  co_await engine::WaitForSeconds(wait);
  isBeingRestoring = false;
}

void EnemyState::OnExecuteState() {
  if (stateExecuteDelay > 0) {
    StartRoutine(_DelayedEnter());
    return;
  }
  PlayStateAnimation();
  BeginExecution();
  OnEnterState();
}

engine::Routine EnemyState::_DelayedEnter() {
  co_await engine::WaitForSeconds(stateExecuteDelay);
  // The behaviour may have moved on during the delay; entering now would disturb the state that
  // replaced this one.
  if (!isCurrentState) co_return;
  BeginExecution();
  PlayStateAnimation();
  OnEnterState();
}

void EnemyState::PlayStateAnimation() {
  if (animationClip && _enemyBehaviour) _enemyBehaviour->PlayAnimation(animationClip);
}

void EnemyState::BeginExecution() {
  wasExecuted = true;
  // Without an exit time no timer runs, and the finish has to be reported some other way.
  if (stateExitTime <= 0) return;
  if (_enemyBehaviour) _enemyBehaviour->AppendLog("EXECUTING", "BeginExecution", kSource, __LINE__);
  StartRoutine(_Exit(DrawTime(stateExitTime, stateExitTimeMax)));
}

// Deliberately not tied to one run of the state: a re-entry within the wait is finished early.
engine::Routine EnemyState::_Exit(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (!isCurrentState) co_return;
  if (EnemyBehaviour* b = _enemyBehaviour.Get()) {
    b->StateFinished();
    b->AppendLog("StateFinished", "Exit", kSource, __LINE__);
  }
}

void EnemyState::Update() {
  // The trigger is asked only while the state is not current, so it cannot restart itself.
  if (!isCurrentState && ExecuteStateByTrigger()) ExecuteState();
}

}  // namespace game
