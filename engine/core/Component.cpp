/*
 * Ties a component to its object and, through that, to the runtime. Enable changes and routine
 * requests are checked against the owner's state here, then passed on to the runtime or its
 * routine scheduler. Routine states are shared through _routines, which must be emptied before
 * frames are ended.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
  // Frames of routines must go before the component they point into.
  auto list = std::move(_routines);
  for (auto& st : list) {
    if (st->handle) {
      auto h = st->handle;
      // Cleared before destroy(), so code run by the dying frame's destructors finds no handle to
      // destroy a second time.
      st->handle = {};
      h.destroy();
    }
  }
}

Transform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }
bool Component::CompareTag(const std::string& t) const { return _gameObject->tag == t; }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (_enabled == on) return;
  _enabled = on;
  // On an inactive object only the flag changes; the runtime is not told.
  if (!_gameObject || !_gameObject->activeInHierarchy()) return;
  auto& rt = _gameObject->runtime();
  if (on)
    rt._Activate(this);
  else
    rt._SetEnabledLive(this, false);
}

RoutineHandle Component::StartRoutine(Routine r) {
  if (!r.valid()) return {};
  if (!_gameObject || !_gameObject->activeInHierarchy() || _pendingDestroy) {
    Log::Warning("Routine not started: '", _gameObject ? _gameObject->name : std::string("?"), "' (", ClassName(),
                 ") is inactive");
    return {};
  }
  Routine::Handle h = r.Release();
  std::shared_ptr<RoutineState> st = h.promise().state;
  _gameObject->runtime().routines().Start(this, st);
  return RoutineHandle(st);
}

void Component::StopRoutine(const RoutineHandle& h) {
  auto st = h.state().lock();
  // An expired handle, or one to another component's routine, is ignored.
  if (st && st->owner == this && _gameObject) _gameObject->runtime().routines().Kill(st.get());
}

void Component::StopAllRoutines() {
  if (_routines.empty() || !_gameObject) return;
  // Taken out first, so that Kill can change _routines without upsetting the loop below.
  auto list = std::move(_routines);
  _routines.clear();
  auto& sched = _gameObject->runtime().routines();
  for (auto& st : list) sched.Kill(st.get());
  // A routine that stopped its own owner is still running its step; keep it alive until then.
  for (auto& st : list)
    if (st->handle) _routines.push_back(st);
}

}  // namespace engine
