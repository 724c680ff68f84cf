#pragma once
// EnemyState: one reusable piece of an enemy's behaviour (walk, attack, hurt...). The
// behaviour on the same object starts and leaves states; the base handles what every state
// shares: entry delay, exit timer, rest period, run-once and the trigger check.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteSheet.h"

namespace game {

class EnemyBehaviour;

class EnemyState : public engine::Component {
  ENGINE_CLASS(EnemyState)

 public:
  bool stateInactive = false;
  bool isCurrentState = false;
  bool initialState = false;
  bool onlyExternExecution = false;
  const engine::AnimationClip* animationClip = nullptr;
  float stateExecuteDelay = 0;
  float stateExitTime = -1;
  float stateExitTimeMax = -1;
  float stateRestoreTime = -1;
  float stateRestoreTimeMax = -1;
  bool canBeExecutedOnce = false;
  bool wasExecuted = false;
  bool isBeingRestoring = false;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  int executionTimes = 0;
  int tryExecutionTimes = 0;

  virtual void OnEnterState() = 0;
  // A state that returns true while it is not current starts itself (forced).
  virtual bool ExecuteStateByTrigger() { return false; }
  virtual void OnUpdateState() {}
  virtual bool StateCanBeExecuted() { return !(canBeExecutedOnce && wasExecuted); }
  // Called on every leave; the behaviour may call it twice in a row (idle at game over, a
  // refused start after an exit), so implementations must be idempotent.
  virtual void OnExitState() = 0;

  EnemyBehaviour* enemyBehaviour() const { return _enemyBehaviour.Get(); }
  void SetEnemyGameObject(EnemyBehaviour* behaviour);

  bool IsInactive() const { return stateInactive; }
  bool IsInitialState() const { return initialState; }
  void SetInitialState(bool on) { initialState = on; }
  bool WasExecuted() const { return wasExecuted; }
  bool IsCurrentState() const { return isCurrentState; }
  // true also fetches the rigid body when missing and counts the execution.
  void SetIsCurrentState(bool on);
  bool CanBeExecutedOnce() const { return canBeExecutedOnce; }
  void SetCanBeExecutedOnce(bool on) { canBeExecutedOnce = on; }
  bool IsOnlyExternExecution() const { return onlyExternExecution; }
  bool StateIsBeingRestoring() const { return isBeingRestoring; }
  int GetExecutionTimes() const { return executionTimes; }
  int GetTryExecutionTimes() const { return tryExecutionTimes; }
  void TryExecuted() { ++tryExecutionTimes; }
  void SetRigidBody2D(engine::Rigidbody2D* body) { _rigidbody2D = body; }
  const engine::AnimationClip* GetAnimationClip() const { return animationClip; }

  // Forced start of this state through its behaviour.
  void ExecuteState();
  // Starts the rest period after a leave.
  void RestoreState();
  void OnExecuteState();
  void BeginExecution();
  void PlayStateAnimation();

  void Update() override;

 private:
  engine::Routine _DelayedEnter();
  engine::Routine _Exit(float wait);
  engine::Routine _Rest(float wait);
  engine::Ref<EnemyBehaviour> _enemyBehaviour;
};

}  // namespace game
