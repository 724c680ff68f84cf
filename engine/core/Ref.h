#pragma once
// Weak references between objects and components. Everything the runtime can destroy
// (objects, components) carries a shared life token; a Ref reads as empty once its target
// is gone, so a stale reference never dangles.
#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { _life->alive = false; }
  const std::shared_ptr<LifeToken>& Life() const { return _life; }
  bool IsAlive() const { return _life->alive; }

 protected:
  void _MarkDead() { _life->alive = false; }

 private:
  std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Trackable, U>>>
  Ref(U* p) : _ptr(p), _life(p ? p->Life() : nullptr) {}  // NOLINT: implicit like a pointer
  // For interface pointers: the owner is the Trackable that implements the interface.
  Ref(T* p, const Trackable* owner) : _ptr(p), _life(p && owner ? owner->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : _ptr(o.Get()), _life(o.Get() ? o._LifeToken() : nullptr) {}  // NOLINT

  T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() { _ptr = nullptr; _life.reset(); }

  const std::shared_ptr<LifeToken>& _LifeToken() const { return _life; }

 private:
  T* _ptr = nullptr;
  std::shared_ptr<LifeToken> _life;
};

}  // namespace engine
