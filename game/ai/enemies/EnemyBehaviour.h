#pragma once
// EnemyBehaviour: the life of one enemy. It wakes the enemy when it comes into view (or when
// its activation probe sees the hero), puts it to sleep when it leaves, chains the state
// components of its object, turns towards a target with a reaction lag, takes damage and
// runs the death sequence with its rewards. Concrete behaviours decide which state runs
// first and which follows (EnemyController for ordinary enemies).
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ai/enemies/EnemyInterfaces.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/combat/DamageContracts.h"
#include "game/combat/DamageDeliver.h"
#include "game/effects/AlphaBlinkEffect.h"
#include "game/effects/AnimatorController.h"
#include "game/effects/DamageFeedbackEffect.h"
#include "game/flow/Identifiers.h"
#include "game/hazards/Movers.h"
#include "game/flow/Reporters.h"
#include "game/player/LayerChecker.h"

namespace game {

class EnemyBehaviour : public engine::Component,
                       public IDamageReporter,
                       public IDamage,
                       public InvisibleReport,
                       public IWeakPointReporter,
                       public EnemyChasePlayerOnGround {
  ENGINE_CLASS(EnemyBehaviour)

 public:
  static constexpr float kDeathDelay = 0.11f;
  static constexpr float kAwakeDelay = 0.1f;

  std::string enemyGuidStr;
  int difficulty = 4;
  EnemyAwakeMode enemyAwakeMode = EnemyAwakeMode::NormalAwake;
  EnemySleepMode enemySleepMode = EnemySleepMode::NormalSleep;
  const engine::AnimationClip* dieClip = nullptr;
  engine::Ref<LayerChecker> activationVision;
  std::vector<engine::Ref<CombatSystem2D::DamageDeliver>> damageDelivers;
  std::vector<engine::Ref<WaveMovementGameObject>> waveMovementGameObjects;  // switched off at death
  engine::Ref<engine::GameObject> shadowObject;
  engine::Ref<engine::SpriteRenderer> spriteHolder;
  engine::Ref<AnimatorController> animatorController;
  bool enemyIsActive = false;
  bool enemyIsAwake = false;
  int health = 1;
  bool canReborn = false;
  bool useWeakPoints = false;
  engine::Ref<DamageFeedbackEffect> damageFeedbackEffect;
  engine::Ref<AlphaBlinkEffect> alphaBlinkEffect;
  bool enemyIsDead = false;
  std::string dieEffect;     // template path
  std::string damageEffect;  // template path
  engine::Ref<engine::GameObject> deadBody;
  engine::Vec3 rotation;
  engine::Ref<EnemyState> currentState;
  bool stateFinished = false;
  std::string debugLog;
  engine::Vec2 centerOffset{0, 0.2f};
  engine::Ref<engine::GameObject> targetToLook;
  bool isLookingRight = false;
  int currentStateIndex = 0;
  std::vector<engine::Ref<EnemyState>> enemyStates;
  engine::Ref<EnemyState> previousState;
  std::vector<engine::AudioClipHandle> damageSfx;
  float changeLookDirectionDelay = 0.1f;
  bool changingDirection = false;
  bool inIdle = false;
  engine::Vec2 damagePoint;

  // IDamageReporter
  void TakeDamage(int damagePoints) override;
  void TakeDamage(int damagePoints, engine::Vec2 point) override;
  void Die() override {}
  // Spikes kill outright: the whole of the remaining health as one hit at the mass centre
  // (not a boss that only its weak points can hurt).
  void ForceDie() override;
  // InvisibleReport
  void OnInvisible() override;
  void OnVisible() override;
  // IWeakPointReporter: hurts even when ordinary damage is ignored.
  void TakeDamageFromWeakPoint(int damagePoints) override;
  // EnemyChasePlayerOnGround: hooks for ground states; nothing by default.
  void OnIsGoingToFall() override {}
  void OnWayIsBlocked() override {}

  virtual void OnDie();
  virtual void OnAwakeObject() {}
  virtual void OnEnemyAwake() = 0;
  virtual void OnEnemyUpdate() = 0;

  // Starting states.
  void ExecuteState(EnemyState* state);
  void ForceExecutionState(EnemyState* state);
  template <class T> void ExecuteState() { _ExecuteByType<T>(false); }
  template <class T> void ForceExecuteState() { _ExecuteByType<T>(true); }

  // Selection.
  void ExecuteDefaultState();
  void ExecuteNextState();
  void TryExecuteNextState();
  void ExecuteRandomState();
  void TryExecuteRandomState();
  void ExecuteRandomStateExecptCurrent();
  void TryToPutInIdle();

  void StateFinished() { stateFinished = true; }
  bool CurrentStateFinished() const { return currentState && stateFinished; }
  template <class T> bool CurrentStateIs() const { return dynamic_cast<T*>(currentState.Get()) != nullptr; }
  template <class T> bool StateFinished() const { return CurrentStateIs<T>() && stateFinished; }

  // Waking and sleeping.
  void AwakeEnemy();
  void ForceAwakeEnemy();
  void ChangeAwakeMode(EnemyAwakeMode mode) { enemyAwakeMode = mode; }
  void StartAwakeEnemy();
  void SleepEnemy();

  // Facing.
  void SetLookAt(engine::GameObject* target) { targetToLook = target; }
  void SetLookAt(engine::GameObject* target, float delay);
  void SetLookAt(engine::Vec2 direction) { rotation.y = direction.x > 0 ? 0.f : 180.f; }
  void SetLookAtPlayer();
  void SetRotationY(float y) { rotation.y = y; }
  void SetRotationZ(float z) { rotation.z = z; }

  engine::Vec2 GetMassCenter() const;
  DamageFeedbackEffect* GetDamageFeedbackEffect() const { return damageFeedbackEffect.Get(); }
  std::string GetCurrentStateName() const;
  void PlayAnimation(const engine::AnimationClip* clip);

  // The debug entry of the latest call; `directorio` is the caller's source path.
  void AppendLog(std::string_view line, std::string_view funcion, std::string_view directorio,
                 int lineaDelCodigo);
  void ClearLog() { debugLog.clear(); }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  template <class T> void _ExecuteByType(bool forced);
  void _Start(EnemyState* state, bool forced);
  void _ExitCurrent();
  std::vector<EnemyState*> _AllStates() const;
  void _ReceiveDamage(int points);
  void _SpawnRewards();
  void _Remove();
  engine::Routine _AwakeEnemy();
  engine::Routine _Sleep();
  engine::Routine _Turn();
  engine::Routine _DieLater();
  engine::Routine _RemoveAfterClip(float length);
};

template <class T>
void EnemyBehaviour::_ExecuteByType(bool forced) {
  T* state = GetComponent<T>();
  if (!state) {
    engine::Log::Error("COMPONENT ", T::kClassName, " IS NOT ATTACHED TO ", gameObject()->name);
    return;
  }
  _Start(state, forced);
}

}  // namespace game
