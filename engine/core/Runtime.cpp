/*
 * Drives the frame and manages the life of objects, components and scenes. Step runs pending
 * starts, fixed steps, updates, routines and late updates, and then carries out queued destroys
 * and scene loads. Activation goes through _RefreshActive, _Activate and _SetEnabledLive, which
 * put a component in the type buckets, the hook lists and the start queue; deactivation and
 * destruction take it out of the buckets and lists again. Dormant objects run no hooks until they
 * are woken, so templates and scenes can be built whole first. Current is the newest runtime,
 * which hands back to the previous one when it ends.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
uint64_t g_runtimes = 0;

void CollectPreOrder(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* ch : go->transform().children()) CollectPreOrder(ch->gameObject(), out);
}

// Walks up the ancestors because a queued Destroy flags only the object it was called on, not the
// children below it.
bool IsDoomed(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
    if (g->isPendingDestroy()) return true;
  return false;
}
}  // namespace

Runtime::Runtime() : _ddol(std::make_unique<Scene>()), _serial(++g_runtimes) {
  _ddol->name = "DontDestroyOnLoad";
  _previous = g_current;
  g_current = this;
}

Runtime::~Runtime() {
  _tearingDown = true;
  // Copied out first, since DestroyImmediate detaches each root and so edits the scene's own list.
  std::vector<GameObject*> roots;
  for (auto& s : _scenes) roots.insert(roots.end(), s->_roots.begin(), s->_roots.end());
  roots.insert(roots.end(), _ddol->_roots.begin(), _ddol->_roots.end());
  for (GameObject* r : roots) DestroyImmediate(r);
  _objects.clear();
  if (g_current == this) g_current = _previous;
}

Runtime& Runtime::Current() { return *g_current; }
Runtime* Runtime::TryCurrent() { return g_current; }

void Runtime::AddSystem(System* s) {
  _systems.push_back(s);
  _systemsChanged = true;
}
void Runtime::RemoveSystem(System* s) {
  _systems.erase(std::remove(_systems.begin(), _systems.end(), s), _systems.end());
  _systemsChanged = true;
}

// Callers loop over this copy, so a system that adds or removes systems inside a loop does not
// disturb that loop. The change shows at the next call.
const std::vector<System*>& Runtime::_SystemsSnapshot() {
  if (_systemsChanged) {
    _systemSnapshot = _systems;
    _systemsChanged = false;
  }
  return _systemSnapshot;
}

// ------------------------------------------------------------------------------------ frame

void Runtime::Step(float realDeltaSeconds) {
  // Only game time is capped. With a maximum of 0.1 and a time scale of 1, a 0.5-second frame
  // moves time by 0.1 but unscaledTime by 0.5. In fixed-step mode the measured delta is ignored.
  float frameDt = fixedStepMode ? time.fixedDeltaTime : std::min(realDeltaSeconds, time.maximumDeltaTime);
  time.unscaledDeltaTime = fixedStepMode ? time.fixedDeltaTime : realDeltaSeconds;
  time.deltaTime = frameDt * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += time.unscaledDeltaTime;
  ++time.frameCount;

  for (System* s : _SystemsSnapshot()) s->BeginFrame();
  _RunStarts();

  _fixedAccumulator += time.deltaTime;
  int steps = 0;
  const float frameDelta = time.deltaTime;
  // The remainder carries over: with a fixed step of 0.02, a delta of 0.05 gives two steps and
  // leaves 0.01 for the next frame. The small tolerance stops rounding from delaying a step that
  // is due.
  while (_fixedAccumulator + 1e-7 >= time.fixedDeltaTime && steps < 8) {
    _fixedAccumulator -= time.fixedDeltaTime;
    time.fixedTime += time.fixedDeltaTime;
    time.inFixedStep = true;
    // Hooks that read deltaTime inside a fixed step must see the fixed length; the frame's own
    // value is put back after each step.
    time.deltaTime = time.fixedDeltaTime;
    _RunList(1);
    for (System* s : _SystemsSnapshot()) s->PhysicsStep(time.fixedDeltaTime);
    for (System* s : _SystemsSnapshot()) s->AfterPhysicsStep();
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
    ++steps;
  }
  if (steps == 8) _fixedAccumulator = 0;  // far behind: drop the backlog rather than spiral

  // Catches components enabled since the first call, for example by a fixed step, so that they get
  // Start before this frame's Update.
  _RunStarts();
  _RunList(0);
  _scheduler.ResumeDue(time.time, time.unscaledTime, time.frameCount);
  _RunList(2);
  for (System* s : _SystemsSnapshot()) s->AfterUpdate();
  _ProcessDestroys();
  _AdvanceLoads();
  _AdvancePreparation();
  for (System* s : _SystemsSnapshot()) s->UpdateVisibility();
  for (System* s : _SystemsSnapshot()) s->Render();
}

void Runtime::_RunStarts() {
  // Start may enable further components, so batches are taken until the queue stays empty.
  while (!_pendingStarts.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(_pendingStarts);
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c) continue;
      // Cleared even if Start is skipped below: a component disabled before its turn can then be
      // queued again when it is next enabled.
      c->_startQueued = false;
      if (c->_liveEnabled && !c->_started) {
        c->_started = true;
        c->Start();
      }
    }
  }
}

void Runtime::_RunList(int list) {
  auto& v = _lists[list];
  // The count is fixed up front, so components added by a hook wait for the next pass. Access by
  // index stays valid if the list grows meanwhile.
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (!c || !c->_started) continue;
    switch (list) {
      case 0: c->Update(); break;
      case 1: c->FixedUpdate(); break;
      default: c->LateUpdate(); break;
    }
  }
  if (_listDirty[list]) {
    // Closes the gaps left by removals, keeping the order and writing new positions back: A, null,
    // C becomes A, C, and C's slot changes from 2 to 1.
    size_t w = 0;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]) {
        v[i]->_slot[list] = static_cast<int32_t>(w);
        v[w++] = v[i];
      }
    v.resize(w);
    _listDirty[list] = false;
  }
}

// A negative slot means the component is not in that list, so adding it twice has no effect.
void Runtime::_AddToLists(Component* c) {
  static constexpr uint32_t kMasks[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
  for (int i = 0; i < 3; ++i)
    if ((c->_hooks & kMasks[i]) && c->_slot[i] < 0) {
      c->_slot[i] = static_cast<int32_t>(_lists[i].size());
      _lists[i].push_back(c);
    }
}

// Slots are set to null rather than erased, because a _RunList pass may be under way and its
// indices must not shift. That pass, or the next one, closes the gaps.
void Runtime::_RemoveFromLists(Component* c) {
  for (int i = 0; i < 3; ++i)
    if (c->_slot[i] >= 0) {
      _lists[i][static_cast<size_t>(c->_slot[i])] = nullptr;
      c->_slot[i] = -1;
      _listDirty[i] = true;
    }
}

// ---------------------------------------------------------------------------------- objects

void Runtime::_Register(GameObject* go) {
  go->_id = _nextObjectId++;
  // The slot is the object's index in _objects; _FreeObject relies on it, and compaction in
  // _ProcessDestroys rewrites it.
  go->_slot = static_cast<int32_t>(_objects.size());
  _objects.emplace_back(go);
}

Scene* Runtime::_MakeScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  Scene* raw = s.get();
  _scenes.push_back(std::move(s));
  return raw;
}

Scene* Runtime::CreateScene(const std::string& name) {
  Scene* s = _MakeScene(name);
  if (!_active) _active = s;
  return s;
}

GameObject* Runtime::CreateObject(const std::string& name, Transform* parent) {
  auto* go = new GameObject(this, name);
  _Register(go);
  if (parent) {
    go->_transform._parent = parent;
    parent->_children.push_back(&go->_transform);
    _RefreshActive(go, parent->gameObject()->activeInHierarchy());
  } else {
    if (!_active) _active = _MakeScene("Untitled");
    _AttachRoot(go, _active);
    _RefreshActive(go, true);
  }
  return go;
}

// Skips _RefreshActive, so no hook runs and the caller can fill in the subtree first. Follow with
// Awaken to bring it to life or DiscardDormant to drop it.
GameObject* Runtime::CreateDormant(const std::string& name, Transform* parent, Scene* scene) {
  auto* go = new GameObject(this, name);
  _Register(go);
  go->_dormant = true;
  if (parent) {
    go->_transform._parent = parent;
    parent->_children.push_back(&go->_transform);
  } else {
    if (!scene) {
      if (!_active) _active = _MakeScene("Untitled");
      scene = _active;
    }
    _AttachRoot(go, scene);
  }
  return go;
}

void Runtime::Awaken(GameObject* root) {
  std::vector<GameObject*> all;
  CollectPreOrder(root, all);
  // The whole subtree must lose the flag before the refresh, which treats a dormant object as
  // inactive and does not descend below it.
  for (GameObject* g : all) g->_dormant = false;
  Transform* p = root->_transform.parent();
  _RefreshActive(root, p ? p->gameObject()->activeInHierarchy() : true);
}

// Frees a subtree without calling component hooks. Detaching comes first so that no parent or
// scene list keeps a pointer to it, and children are freed before their parents.
void Runtime::DiscardDormant(GameObject* root) {
  std::vector<GameObject*> all;
  CollectPreOrder(root, all);
  _Detach(root);
  for (auto it = all.rbegin(); it != all.rend(); ++it) _FreeObject(*it);
}

void Runtime::_AttachRoot(GameObject* go, Scene* scene) {
  go->_scene = scene;
  if (scene) scene->_roots.push_back(go);
}

void Runtime::_Detach(GameObject* go) {
  Transform& t = go->_transform;
  if (t._parent) {
    // The scene is taken from the parent while it can still be reached. The object ends up in no
    // root list, so the caller must attach or free it.
    go->_scene = t._parent->gameObject()->scene();
    auto& c = t._parent->_children;
    c.erase(std::remove(c.begin(), c.end(), &t), c.end());
    t._parent = nullptr;
    t._Invalidate();
  } else if (go->_scene) {
    auto& r = go->_scene->_roots;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
  }
}

void Runtime::_ComponentAdded(Component* c) {
  GameObject* go = c->_gameObject;
  // Nothing is lost on an inactive object: _RefreshActive indexes and activates its components
  // when it is switched on.
  if (!go->_activeInHierarchy) return;
  _Index(c);
  _Activate(c);
}

// Activation runs in two passes: flags and the find index for the whole subtree first, so that
// any hook (Awake reading a singleton accessor, say) sees every object of the subtree.
void Runtime::_RefreshActive(GameObject* root, bool parentActive) {
  std::vector<GameObject*> changed;
  struct Walk {
    static void Go(GameObject* g, bool parentOn, std::vector<GameObject*>& out) {
      bool on = parentOn && g->_activeSelf && !g->_dormant;
      if (on == g->_activeInHierarchy) return;  // subtree below keeps its state
      g->_activeInHierarchy = on;
      out.push_back(g);
      for (Transform* ch : g->_transform.children()) Go(ch->gameObject(), on, out);
    }
  };
  Walk::Go(root, parentActive, changed);
  if (changed.empty()) return;
  // One flag serves for the whole list: the walk descends only through objects that changed, and
  // they all change in the same direction.
  bool on = changed.front()->_activeInHierarchy;
  for (GameObject* g : changed)
    for (auto& c : g->_components) on ? _Index(c.get()) : _Unindex(c.get());
  for (GameObject* g : changed) {
    // Indexed rather than iterated, because a hook may add components to this object. The active
    // flag is read again each time since an earlier hook may have switched the object off.
    for (size_t i = 0; i < g->_components.size(); ++i) {
      Component* c = g->_components[i].get();
      if (on) {
        if (g->_activeInHierarchy) _Activate(c);
      } else {
        _Deactivate(c);
      }
    }
  }
}

void Runtime::_Activate(Component* c) {
  if (c->_pendingDestroy) return;
  // Awake runs once in a component's life, even if the component is disabled. It may also
  // deactivate its own object, which is why the flag is tested after it.
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
  }
  if (c->_enabled && !c->_liveEnabled && c->_gameObject->_activeInHierarchy) _SetEnabledLive(c, true);
}

// OnDisable runs before the routines are stopped. They stop even if the component was already
// disabled.
void Runtime::_Deactivate(Component* c) {
  _SetEnabledLive(c, false);
  c->StopAllRoutines();
}

void Runtime::_SetEnabledLive(Component* c, bool live) {
  // Returning on an unchanged state makes repeated calls harmless and keeps OnEnable and OnDisable
  // strictly alternating.
  if (c->_liveEnabled == live) return;
  c->_liveEnabled = live;
  if (live) {
    _AddToLists(c);
    if (!c->_started && !c->_startQueued) {
      c->_startQueued = true;
      _pendingStarts.emplace_back(c);
    }
    c->OnEnable();
  } else {
    _RemoveFromLists(c);
    c->OnDisable();
  }
}

void Runtime::Destroy(GameObject* go, float delaySeconds) {
  if (!go || !go->IsAlive()) return;
  if (delaySeconds > 0) {
    // Held as a Ref, so an object that is destroyed sooner by other means simply reads as empty
    // when the delay runs out.
    _delayed.push_back(Delayed{time.time + delaySeconds, _delayedSeq++, Ref<GameObject>(go)});
    return;
  }
  if (go->_pendingDestroy) return;
  go->_pendingDestroy = true;
  // Type lookups stop returning the subtree at once, though the objects stay in memory until
  // _ProcessDestroys.
  std::vector<GameObject*> all;
  CollectPreOrder(go, all);
  for (GameObject* g : all)
    for (auto& c : g->_components) _Unindex(c.get());
  _destroyQueue.emplace_back(go);
}

void Runtime::Destroy(Component* c) {
  if (!c || !c->IsAlive() || c->_pendingDestroy) return;
  c->_pendingDestroy = true;
  _Unindex(c);
  _componentDestroyQueue.emplace_back(c);
}

// Works in full passes over the subtree: flags, index, OnDisable, OnDestroy, notice to the
// systems, then freeing. Memory goes last, so each hook can still reach the other objects of the
// subtree.
void Runtime::DestroyImmediate(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  std::vector<GameObject*> all;
  CollectPreOrder(go, all);
  for (GameObject* g : all) g->_pendingDestroy = true;
  if (go->_activeInHierarchy) {
    for (GameObject* g : all) g->_activeInHierarchy = false;
    for (GameObject* g : all)
      for (auto& c : g->_components) _Unindex(c.get());
    for (GameObject* g : all)
      for (auto& c : g->_components) _Deactivate(c.get());
  }
  for (GameObject* g : all)
    for (auto& c : g->_components) {
      c->StopAllRoutines();
      // A component that never got Awake gets no OnDestroy either.
      if (c->_awoken) c->OnDestroy();
    }
  for (GameObject* g : all)
    for (System* s : std::vector<System*>(_systems)) s->OnObjectDestroyed(g);
  _Detach(go);
  for (auto it = all.rbegin(); it != all.rend(); ++it) _FreeObject(*it);
}

void Runtime::_FreeObject(GameObject* go) {
  for (auto& c : go->_components) {
    _Unindex(c.get());
    _RemoveFromLists(c.get());
  }
  go->_components.clear();
  go->_componentHooks = 0;
  go->_transform._children.clear();
  size_t slot = static_cast<size_t>(go->_slot);
  // Leaves a hole instead of erasing, so the slots of other objects stay correct; _ProcessDestroys
  // compacts the list later.
  if (slot < _objects.size() && _objects[slot].get() == go) {
    _objects[slot].reset();
    ++_deadObjects;
  }
}

void Runtime::_ProcessDestroys() {
  for (size_t i = 0; i < _delayed.size();) {
    if (_delayed[i].due <= time.time + 1e-7) {
      // Copied before the erase below removes the entry. The index does not advance in this
      // branch, as the next entry moves into its place.
      Ref<GameObject> t = _delayed[i].target;
      _delayed.erase(_delayed.begin() + static_cast<long>(i));
      if (t) Destroy(t.Get());
    } else {
      ++i;
    }
  }
  // OnDisable and OnDestroy may queue more destroys, so both queues are emptied again until
  // nothing is left. Within a round, single components go before whole objects.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(_componentDestroyQueue);
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c) continue;
      GameObject* go = c->_gameObject;
      _Deactivate(c);
      if (c->_awoken) c->OnDestroy();
      _RemoveFromLists(c);
      auto& v = go->_components;
      auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
      if (it != v.end()) v.erase(it);
      // Rebuilt from the remaining components, since a hook bit may be shared and cannot just be
      // cleared.
      go->_componentHooks = 0;
      for (auto& rest : v) go->_componentHooks |= rest->_hooks;
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(_destroyQueue);
    for (auto& r : objs) DestroyImmediate(r.Get());
  }
  // Compacts only when holes are both numerous and over a quarter of the list: 65 holes in 200
  // slots qualify (260 > 200), 65 in 300 do not. Order is kept, so searches still run in creation
  // order.
  if (_deadObjects > 64 && _deadObjects * 4 > _objects.size()) {
    size_t w = 0;
    for (size_t i = 0; i < _objects.size(); ++i)
      if (_objects[i]) {
        _objects[i]->_slot = static_cast<int32_t>(w);
        _objects[w++] = std::move(_objects[i]);
      }
    _objects.resize(w);
    _deadObjects = 0;
  }
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Persistence applies to whole hierarchies: a child passes the request to its topmost ancestor,
  // which moves to the scene that _UnloadNonPersistent leaves alone.
  GameObject* root = go;
  while (root->_transform.parent()) root = root->_transform.parent()->gameObject();
  if (root->_dontDestroyOnLoad) return;
  root->_dontDestroyOnLoad = true;
  _Detach(root);
  _AttachRoot(root, _ddol.get());
}

GameObject* Runtime::Instantiate(const std::string& templatePath, Vec3 position, Vec3 euler, Transform* parent) {
  if (!_templateInstantiator) {
    Log::Error("Instantiate '", templatePath, "': no template loader is installed");
    return nullptr;
  }
  std::string error;
  GameObject* go = _templateInstantiator(templatePath, parent, &error);
  if (!go) {
    Log::Error(error.empty() ? "Instantiate '" + templatePath + "' failed" : error);
    return nullptr;
  }
  // Placed before Awaken, so that Awake and OnEnable already see the final position and rotation.
  go->_transform.SetPosition(position);
  go->_transform.SetEulerAngles(euler);
  Awaken(go);
  return go;
}

GameObject* Runtime::Instantiate(GameObject* original, Vec3 position, Vec3 euler, Transform* parent) {
  if (!original) return nullptr;
  if (!_cloner) {
    Log::Error("Instantiate copy of '", original->name, "': no object cloner is installed");
    return nullptr;
  }
  std::string error;
  GameObject* go = _cloner(original, parent, &error);
  if (!go) {
    Log::Error(error);
    return nullptr;
  }
  go->_transform.SetPosition(position);
  go->_transform.SetEulerAngles(euler);
  Awaken(go);
  return go;
}

// ------------------------------------------------------------------------------------ finds

Runtime::TypeBucket& Runtime::_NewBucket(std::type_index t, bool (*test)(Component*)) {
  TypeBucket b{test, {}};
  for (auto& o : _objects)
    if (o && o->_activeInHierarchy)
      for (auto& c : o->_components)
        if (c->_indexed && test(c.get())) b.members.push_back(c.get());
  std::sort(b.members.begin(), b.members.end(), [](Component* a, Component* c) { return a->_seq < c->_seq; });
  return _buckets.emplace(t, std::move(b)).first->second;
}

void Runtime::_Index(Component* c) {
  // Anything waiting for destruction, itself or through an ancestor, stays out even if it is
  // activated again.
  if (c->_indexed || c->_pendingDestroy || IsDoomed(c->_gameObject)) return;
  c->_indexed = true;
  for (auto& [t, b] : _buckets) {
    if (!b.test(c)) continue;
    auto& m = b.members;
    // A newer component usually belongs at the end; one activated late is inserted at its _seq
    // position to keep the order.
    if (m.empty() || m.back()->_seq < c->_seq)
      m.push_back(c);
    else
      m.insert(std::lower_bound(m.begin(), m.end(), c, [](Component* a, Component* x) { return a->_seq < x->_seq; }), c);
  }
}

void Runtime::_Unindex(Component* c) {
  if (!c->_indexed) return;
  c->_indexed = false;
  for (auto& [t, b] : _buckets) {
    auto& m = b.members;
    auto it = std::lower_bound(m.begin(), m.end(), c, [](Component* a, Component* x) { return a->_seq < x->_seq; });
    if (it != m.end() && *it == c) m.erase(it);
  }
}

size_t Runtime::CountObjectsOfType(std::type_index t) {
  auto it = _buckets.find(t);
  return it == _buckets.end() ? 0 : it->second.members.size();
}

GameObject* Runtime::Find(const std::string& name) const {
  for (auto& o : _objects)
    if (o && o->_activeInHierarchy && !o->_pendingDestroy && o->name == name) return o.get();
  return nullptr;
}

GameObject* Runtime::FindWithTag(const std::string& tag) const {
  for (auto& o : _objects)
    if (o && o->_activeInHierarchy && !o->_pendingDestroy && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : _objects)
    if (o && o->_activeInHierarchy && !o->_pendingDestroy && o->tag == tag) out.push_back(o.get());
  return out;
}

// Includes inactive objects, unlike the name and tag searches, but leaves out dormant ones.
std::vector<GameObject*> Runtime::AllObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : _objects)
    if (o && !o->_pendingDestroy && !o->_dormant) out.push_back(o.get());
  return out;
}

// ----------------------------------------------------------------------------------- scenes

void Runtime::PrepareScene(const std::string& nameOrPath) {
  // Work starts two frames later at the earliest: a request in frame 10 waits until frame 12. A
  // second request replaces the first.
  _preparing = {nameOrPath, time.frameCount + 2, nullptr};
}

void Runtime::_AdvancePreparation() {
  // Real loads take precedence: preparation rests while one is queued.
  if (_preparing.scene.empty() || !_loads.empty() || time.frameCount < _preparing.fromFrame || !_planner) return;
  if (!_preparing.plan) {
    std::string ignored;
    _preparing.plan = _planner(_preparing.scene, &ignored);
    // Dropped without a log line, as an actual load plans the scene itself and reports the error.
    if (!_preparing.plan) _preparing = {};
    return;
  }
  // Pieces until a few milliseconds of this frame are spent: the frame stays well inside its
  // time, and a title shown for a second prepares a whole level.
  const auto start = std::chrono::steady_clock::now();
  do {
    if (!_preparing.plan->PrepareStep(*this)) {
      _preparing = {};
      return;
    }
  } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3));
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& nameOrPath) {
  _preparing = {};
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = nameOrPath;
  if (!_planner) {
    // Without a planner the operation comes back already done and failed, so a caller that polls
    // isDone does not wait forever.
    op->isDone = op->failed = true;
    op->error = "no scene loader is installed";
    Log::Error("Scene '", nameOrPath, "' not loaded: ", op->error);
    return op;
  }
  _loads.push_back(PendingLoad{op, nullptr, 0});
  return op;
}

void Runtime::_AdvanceLoads() {
  if (_loads.empty()) return;
  std::vector<PendingLoad> loads;
  // Taken out first, so a load requested by a hook during activation lands in the fresh list and
  // waits for the next frame.
  loads.swap(_loads);
  for (auto& l : loads) {
    std::string error;
    if (l.stage == 0) {
      l.plan = _planner(l.op->sceneName, &error);
      if (!l.plan) {
        l.op->isDone = l.op->failed = true;
        l.op->error = error;
        Log::Error("Scene '", l.op->sceneName, "' not loaded: ", error);
        continue;
      }
      // Planning and activation fall in separate frames: progress shows 0.9 after the first and 1
      // after the second.
      l.op->progress = 0.9f;
      l.stage = 1;
      _loads.push_back(std::move(l));
      continue;
    }
    if (!_ActivatePlan(std::move(l.plan), &error)) {
      l.op->isDone = l.op->failed = true;
      l.op->error = error;
      Log::Error("Scene '", l.op->sceneName, "' not loaded: ", error);
      continue;
    }
    l.op->progress = 1;
    l.op->isDone = true;
  }
}

// Does everything before returning, including the hooks of the old and the new scene, so the
// caller's own object may be gone afterwards.
bool Runtime::LoadScene(const std::string& nameOrPath, std::string* error) {
  _preparing = {};
  std::string err;
  if (!_planner) err = "no scene loader is installed";
  std::unique_ptr<ScenePlan> plan = _planner ? _planner(nameOrPath, &err) : nullptr;
  bool ok = plan && _ActivatePlan(std::move(plan), &err);
  if (!ok) {
    Log::Error("Scene '", nameOrPath, "' not loaded: ", err);
    if (error) *error = err;
  }
  return ok;
}

void Runtime::_UnloadNonPersistent() {
  std::vector<std::unique_ptr<Scene>> old;
  // The scenes leave the runtime's list before any hook runs, while the local list keeps them in
  // memory until their roots are destroyed.
  old.swap(_scenes);
  _active = nullptr;
  for (auto& s : old) {
    s->_loaded = false;
    auto roots = s->_roots;
    for (GameObject* r : roots) DestroyImmediate(r);
  }
}

bool Runtime::_ActivatePlan(std::unique_ptr<ScenePlan> plan, std::string* error) {
  auto scene = std::make_unique<Scene>();
  scene->name = plan->name;
  scene->path = plan->path;
  // Built before the old scene is unloaded: if this fails, the dormant pieces are discarded and
  // the current scene carries on untouched.
  if (!plan->Build(*this, *scene, error)) {
    auto roots = scene->_roots;
    for (GameObject* r : roots) DiscardDormant(r);
    return false;
  }
  _UnloadNonPersistent();
  Scene* s = scene.get();
  _scenes.push_back(std::move(scene));
  _active = s;
  // Wake the whole scene as one: every object is findable before any Awake runs.
  std::vector<GameObject*> all;
  for (GameObject* r : s->_roots) CollectPreOrder(r, all);
  for (GameObject* g : all) g->_dormant = false;
  auto roots = s->_roots;
  std::vector<GameObject*> changed;
  // Pre-order matters here: a parent's flag is settled before its children read it.
  for (GameObject* g : all) {
    Transform* p = g->_transform.parent();
    bool on = g->_activeSelf && (!p || p->gameObject()->_activeInHierarchy);
    g->_activeInHierarchy = on;
    if (on) changed.push_back(g);
  }
  for (GameObject* g : changed)
    for (auto& c : g->_components) _Index(c.get());
  // An earlier Awake may have switched an object off, hence the fresh look at the flag before each
  // component.
  for (GameObject* g : changed)
    for (size_t i = 0; i < g->_components.size(); ++i)
      if (g->_activeInHierarchy) _Activate(g->_components[i].get());
  // Runs on a copy, so a callback may add or remove callbacks.
  for (auto& cb : std::vector<std::function<void(Scene&)>>(sceneLoaded)) cb(*s);
  return true;
}

}  // namespace engine
