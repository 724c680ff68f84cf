#pragma once
// Component: the unit of behaviour attached to a GameObject. Override the hooks you need;
// the runtime only calls per-frame hooks on classes that override them (see HooksOf).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Gives a component class its stable name (logged and compared by some callers).
#define ENGINE_CLASS(Name)                                   \
 public:                                                     \
  static constexpr const char* kClassName = #Name;           \
  const char* ClassName() const override { return kClassName; }

enum Hook : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookTriggerStay = 1u << 3,
  kHookCollisionStay = 1u << 4,
};

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  virtual const char* ClassName() const { return "Component"; }

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;
  bool enabled() const { return _enabled; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  uint64_t seq() const { return _seq; }

  // Lifecycle. Awake and OnEnable run inside Instantiate/AddComponent (when the object is
  // active); Start runs before the first Update; OnDestroy only after Awake ran.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics notifications, dispatched after each physics step.
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*c*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*c*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*c*/) {}

  // A particle of a particle system on this object landed on a collider of `other`
  // (ParticleSystem::collisionLayers; the records are in its GetCollisionEvents).
  virtual void OnParticleCollision(GameObject* /*other*/) {}

  // A renderer on this object entered or left every camera's view.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Routines owned by this component.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(const RoutineHandle& h);
  void StopAllRoutines();
  size_t RunningRoutineCount() const { return _routines.size(); }

  // Shortcuts to the owning object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  uint32_t hooks() const { return _hooks; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend struct RoutineState;
  friend class RoutineScheduler;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _startQueued = false;
  bool _liveEnabled = false;    // OnEnable ran and OnDisable has not
  bool _indexed = false;        // visible to scene-wide finds
  bool _pendingDestroy = false;
  uint32_t _hooks = 0;
  uint64_t _seq = 0;
  int32_t _slot[3] = {-1, -1, -1};  // positions in the runtime's update lists
  std::vector<std::shared_ptr<RoutineState>> _routines;
};

// Which per-frame hooks T overrides, decided at compile time from member pointers.
template <class T>
constexpr uint32_t HooksOf() {
  uint32_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D*)>)
    h |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>)
    h |= kHookCollisionStay;
  return h;
}

}  // namespace engine
