/*
 * Runs coroutines as routines that belong to a component. Start puts the shared state in the
 * owner's list and resumes it up to its first wait; the awaiters then file an entry in a timer
 * heap, the next-frame list or the target's waiter list, and ResumeDue picks up what is due.
 * Queues hold weak references plus a token, so an entry whose routine has ended or moved on does
 * nothing. Kill destroys the frame and releases whoever waited for it.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
RoutineState* StateOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().state.get(); }
RoutineScheduler& Scheduler() { return Runtime::Current().routines(); }
}  // namespace

RoutineState::~RoutineState() = default;

Routine Routine::promise_type::get_return_object() {
  state = std::make_shared<RoutineState>();
  state->handle = Handle::from_promise(*this);
  return Routine(state->handle);
}

// Swallowing the exception sends the coroutine on to its final suspend, so it counts as finished
// and its waiters are released.
void Routine::promise_type::unhandled_exception() {
  Log::Error("A routine threw an exception; it ends here");
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  // Only marks the end; the frame stays suspended until Resume sees the flag and calls Kill.
  h.promise().state->finished = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    this->~Routine();
    _h = o._h;
    o._h = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_h) {
    auto keep = _h.promise().state;  // the frame owns a reference; outlive its destruction
    keep->handle = {};
    _h.destroy();
  }
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  RoutineState* p = StateOf(parent);
  // Released so the awaiter's Routine does not destroy a frame that the scheduler now ends through
  // Kill.
  Routine::Handle h = child.Release();
  std::shared_ptr<RoutineState> st = h.promise().state;
  auto& sched = Scheduler();
  sched.Start(p->owner, st);
  if (st->finished || !st->handle) return false;  // ran to its end at once: carry on
  sched.WaitFor(p, st.get());
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto st = _state.lock();
  return st && st->handle && !st->finished && !st->stopped;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  auto st = target.lock();
  return !st || !st->handle || st->finished || st->stopped;
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  Scheduler().WaitFor(StateOf(h), target.lock().get());
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& rt = Runtime::Current();
  rt.routines().ScheduleAt(StateOf(h), rt.time.time + seconds, false);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& rt = Runtime::Current();
  rt.routines().ScheduleAt(StateOf(h), rt.time.unscaledTime + seconds, true);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Scheduler().ScheduleNextFrame(StateOf(h));
}

// ---------------------------------------------------------------------------------------------

std::weak_ptr<RoutineState> RoutineScheduler::_Weak(RoutineState* st) {
  // The frame's promise always holds a strong reference while the routine can be queued.
  return st->handle ? st->handle.promise().state : std::weak_ptr<RoutineState>{};
}

void RoutineScheduler::Start(Component* owner, const std::shared_ptr<RoutineState>& st) {
  static uint64_t nextId = 1;
  st->owner = owner;
  st->id = nextId++;
  // The list must hold its strong reference before Resume, as a routine that ends at once is
  // removed from it by Kill.
  owner->_routines.push_back(st);
  Resume(st.get());
}

void RoutineScheduler::ScheduleAt(RoutineState* st, double due, bool realtime) {
  Entry e{due, _seq++, ++st->waitToken, _frame, _Weak(st)};
  (realtime ? _realTimers : _timers).push(std::move(e));
}

void RoutineScheduler::ScheduleNextFrame(RoutineState* st) {
  _nextFrame.push_back(Entry{0, _seq++, ++st->waitToken, _frame, _Weak(st)});
}

void RoutineScheduler::WaitFor(RoutineState* waiter, RoutineState* target) {
  Entry e{0, _seq++, ++waiter->waitToken, _frame, _Weak(waiter)};
  if (!target || !target->handle || target->finished || target->stopped)
    _ready.push_back(std::move(e));
  else
    target->waiters.push_back(e.state), target->waiterTokens.push_back(e.token);
}

void RoutineScheduler::Resume(RoutineState* st) {
  if (!st->handle || st->stopped || st->finished) return;
  // Kill may drop the references held by the frame and the owner, and st is still used after that.
  auto keep = st->handle.promise().state;
  RoutineState* prev = _current;
  _current = st;
  st->running = true;
  st->handle.resume();
  st->running = false;
  _current = prev;
  if (st->finished || st->stopped) Kill(st);
}

void RoutineScheduler::Kill(RoutineState* st) {
  if (!st) return;
  st->stopped = true;
  // A frame cannot be destroyed while it executes; Resume calls Kill again once the step returns.
  if (st->running || !st->handle) return;
  auto keep = st->handle.promise().state;
  ++st->waitToken;
  auto h = st->handle;
  // Emptied before destroy, so a Kill reached from a destructor in the frame returns early.
  st->handle = {};
  h.destroy();
  // Waiters are queued with the token of their own suspension; one that was killed meanwhile is
  // skipped when its entry comes up.
  for (size_t i = 0; i < st->waiters.size(); ++i)
    _ready.push_back(Entry{0, _seq++, st->waiterTokens[i], _frame, st->waiters[i]});
  st->waiters.clear();
  st->waiterTokens.clear();
  if (Component* owner = st->owner) {
    auto& list = owner->_routines;
    auto it = std::find_if(list.begin(), list.end(), [st](const auto& p) { return p.get() == st; });
    if (it != list.end()) list.erase(it);
  }
}

void RoutineScheduler::_ResumeEntry(const Entry& e) {
  auto st = e.state.lock();
  if (st && st->handle && st->waitToken == e.token) Resume(st.get());
}

void RoutineScheduler::ResumeDue(double gameTime, double realTime, uint64_t frame) {
  // Timer and next-frame entries queued while this call resumes routines get this number, so they
  // wait for a later call.
  _frame = frame;
  constexpr double kEps = 1e-7;

  std::vector<Entry> batch;
  batch.swap(_nextFrame);
  for (auto& e : batch) {
    if (e.frame >= frame)
      _nextFrame.push_back(e);
    else
      _ResumeEntry(e);
  }

  auto drainHeap = [&](Heap& heap, double now) {
    // Holding entries aside keeps the loop finite: a zero-second wait renewed in this pass is due
    // again at once.
    std::vector<Entry> deferred;
    while (!heap.empty() && heap.top().due <= now + kEps) {
      Entry e = heap.top();
      heap.pop();
      if (e.frame >= frame)
        deferred.push_back(std::move(e));  // scheduled this very frame: resumes from the next one
      else
        _ResumeEntry(e);
    }
    for (auto& e : deferred) heap.push(std::move(e));
  };
  drainHeap(_timers, gameTime);
  drainHeap(_realTimers, realTime);

  // Repeats because a parent resumed here may end and release its own waiters. A chain of nested
  // routines thus unwinds within one call.
  while (!_ready.empty()) {
    std::vector<Entry> ready;
    ready.swap(_ready);
    for (auto& e : ready) _ResumeEntry(e);
  }
}

}  // namespace engine
