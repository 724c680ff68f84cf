#pragma once
// Routines: timed sequences written as C++20 coroutines and owned by one component.
//
//   Routine Component::_Blink() {
//     for (int i = 0; i < 3; ++i) { Hide(); co_await WaitForSeconds(0.1f); Show(); co_await NextFrame(); }
//   }
//   StartRoutine(_Blink());
//
// Starting a routine runs it at once up to its first wait. Waits: WaitForSeconds (game time,
// scaled), WaitForSecondsRealtime (unscaled), NextFrame, another routine (a RoutineHandle, or
// a Routine value, which starts as a child owned by the same component). A routine ends when
// its owner stops it, when the owner's object is deactivated or destroyed, or when it returns.
// Stopping a routine from inside itself lets the current step finish; it is never resumed.
// A waiting routine sits in a timer queue and costs nothing per frame.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over (to the scheduler).
  Handle Release() {
    Handle h = _h;
    _h = {};
    return h;
  }
  bool valid() const { return bool(_h); }

  // co_await on a Routine value runs it as a child of the current routine's owner.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle _h;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.valid(); }
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// A weak handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const;
  bool operator==(const RoutineHandle& o) const { return !_state.owner_before(o._state) && !o._state.owner_before(_state); }
  const std::weak_ptr<RoutineState>& state() const { return _state; }

  struct Awaiter {
    std::weak_ptr<RoutineState> target;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{_state}; }

 private:
  std::weak_ptr<RoutineState> _state;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Internal bookkeeping of one started routine; shared by the owner (strong) and the queues (weak).
struct RoutineState {
  // (waiters and waiterTokens are parallel: who waits, and at which suspension)
  Routine::Handle handle;
  Component* owner = nullptr;
  uint64_t id = 0;
  bool running = false;   // inside resume()
  bool stopped = false;   // asked to stop; killed as soon as it is not running
  bool finished = false;  // reached its end
  uint64_t waitToken = 0; // bumps at every suspension, so a stale queue entry cannot resume it
  std::vector<std::weak_ptr<RoutineState>> waiters;
  std::vector<uint64_t> waiterTokens;
  ~RoutineState();
};

}  // namespace engine
