/*
 * Connects button clicks to named screen operations: a click runs Invoke, which looks the name up
 * in one shared table, finds a component of the matching class and runs the stored function on it.
 * Screens fill the table through UIActions::Register, which must have happened before a click can
 * do anything.
 */
#include "game/ui/OnClickCall.h"

#include <map>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {
std::map<std::string, UIActions::Action>& Table() {
  // Built on first use, so registrations made during static initialisation in other files find it
  // ready whatever their order.
  static std::map<std::string, UIActions::Action> t;
  return t;
}
std::string ClassOf(const std::string& call) { return call.substr(0, call.find('.')); }
}  // namespace

void UIActions::Register(const std::string& call, Action action) { Table()[call] = std::move(action); }

const UIActions::Action* UIActions::Find(const std::string& call) {
  auto it = Table().find(call);
  return it == Table().end() ? nullptr : &it->second;
}

engine::Component* OnClickCall::_Receiver() const {
  const std::string cls = ClassOf(call);
  auto match = [&](engine::GameObject* go) -> engine::Component* {
    for (auto& c : go->components())
      if (cls == c->ClassName()) return c.get();
    return nullptr;
  };
  // A set target is searched alone, with no fallback to parents; otherwise the nearest match
  // upward from this object wins.
  if (target) return match(target.Get());
  for (engine::Transform* t = &gameObject()->transform(); t; t = t->parent())
    if (engine::Component* c = match(t->gameObject())) return c;
  return nullptr;
}

void OnClickCall::Awake() {
  if (!UIActions::Find(call)) engine::Log::Error("OnClickCall on '", name(), "': no operation '", call, "'");
  if (auto* button = GetComponent<engine::Button>()) {
    engine::Ref<OnClickCall> self(this);
    button->AddListener([self] {
      if (self) self->Invoke();
    });
  }
}

void OnClickCall::Invoke() {
  const UIActions::Action* action = UIActions::Find(call);
  if (!action) return;
  engine::Component* receiver = _Receiver();
  if (!receiver) {
    engine::Log::Error("OnClickCall on '", name(), "': nothing of class ", ClassOf(call), " to call ", call);
    return;
  }
  (*action)(*receiver);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::OnClickCall, "OnClickCall",
  r.Field("target", &game::OnClickCall::target);
  r.Field("call", &game::OnClickCall::call);)
