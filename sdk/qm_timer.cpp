#include "sdk/qm_timer.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

bool TimerCallback::sameAs(const TimerCallback& other) const {
  if (call_ != nullptr && call_ == other.call_) return true;
  if (object_ == nullptr || other.object_ == nullptr) return false;
  return object_ == other.object_ && method_ == other.method_;
}

int QmTimer::SetInterval(float interval, TimerCallback func, int times) {
  TimerComponent timer;
  timer.tm = 0.0f;
  timer.life = interval;
  timer.count = times;
  timer.func = std::move(func);
  timer.tag = ++_tagCount;
  _components.push_back(std::move(timer));
  if (!_inited || !node_) Init();
  return _tagCount;
}

int QmTimer::SetTimeout(float delay, TimerCallback func) { return SetInterval(delay, std::move(func), 1); }

void QmTimer::CallerLate(float delay, TimerCallback func) {
  for (const TimerCallback& waiting : lateChannel) {
    if (waiting.sameAs(func)) return;
  }
  lateChannel.push_back(func);
  SetTimeout(delay, std::move(func));
}

void QmTimer::ClearTimer(int tag) {
  for (auto it = _components.begin(); it != _components.end(); ++it) {
    if (it->tag == tag) {
      _components.erase(it);
      return;
    }
  }
}

void QmTimer::ClearTimers() { _components.clear(); }

TimerComponent* QmTimer::GetTimer(int tag) {
  for (TimerComponent& timer : _components) {
    if (timer.tag == tag) return &timer;
  }
  return nullptr;
}

void QmTimer::Init() {
  // Without an engine there is nothing to attach to; the next timer made while an
  // engine runs creates the node, and pending timers then run.
  if (!Engine::exists()) return;
  GameObject* node = GameObject::create("TimerNode");
  node_ = node->addComponent<QmTimer>();
  _inited = true;
}

void QmTimer::Reset() {
  _components.clear();
  lateChannel.clear();
  _tagCount = 1000;
  _inited = false;
  node_ = nullptr;
}

void QmTimer::start() {
  GameObject::dontDestroyOnLoad(gameObject());
  loop_ = startCoroutine(frameLoop());
}

void QmTimer::onDestroy() {
  if (node_.get() == this) _inited = false;
}

void QmTimer::onApplicationPause(bool paused) {
  if (isBackground || !started()) return;
  stopCoroutine(loop_);
  loop_ = {};
  if (!paused) loop_ = startCoroutine(frameLoop());
}

Routine QmTimer::frameLoop() {
  for (;;) {
    // Only the bound node advances the shared list, so a stray second QmTimer cannot
    // make timers run twice as fast.
    if (node_.get() == this) tick(Time::deltaTime());
    co_await NextFrame{};
  }
}

void QmTimer::tick(float deltaSeconds) {
  if (_components.empty()) return;
  // The length is read again at every step: callbacks may add or clear timers.
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(_components.size()); ++i) {
    TimerComponent& timer = _components[static_cast<std::size_t>(i)];
    timer.tm += deltaSeconds;
    if (timer.tm < timer.life) continue;
    timer.tm -= timer.life;
    // A copy: the callback may grow or shrink the list under the reference.
    TimerCallback func = timer.func;
    if (timer.count == 1) {
      _components.erase(_components.begin() + i);
      --i;
      for (auto it = lateChannel.begin(); it != lateChannel.end(); ++it) {
        if (it->sameAs(func)) {
          lateChannel.erase(it);
          break;
        }
      }
    } else if (timer.count > 1) {
      --timer.count;
    }
    // A failing callback is logged and the walk goes on, so one bad timer does not stop
    // every other timer of the process.
    try {
      func();
    } catch (const std::exception& e) {
      Log::error(std::string("[QmCommon]:erro timer callback failed: ") + e.what());
    } catch (...) {
      Log::error("[QmCommon]:erro timer callback failed");
    }
  }
}
