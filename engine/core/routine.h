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

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

class AsyncOperation;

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

// Waits until a condition holds, checked once per routine pass.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits until an asynchronous operation (scene load, web request) is done.
struct WaitUntilDone {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Something that completes over later frames: a scene load, a web request.
class AsyncOperation {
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
