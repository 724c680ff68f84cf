#pragma once
// The runtime: owns every object, the loaded scenes, time, the random generator and the
// routine scheduler, and runs the frame. The frame order, written once in Runtime::Step:
//
//   1. input                    systems' BeginFrame
//   2. first-frame hooks        Start of components enabled since the last frame
//   3. fixed steps              per step: FixedUpdate handlers, physics step, queued contact
//                               notifications (systems' PhysicsStep / AfterPhysicsStep)
//   4. first-frame hooks        (again, for what the fixed steps created)
//   5. per-frame handlers       Update
//   6. routine resumptions      due timers, next-frame waits, routines whose awaited routine ended
//   7. after-update handlers    LateUpdate, then systems' AfterUpdate
//   8. deferred destroys        Destroy() calls of this frame and due delayed destroys
//   9. scene loads              asynchronous loads advance one stage
//  10. visibility               systems' UpdateVisibility (becoming visible / invisible)
//  11. drawing                  systems' Render
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// An engine service that takes part in the frame (input, physics, drawing...).
class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame() {}
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void AfterPhysicsStep() {}
  virtual void AfterUpdate() {}
  virtual void UpdateVisibility() {}
  virtual void Render() {}
  // An object is about to be freed (after its components' OnDestroy).
  virtual void OnObjectDestroyed(GameObject* /*go*/) {}
};

class RoutineScheduler {
 public:
  void Start(Component* owner, const std::shared_ptr<RoutineState>& st);
  void ScheduleAt(RoutineState* st, double due, bool realtime);
  void ScheduleNextFrame(RoutineState* st);
  void WaitFor(RoutineState* waiter, RoutineState* target);
  void Resume(RoutineState* st);
  void ResumeDue(double gameTime, double realTime, uint64_t frame);
  void Kill(RoutineState* st);  // ends it now (or after its current step if running)
  size_t PendingTimers() const { return _timers.size() + _realTimers.size(); }
  RoutineState* current() const { return _current; }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    uint64_t token;
    uint64_t frame;
    std::weak_ptr<RoutineState> state;
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  void _Finish(RoutineState* st);
  void _ResumeEntry(const Entry& e);
  std::weak_ptr<RoutineState> _Weak(RoutineState* st);
  using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;
  Heap _timers, _realTimers;
  std::vector<Entry> _nextFrame, _ready;
  uint64_t _seq = 0, _frame = 0;
  RoutineState* _current = nullptr;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this process (the last one constructed and still alive).
  static Runtime& Current();
  static Runtime* TryCurrent();

  Time time;
  Random random;
  bool fixedStepMode = false;  // each Step is exactly one fixed step

  // --- frame ---
  void Step(float realDeltaSeconds);
  void StepFixed() { Step(time.fixedDeltaTime); }
  void AddSystem(System* s);
  void RemoveSystem(System* s);

  // --- objects ---
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // Objects made dormant stay hookless and unfindable until Awaken (template and scene staging).
  GameObject* CreateDormant(const std::string& name, Transform* parent, Scene* scene);
  void Awaken(GameObject* root);
  void DiscardDormant(GameObject* root);
  void Destroy(GameObject* go, float delaySeconds = 0);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  // Instantiates the template at a resource path ("Game/GameManager"); null (and one log
  // line) if it cannot be built.
  GameObject* Instantiate(const std::string& templatePath, Vec3 position = {}, Vec3 euler = {},
                          Transform* parent = nullptr);
  // Copies an object tree (fields through the component registry).
  GameObject* Instantiate(GameObject* original, Vec3 position, Vec3 euler, Transform* parent = nullptr);
  using TemplateInstantiator = std::function<GameObject*(const std::string& path, Transform* parent, std::string* error)>;
  using ObjectCloner = std::function<GameObject*(GameObject* original, Transform* parent, std::string* error)>;
  void SetTemplateInstantiator(TemplateInstantiator f) { _templateInstantiator = std::move(f); }
  void SetObjectCloner(ObjectCloner f) { _cloner = std::move(f); }

  // --- scene-wide finds (objects active in hierarchy, not being destroyed; creation order) ---
  template <class T> T* FindObjectOfType() {
    auto& b = _Bucket<T>();
    return b.members.empty() ? nullptr : _As<T>(b.members.front());
  }
  template <class T> std::vector<T*> FindObjectsOfType() {
    auto& b = _Bucket<T>();
    std::vector<T*> out;
    out.reserve(b.members.size());
    for (Component* c : b.members) out.push_back(_As<T>(c));
    return out;
  }
  size_t CountObjectsOfType(std::type_index t);
  // Calls f on every active implementer of I, over a snapshot; implementers destroyed or
  // deactivated by an earlier call are skipped.
  template <class I, class F> void Broadcast(F&& f) {
    auto& b = _Bucket<I>();
    std::vector<Ref<Component>> snapshot(b.members.begin(), b.members.end());
    for (auto& r : snapshot) {
      Component* c = r.Get();
      if (c && c->_indexed) f(*dynamic_cast<I*>(c));
    }
  }
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // Every live object in creation order (for state dumps and tools).
  std::vector<GameObject*> AllObjects() const;

  // --- scenes ---
  Scene* activeScene() const { return _active; }
  Scene* dontDestroyOnLoadScene() const { return _ddol.get(); }
  // Scene made in code (tests, tools). Becomes active if there is none.
  Scene* CreateScene(const std::string& name);
  void SetScenePlanner(ScenePlanner p) { _planner = std::move(p); }
  // Parses on the frame of the call, replaces the active scene on the next frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath);
  // Immediate load (start-up); false and an error line when refused.
  bool LoadScene(const std::string& nameOrPath, std::string* error = nullptr);
  // Reads ahead what a scene the player is likely to enter next will need (its map, templates
  // and images), a piece a frame from the second frame after the call on, while no load is
  // under way, so that loading it (or a scene sharing those) later stalls less. Nothing is
  // built and nothing is reported; any load, or another call, ends a preparation under way.
  void PrepareScene(const std::string& nameOrPath);
  std::vector<std::function<void(Scene&)>> sceneLoaded;

  RoutineScheduler& routines() { return _scheduler; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct TypeBucket {
    bool (*test)(Component*);
    std::vector<Component*> members;  // sorted by seq
  };
  // Singleton accessors find per enemy per frame; the type's bucket is remembered (buckets are
  // never removed, and map nodes do not move) so that its name is not hashed on every find.
  template <class T> TypeBucket& _Bucket() {
    static struct {
      uint64_t runtime = 0;
      TypeBucket* bucket = nullptr;
    } memo;
    if (memo.runtime == _serial) return *memo.bucket;
    auto it = _buckets.find(std::type_index(typeid(T)));
    TypeBucket& b = it != _buckets.end()
                        ? it->second
                        : _NewBucket(std::type_index(typeid(T)), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    memo = {_serial, &b};
    return b;
  }
  TypeBucket& _NewBucket(std::type_index t, bool (*test)(Component*));
  // A bucket's members passed its type test: a component class needs only the plain downcast,
  // an interface the cross-cast.
  template <class T> static T* _As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  void _Index(Component* c);
  void _Unindex(Component* c);

  void _Register(GameObject* go);
  void _ComponentAdded(Component* c);
  void _RefreshActive(GameObject* go, bool parentActive);
  void _Activate(Component* c);
  void _Deactivate(Component* c);
  void _SetEnabledLive(Component* c, bool live);
  void _AddToLists(Component* c);
  void _RemoveFromLists(Component* c);
  void _RunStarts();
  void _RunList(int list);
  void _ProcessDestroys();
  void _FreeObject(GameObject* go);
  void _Detach(GameObject* go);
  void _AttachRoot(GameObject* go, Scene* scene);
  void _AdvanceLoads();
  void _AdvancePreparation();
  // The system list as it stood at the start of a frame phase; copied only after a change, so
  // a system added or removed by a hook takes effect from the next phase.
  const std::vector<System*>& _SystemsSnapshot();
  bool _ActivatePlan(std::unique_ptr<ScenePlan> plan, std::string* error);
  void _UnloadNonPersistent();
  Scene* _MakeScene(const std::string& name);

  std::vector<std::unique_ptr<GameObject>> _objects;
  size_t _deadObjects = 0;
  uint64_t _nextObjectId = 1;
  uint64_t _nextComponentSeq = 1;
  std::vector<System*> _systems;
  std::vector<System*> _systemSnapshot;
  bool _systemsChanged = false;
  std::unordered_map<std::type_index, TypeBucket> _buckets;
  std::vector<Component*> _lists[3];
  bool _listDirty[3] = {false, false, false};
  std::vector<Ref<Component>> _pendingStarts;
  std::vector<Ref<GameObject>> _destroyQueue;
  std::vector<Ref<Component>> _componentDestroyQueue;
  struct Delayed {
    double due;
    uint64_t seq;
    Ref<GameObject> target;
  };
  std::vector<Delayed> _delayed;
  uint64_t _delayedSeq = 0;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _ddol;
  Scene* _active = nullptr;
  ScenePlanner _planner;
  struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<ScenePlan> plan;
    int stage = 0;
  };
  std::vector<PendingLoad> _loads;
  struct Preparation {
    std::string scene;  // empty: none
    uint64_t fromFrame = 0;
    std::unique_ptr<ScenePlan> plan;
  };
  Preparation _preparing;
  TemplateInstantiator _templateInstantiator;
  ObjectCloner _cloner;
  RoutineScheduler _scheduler;
  double _fixedAccumulator = 0;
  Runtime* _previous = nullptr;
  uint64_t _serial;  // unique to this runtime in the process, never 0
  bool _tearingDown = false;
};

}  // namespace engine
