#pragma once
// GameObject: a named, tagged node of a scene that owns its components. Objects are created
// and destroyed through the Runtime; destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;

class GameObject final : public Trackable {
 public:
  GameObject(Runtime* runtime, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return _layer; }
  void SetLayer(int layer);
  // Counts layer changes of every object, so that services keeping a copy of layers (physics
  // queries) can tell when theirs may be stale.
  static uint64_t LayerChanges();
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool isPendingDestroy() const { return _pendingDestroy; }
  uint64_t id() const { return _id; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene* scene() const;
  Runtime& runtime() const { return *_runtime; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    _AddComponent(std::move(c), HooksOf<T>());
    return raw;
  }
  // For factories that already know the hook mask (the component registry).
  Component* AddComponent(std::unique_ptr<Component> c, uint32_t hooks) { return _AddComponent(std::move(c), hooks); }

  template <class T> T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_pendingDestroy)
        if (auto* t = _As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_pendingDestroy)
        if (auto* t = _As<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first over this object and its descendants.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : _transform.children())
      if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    _CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_transform.parent() ? g->_transform.parent()->gameObject() : nullptr)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  // Every hook any of its components overrides, so a caller can pass over an object none wants.
  uint32_t componentHooks() const { return _componentHooks; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  // dynamic_cast, with its answer for a component of exactly the type asked for found first
  // by comparing types: most lookups ask for the very class they find.
  template <class T> static T* _As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
    return dynamic_cast<T*>(c);
  }
  Component* _AddComponent(std::unique_ptr<Component> c, uint32_t hooks);
  template <class T> void _CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
      if (!c->_pendingDestroy)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : _transform.children()) ch->gameObject()->_CollectInChildren<T>(out, includeInactive);
  }

  Runtime* _runtime;
  Transform _transform{this};
  std::vector<std::unique_ptr<Component>> _components;
  uint32_t _componentHooks = 0;
  Scene* _scene = nullptr;  // set on roots; children use their root's
  uint64_t _id = 0;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _dormant = false;    // built but not yet awakened (scene and template staging)
  bool _pendingDestroy = false;
  bool _dontDestroyOnLoad = false;
  int32_t _slot = -1;       // position in the runtime's object table
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

}  // namespace engine
