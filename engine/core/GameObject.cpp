/*
 * Holds the parts of an object that need the runtime or its place in the hierarchy. Activity
 * changes and new components are recorded here first, then handed to the runtime to act on.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime* runtime, std::string n) : name(std::move(n)), _runtime(runtime) {}

GameObject::~GameObject() = default;

namespace {
uint64_t g_layerChanges = 0;
}

void GameObject::SetLayer(int layer) {
  int clamped = layer < 0 ? 0 : layer > 31 ? 31 : layer;
  // Compared after clamping: SetLayer(40) on an object in layer 31 counts as no change.
  if (clamped != _layer) ++g_layerChanges;
  _layer = clamped;
}

uint64_t GameObject::LayerChanges() { return g_layerChanges; }

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Transform* p = _transform.parent();
  // A root has no parent to ask, so it counts as under an active one unless still dormant.
  bool parentActive = p ? p->gameObject()->activeInHierarchy() : !_dormant;
  _runtime->_RefreshActive(this, parentActive);
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->_transform.parent()) g = g->_transform.parent()->gameObject();
  return g->_scene;
}

Component* GameObject::_AddComponent(std::unique_ptr<Component> c, uint32_t hooks) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_hooks = hooks;
  _componentHooks |= hooks;
  raw->_seq = _runtime->_nextComponentSeq++;
  _components.push_back(std::move(c));
  // Owner, hooks and seq must be set by now, as Awake can run before AddComponent returns.
  _runtime->_ComponentAdded(raw);
  return raw;
}

}  // namespace engine
