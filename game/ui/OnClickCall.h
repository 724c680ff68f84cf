#pragma once
// Binds a button to a public operation of a screen in the template, the way pages are wired
// in the editor: {"type": "OnClickCall", "fields": {"target": "..", "call": "MainScreen.ContinueGame"}}.
// Screens publish their operations once with UIActions::Register; an unknown call is
// reported when the button is created and its clicks do nothing.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class UIActions {
 public:
  using Action = std::function<void(engine::Component&)>;
  // `call` is "<ClassName>.<Operation>".
  static void Register(const std::string& call, Action action);
  static const Action* Find(const std::string& call);
};

// Publishes a no-argument operation of T as "<T's class name>.<name>".
template <class T, void (T::*M)()>
void BindAction(const std::string& name) {
  UIActions::Register(std::string(T::kClassName) + "." + name, [](engine::Component& c) {
    if (auto* t = dynamic_cast<T*>(&c)) (t->*M)();
  });
}

class OnClickCall : public engine::Component {
  ENGINE_CLASS(OnClickCall)
 public:
  engine::Ref<engine::GameObject> target;  // the object holding the screen; empty: this object's parents
  std::string call;

  // Runs the bound operation now (what a click does).
  void Invoke();
  void Awake() override;

 private:
  engine::Component* _Receiver() const;
};

}  // namespace game
