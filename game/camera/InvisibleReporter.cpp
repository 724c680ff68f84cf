/*
 * Forwards the engine's visibility callbacks to listeners on the two target objects. Each callback
 * resolves its targets and searches their components again through _Listener, so a listener added
 * or removed between two calls is taken into account. No visibility state is kept here: an event
 * that arrives while active is false is dropped and not replayed later.
 */
#include "game/camera/InvisibleReporter.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/Reporters.h"

namespace game {

InvisibleReport* InvisibleReporter::_Listener(engine::GameObject& target) {
  // The cast finds a component whose class also derives from InvisibleReport. The first match in
  // component order wins, so a second listener on the same object hears nothing.
  for (auto& c : target.components())
    if (auto* l = dynamic_cast<InvisibleReport*>(c.get())) return l;
  engine::Log::Info("imp null");
  return nullptr;
}

void InvisibleReporter::OnBecameVisible() {
  engine::Log::Info("InvisibleReporter: '", gameObject()->name, "' became visible");
  // The first target's absence also silences the second, on this side only.
  if (!active || !targetReport) return;
  if (InvisibleReport* l = _Listener(*targetReport)) {
    engine::Log::Info("OnVisible");
    l->OnVisible();
  }
  if (engine::GameObject* second = targetReportSecondary.Get()) {
    if (InvisibleReport* l = _Listener(*second)) {
      engine::Log::Info("OnVisible");
      l->OnVisible();
    }
  }
}

void InvisibleReporter::OnBecameInvisible() {
  engine::Log::Info("InvisibleReporter: '", gameObject()->name, "' became invisible");
  if (!active) return;
  // Each target is tested on its own, so a missing first one does not stop the second from being
  // told.
  if (engine::GameObject* first = targetReport.Get()) {
    if (InvisibleReport* l = _Listener(*first)) {
      engine::Log::Info("OnInvisible");
      l->OnInvisible();
    }
  }
  if (engine::GameObject* second = targetReportSecondary.Get()) {
    if (InvisibleReport* l = _Listener(*second)) {
      engine::Log::Info("OnInvisible");
      l->OnInvisible();
    }
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::InvisibleReporter, "InvisibleReporter",
  r.Field("targetReport", &game::InvisibleReporter::targetReport);
  r.Field("targetReportSecondary", &game::InvisibleReporter::targetReportSecondary);
  r.Field("active", &game::InvisibleReporter::active);)
