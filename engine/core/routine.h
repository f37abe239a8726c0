#pragma once

// Stepwise routines as C++20 coroutines.
//
//   Routine Countdown::blink() {
//     for (int i = 0; i < 3; ++i) {
//       show(i);
//       co_await WaitForSeconds{0.5f};   // scaled seconds
//     }
//     co_await NextFrame{};
//     co_await WaitUntilDone{loadOperation};
//     co_await fadeOut();                 // another routine, run to its end
//   }
//
// A routine is started by Behaviour::startCoroutine and runs at once up to its first
// wait. Waits are checked in the frame's routine pass; a wait never ends in the frame
// (and pass) in which it began. Exceptions leaving a routine are logged and end it.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/coroutine_support.h"
#include "engine/core/time.h"

class AsyncOperation;
struct WaitUntilDone;
template <class Condition>
struct WaitUntil;

// The waits that the promise takes over in await_transform.
template <class T>
struct IsOwnWait : std::false_type {};
template <>
struct IsOwnWait<WaitUntilDone> : std::true_type {};
template <class Condition>
struct IsOwnWait<WaitUntil<Condition>> : std::true_type {};

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Async, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::uint64_t yieldFrame = 0;
    std::shared_ptr<AsyncOperation> operation;
    std::function<bool()> predicate;
    promise_type* parent = nullptr;  // the routine awaiting this one, if any
    std::uint64_t routineId = 0;     // shared by a routine and the children it awaits
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Waits on a condition or an operation hand it to the promise here and leave a
    // trivial awaiter. The wait types themselves are trivially destructible: GCC 12
    // destroys a non-trivial temporary of a co_await expression twice.
    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    template <class Condition>
    Suspend await_transform(const WaitUntil<Condition>& w);
    Suspend await_transform(const WaitUntilDone& w);
    template <class Awaitable>
    requires(!IsOwnWait<std::remove_cvref_t<Awaitable>>::value) Awaitable && await_transform(Awaitable&& awaitable)
    noexcept { return static_cast<Awaitable&&>(awaitable); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it to its end before the awaiting routine goes on.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return {release()}; }

 private:
  Handle handle_;
};

// Waits a number of scaled seconds (never ends at time scale 0).
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits a number of real seconds, ignoring the time scale.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the routine pass of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until a condition holds, checked once per routine pass. The condition must be
// trivially destructible: a lambda capturing `this` or plain values, not owners.
template <class Condition>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<Condition>, "capture plain values or this, not owners");
  Condition condition;
};
template <class Condition>
WaitUntil(Condition) -> WaitUntil<Condition>;

// Waits until an asynchronous operation (scene load, web request) is done. The
// routine keeps the operation alive while it waits.
struct WaitUntilDone {
  WaitUntilDone(const std::shared_ptr<AsyncOperation>& op) : operation(op.get()) {}  // NOLINT
  template <class Op>
  WaitUntilDone(const std::shared_ptr<Op>& op) : operation(op.get()) {}  // NOLINT
  AsyncOperation* operation;
};

template <class Condition>
Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitUntil<Condition>& w) {
  wait = WaitKind::Until;
  yieldFrame = Time::frameCount();
  predicate = w.condition;
  return {};
}

// Something that completes over later frames: a scene load, a web request. Always
// held by std::shared_ptr.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  // 0 to 1; 1 once done.
  float progress() const { return progress_; }

 protected:
  void setProgress(float p) { progress_ = p; }
  void markDone() {
    progress_ = 1.0f;
    done_ = true;
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
};
