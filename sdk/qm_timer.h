#pragma once

// Frame-clock timers of the services SDK: delayed and repeating callbacks that run on
// scaled time, from a per-frame routine of the surviving "TimerNode" object.
//
// Rules callers rely on:
//  - Tags are handed out in creation order; the first timer of the process gets 1001.
//  - A timer fires at most once per frame. A backlog larger than one interval is kept
//    and drained one firing per frame. An interval of 0 fires every frame.
//  - Time is the scaled frame time: at time scale 0 no timer advances.
//  - Callbacks run on the main thread inside the timer pass and may add or clear
//    timers; timers added by a callback are visited in the same pass.
//  - While the application is paused the timers stand still (isBackground false).

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

// A callback without arguments. Built from any callable, or bound to a member function
// of an object; the bound form has an identity (the same function on the same object),
// which QmTimer::CallerLate uses to refuse duplicates. A bound callback on an engine
// object that has been destroyed does nothing.
class TimerCallback {
 public:
  TimerCallback() = default;
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, TimerCallback>) TimerCallback(F f)
      : call_(std::make_shared<const std::function<void()>>(std::move(f))) {}  // NOLINT

  template <class T>
  static TimerCallback bind(T* object, void (T::*method)());

  void operator()() const {
    if (call_ && *call_) (*call_)();
  }
  explicit operator bool() const { return call_ && *call_; }
  // Copies of one callback, or the same bound function on the same object.
  bool sameAs(const TimerCallback& other) const;

 private:
  static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

  // Shared so that copies made while timers fire never allocate.
  std::shared_ptr<const std::function<void()>> call_;
  const void* object_ = nullptr;
  std::array<unsigned char, kMethodBytes> method_{};
};

// One pending timer.
struct TimerComponent {
  int tag = 0;
  float tm = 0.0f;    // seconds accumulated since the last firing
  float life = 0.0f;  // interval in seconds
  int count = 0;      // firings left; removed in the firing where it is 1; <= 0 repeats
  TimerCallback func;
};

class QmTimer : public Behaviour {
 public:
  // Keeps running while the application is paused when true. The object made by Init
  // keeps it false.
  bool isBackground = false;

  // A timer calling `func` every `interval` seconds, `times` times (<= 0: until
  // cleared). Creates "TimerNode" on first use. Returns the new tag.
  static int SetInterval(float interval, TimerCallback func, int times);
  // SetInterval(delay, func, 1).
  static int SetTimeout(float delay, TimerCallback func);
  // SetTimeout(delay, func) unless the same callback is already waiting from an
  // earlier CallerLate that has not fired yet.
  static void CallerLate(float delay, TimerCallback func);
  // Removes the first timer with `tag`; an unknown tag changes nothing.
  static void ClearTimer(int tag);
  static void ClearTimers();
  // The first timer with `tag`, or nullptr. Valid until the timer list next changes.
  static TimerComponent* GetTimer(int tag);
  // Creates the "TimerNode" object with a QmTimer component.
  static void Init();

  // Process start state: no timers, tag count 1000, no TimerNode bound. For tests that
  // need tags from 1001 again; a TimerNode still alive is left to its engine.
  static void Reset();

  static const std::vector<TimerComponent>& components() { return _components; }

 protected:
  void start() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  Routine frameLoop();
  static void tick(float deltaSeconds);

  RoutineHandle loop_;

  static inline std::vector<TimerComponent> _components;
  static inline int _tagCount = 1000;
  static inline std::vector<TimerCallback> lateChannel;
  static inline bool _inited = false;
  static inline Ref<QmTimer> node_;
};

template <class T>
TimerCallback TimerCallback::bind(T* object, void (T::*method)()) {
  static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
  TimerCallback cb;
  if constexpr (std::is_base_of_v<Object, T>) {
    Ref<T> ref(object);
    cb.call_ = std::make_shared<const std::function<void()>>([ref, method]() {
      if (T* live = ref.get()) (live->*method)();
    });
  } else {
    cb.call_ = std::make_shared<const std::function<void()>>([object, method]() { (object->*method)(); });
  }
  cb.object_ = object;
  std::memcpy(cb.method_.data(), &method, sizeof(method));
  return cb;
}
