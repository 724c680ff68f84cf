/*
 * Drives an enemy through its EnemyState components and through waking, sleeping and turning.
 * Waking comes from visibility, a vision probe or a direct call, and only an awake enemy has its
 * current state updated. The selection methods pick a candidate by order or at random and hand it
 * to _Start, which exits the old state and may refuse the new one. enemyIsActive marks that waking
 * was triggered and enemyIsAwake that it is complete; stateFinished gates the Try methods.
 */
#include "game/ai/enemies/EnemyBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "game/ai/enemies/EnemyIdleState.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
const char* const kSource = "Scripts/AI/Commons/Enemies/EnemyBehaviour";
}  // namespace

void EnemyBehaviour::Awake() {
  gameObject()->tag = "InactiveEnemy";
  // Update writes this copy to the transform every frame in play, so turns must change `rotation`,
  // not the transform.
  rotation = transform().eulerAngles();
  if (auto* agent = GetComponent<engine::NavMeshAgent2D>()) {
    // The agent must not rotate the object, as facing is set from `rotation`.
    agent->updateRotation = false;
    agent->updateUpAxis = false;
  }
  enemyStates.clear();
  for (EnemyState* s : gameObject()->GetComponents<EnemyState>()) enemyStates.emplace_back(s);
  OnAwakeObject();
  if (enemyAwakeMode == EnemyAwakeMode::AlwaysAwake) StartRoutine(_AwakeEnemy());
  // No state has started yet, so the first Try call must be let through.
  stateFinished = true;
}

void EnemyBehaviour::Update() {
  // An active enemy has no use for its activation probe, so it is not searched for.
  if (enemyAwakeMode == EnemyAwakeMode::AwakeByVision && !enemyIsActive && activationVision &&
      activationVision->isTouching()) {
    // Waking by vision skips the delay that _AwakeEnemy waits.
    enemyIsActive = true;
    StartAwakeEnemy();
  }
  if (!enemyIsAwake) return;
  GameManager* gm = GameManager::instance();
  if (!enemyIsDead && gm && gm->InGameState()) {
    if (EnemyState* s = currentState.Get()) s->OnUpdateState();
    OnEnemyUpdate();
    // A new turn starts only once the last has ended, so turns never pile up.
    if (targetToLook && !changingDirection) StartRoutine(_Turn());
    transform().SetEulerAngles(rotation);
    inIdle = false;
  }
  // A dying enemy is left to finish: idling it would stop its death timer and leave it standing
  // at zero health, still tagged "Enemy".
  if (enemyIsAwake && !enemyIsDead && gm && gm->InGameOverState() && !inIdle) TryToPutInIdle();
}

void EnemyBehaviour::LateUpdate() {
  // Without a player the enemy is switched off and its pending routines, such as a delayed turn,
  // are stopped.
  if (enemyIsAwake && !PlayerController::instance()) {
    enemyIsActive = false;
    enemyIsAwake = false;
    StopAllRoutines();
  }
}

// --- starting states ---

void EnemyBehaviour::ExecuteState(EnemyState* state) { _Start(state, false); }
void EnemyBehaviour::ForceExecutionState(EnemyState* state) { _Start(state, true); }

void EnemyBehaviour::_ExitCurrent() {
  if (EnemyState* s = currentState.Get()) {
    s->OnExitState();
    s->RestoreState();
  }
}

// The exit comes before the refusal checks: a refused candidate leaves the old state exited
// but still current, and it keeps being updated until a later start succeeds.
void EnemyBehaviour::_Start(EnemyState* state, bool forced) {
  if (!state) return;
  if (EnemyState* s = currentState.Get()) {
    s->SetIsCurrentState(false);
    _ExitCurrent();
  }
  if (!state->StateCanBeExecuted()) {
    state->TryExecuted();
    return;
  }
  if (state->stateInactive) return;
  // A forced start passes these two checks only; StateCanBeExecuted and stateInactive still apply.
  if (!forced && (state->onlyExternExecution || state->isBeingRestoring)) return;
  // Cleared only once a state is accepted. After a refusal, a Try method that found it true can
  // try another state on its next call.
  stateFinished = false;
  currentState = state;
  // The state gets its enemy before it executes, so OnExecuteState can use it.
  state->SetEnemyGameObject(this);
  state->OnExecuteState();
  state->SetIsCurrentState(true);
  // Set at the start, not at the exit, so it names the state started last; TryExecuteRandomState
  // uses it to avoid a repeat.
  previousState = state;
}

// Searches the components anew, whereas enemyStates is the list taken in Awake that the index
// steps through.
std::vector<EnemyState*> EnemyBehaviour::_AllStates() const { return gameObject()->GetComponents<EnemyState>(); }

// --- selection ---

void EnemyBehaviour::ExecuteDefaultState() {
  std::vector<EnemyState*> all = _AllStates();
  if (all.empty()) return;
  EnemyState* initial = nullptr;
  for (EnemyState* s : all)
    if (s->initialState) {
      initial = s;
      break;
    }
  currentStateIndex = 0;
  if (initial) {
    // Lines the index up with the initial state, so the next step goes on from there. If the state
    // is not in the list, the index ends at its size and the next step wraps to 0.
    while (currentStateIndex < static_cast<int>(enemyStates.size()) && enemyStates[currentStateIndex].Get() != initial)
      ++currentStateIndex;
  }
  ExecuteState(initial ? initial : all.front());
}

// Does not wait for stateFinished, so it can cut a running state short. With three states, index 2
// steps to 3 and wraps to 0.
void EnemyBehaviour::ExecuteNextState() {
  if (enemyStates.empty()) return;
  ++currentStateIndex;
  if (currentStateIndex >= static_cast<int>(enemyStates.size())) currentStateIndex = 0;
  ExecuteState(enemyStates[currentStateIndex].Get());
}

void EnemyBehaviour::TryExecuteNextState() {
  if (!stateFinished) return;
  // The index moves on even if the state is then refused, so one that cannot run does not block
  // those after it.
  ++currentStateIndex;
  AppendLog("TRYEXECYTE " + std::to_string(currentStateIndex), "TryExecuteNextState", kSource, __LINE__);
  if (currentStateIndex >= static_cast<int>(enemyStates.size())) {
    AppendLog("currentStateIndex >= enemyStates.Count", "TryExecuteNextState", kSource, __LINE__);
    currentStateIndex = 0;
  }
  if (currentStateIndex < static_cast<int>(enemyStates.size()) && enemyStates[currentStateIndex]) {
    AppendLog("currentStateIndex EXECUTE " + std::to_string(currentStateIndex), "TryExecuteNextState", kSource,
              __LINE__);
    ExecuteState(enemyStates[currentStateIndex].Get());
  }
}

void EnemyBehaviour::ExecuteRandomState() {
  std::vector<EnemyState*> all = _AllStates();
  if (all.empty()) return;
  ExecuteState(all[gameObject()->runtime().random.Range(0, static_cast<int>(all.size()))]);
}

void EnemyBehaviour::TryExecuteRandomState() {
  if (!stateFinished) return;
  std::vector<EnemyState*> all = _AllStates();
  if (all.empty()) return;
  engine::Random& random = gameObject()->runtime().random;
  // Draws again while it hits the state started last, up to ten times. The limit ends the loop
  // when that is the only state; then nothing starts.
  for (int attempt = 0; attempt < 10; ++attempt) {
    EnemyState* s = all[random.Range(0, static_cast<int>(all.size()))];
    if (s != previousState.Get()) {
      ExecuteState(s);
      return;
    }
  }
}

// Does not look at stateFinished either, and does nothing when the only state is the current one.
void EnemyBehaviour::ExecuteRandomStateExecptCurrent() {
  std::vector<EnemyState*> candidates;
  for (EnemyState* s : _AllStates())
    if (!s->isCurrentState) candidates.push_back(s);
  if (candidates.empty()) return;
  ExecuteState(candidates[gameObject()->runtime().random.Range(0, static_cast<int>(candidates.size()))]);
}

void EnemyBehaviour::TryToPutInIdle() {
  EnemyState* idle = nullptr;
  for (auto& s : enemyStates)
    if (dynamic_cast<AI::States::EnemyIdleState*>(s.Get())) {
      idle = s.Get();
      break;
    }
  AppendLog("TryToPutInIdle", "TryToPutInIdle", kSource, __LINE__);
  if (!idle) return;
  // Stops this component's routines first, so none of them acts on the enemy once it idles.
  StopAllRoutines();
  _ExitCurrent();
  ExecuteState(idle);
  AppendLog("ExecuteState(idle)", "TryToPutInIdle", kSource, __LINE__);
  // Removes leftover speed, so the enemy does not slide on while idle.
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
  // Keeps Update from idling the enemy again each frame of the game over; the next frame in play
  // clears it.
  inIdle = true;
  AppendLog("   inIdle = true", "TryToPutInIdle", kSource, __LINE__);
}

// --- waking and sleeping ---

void EnemyBehaviour::AwakeEnemy() { StartRoutine(_AwakeEnemy()); }

void EnemyBehaviour::ForceAwakeEnemy() {
  // The change of mode takes the enemy off its vision probe, so Update no longer wakes it from
  // there.
  enemyAwakeMode = EnemyAwakeMode::NormalAwake;
  AwakeEnemy();
}

engine::Routine EnemyBehaviour::_AwakeEnemy() {
  AppendLog(" _AwakeEnemy", "_AwakeEnemy", kSource, __LINE__);
  co_await engine::WaitForSeconds(kAwakeDelay);
  StartAwakeEnemy();
  AppendLog(" StartAwakeEnemy", "_AwakeEnemy", kSource, __LINE__);
}

void EnemyBehaviour::StartAwakeEnemy() {
  enemyIsAwake = true;
  // A dead enemy keeps its tag, so waking does not make it an "Enemy" again.
  if (!enemyIsDead) gameObject()->tag = "Enemy";
  OnEnemyAwake();
}

void EnemyBehaviour::OnVisible() {
  if (enemyIsDead) return;
  // Being seen only changes the tag in this mode; the waking is left to the probe in Update.
  if (enemyAwakeMode == EnemyAwakeMode::AwakeByVision) {
    gameObject()->tag = "Enemy";
    AppendLog(" CHANGE TAG  TO ENEMY  AwakeByVision", "OnVisible", kSource, __LINE__);
    AppendLog("OnVisible", "OnVisible", kSource, __LINE__);
    return;
  }
  AppendLog("OnVisible", "OnVisible", kSource, __LINE__);
  if (damageFeedbackEffect) damageFeedbackEffect->StopBlinkDamageEffect();
  AppendLog(" StopBlinkDamageEffect", "OnVisible", kSource, __LINE__);
  if (!enemyIsActive) {
    // Set before the delay runs, so becoming visible again in the meantime does not start a second
    // wake.
    enemyIsActive = true;
    AwakeEnemy();
  }
}

void EnemyBehaviour::OnInvisible() {
  AppendLog("OnInvisible", "OnInvisible", kSource, __LINE__);
  if (enemySleepMode == EnemySleepMode::NeverSleep) return;
  if (enemyAwakeMode == EnemyAwakeMode::AwakeByVision) gameObject()->tag = "InactiveEnemy";
  SleepEnemy();
}

void EnemyBehaviour::SleepEnemy() {
  // Both flags are needed: an enemy still in its wake delay is active but not awake, and is not
  // put to sleep.
  if (!enemyIsActive || !enemyIsAwake || enemyIsDead || enemySleepMode == EnemySleepMode::NeverSleep) return;
  // An object that is switched off is destroyed too, whatever its sleep mode.
  if (enemySleepMode == EnemySleepMode::DestroyAfterSleep || !gameObject()->activeSelf()) {
    gameObject()->runtime().Destroy(gameObject());
    return;
  }
  StartRoutine(_Sleep());
}

engine::Routine EnemyBehaviour::_Sleep() {
  co_await engine::NextFrame();
  gameObject()->tag = "InactiveEnemy";
  if (EnemyState* s = currentState.Get()) {
    s->SetIsCurrentState(false);
    s->StopAllRoutines();
    s->OnExitState();
    s->RestoreState();
    // Forgotten, so the enemy wakes with no state to update until one is started.
    currentState.Reset();
    stateFinished = true;
  }
  enemyIsActive = false;
  enemyIsAwake = false;
  isLookingRight = false;
  changingDirection = false;
  // Must stay last: this routine is among those it stops, so the resets have to be done before it.
  StopAllRoutines();
}

// --- facing ---

void EnemyBehaviour::SetLookAt(engine::GameObject* target, float delay) {
  targetToLook = target;
  changeLookDirectionDelay = delay;
}

// Leaves changeLookDirectionDelay as it was last set.
void EnemyBehaviour::SetLookAtPlayer() {
  if (PlayerController* hero = PlayerController::instance()) targetToLook = hero->gameObject();
}

// Reacts to where the target was one delay earlier, which gives the enemy its lag.
engine::Routine EnemyBehaviour::_Turn() {
  changingDirection = true;
  // Taken before the wait. A target at x 3 and an enemy at x 5 give -2, so it turns to 180 even if
  // the target has crossed over by then.
  const float offset = targetToLook->transform().position().x - transform().position().x;
  co_await engine::WaitForSeconds(changeLookDirectionDelay);
  // Only `rotation` changes here; Update applies it. An offset of exactly 0 counts as left.
  rotation.y = offset > 0 ? 0.f : 180.f;
  isLookingRight = offset > 0;
  changingDirection = false;
}

engine::Vec2 EnemyBehaviour::GetMassCenter() const {
  const engine::Vec3 p = transform().position();
  // The offset is not mirrored when the enemy faces left.
  return {p.x + centerOffset.x, p.y + centerOffset.y};
}

// Cuts each occurrence of the object's name out of the class name: "GoblinIdleState" on an object
// named "Goblin" gives "IdleState".
std::string EnemyBehaviour::GetCurrentStateName() const {
  EnemyState* s = currentState.Get();
  if (!s) return "No State";
  std::string name = s->ClassName();
  const std::string& objectName = gameObject()->name;
  // An empty name would match at every position and erase nothing, so the loop below would never
  // end.
  if (objectName.empty()) return name;
  for (size_t at = name.find(objectName); at != std::string::npos; at = name.find(objectName, at))
    name.erase(at, objectName.size());
  return name;
}

void EnemyBehaviour::PlayAnimation(const engine::AnimationClip* clip) {
  if (clip && animatorController) animatorController->PlayAnimation(clip);
}

void EnemyBehaviour::AppendLog(std::string_view line, std::string_view funcion, std::string_view directorio,
                               int lineaDelCodigo) {
  // Only a backslash counts as a separator, so a path with forward slashes, such as kSource, is
  // printed whole.
  const size_t slash = directorio.rfind('\\');
  const std::string_view file = slash == std::string_view::npos ? directorio : directorio.substr(slash + 1);
  // Written in place: every enemy logs several entries a frame, and the entry's buffer is reused.
  debugLog.clear();
  debugLog.append("[").append(funcion).append(", linea: ").append(std::to_string(lineaDelCodigo)).append(", ");
  debugLog.append(file).append("]\n").append(line).append("\n\n");
}

}  // namespace game
