/*
 * Records in a routine's promise what it waits for and since which frame; the scheduler polls that
 * record and resumes the routine. An awaited child runs at once, and its handle passes to the
 * scheduler only if it has to wait. A finished routine stays suspended until its holder destroys
 * it.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {

void beginWait(Routine::promise_type& p, Routine::WaitKind kind) {
  p.wait = kind;
  p.yieldFrame = Time::frameCount();
}

}  // namespace

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  p.finished = true;
  // The awaiting routine becomes ready; the scheduler resumes it in its pass.
  if (p.parent != nullptr && p.parent->wait == WaitKind::Child) p.parent->wait = WaitKind::None;
}

void Routine::promise_type::unhandled_exception() {
  // Rethrown only to sort it by type. As nothing leaves this function, the routine goes on to its
  // final suspend and an awaiting parent continues normally.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  promise_type& c = child.promise();
  c.parent = &parent.promise();
  // The shared id lets addChildRoutine find the tree's owner and stopRoutine end parent and child
  // together.
  c.routineId = parent.promise().routineId;
  beginWait(parent.promise(), WaitKind::Child);
  child.resume();
  if (c.finished) {
    child.destroy();
    child = {};
    parent.promise().wait = WaitKind::None;
    return false;  // go on at once
  }
  Engine::current().scheduler().addChildRoutine(child);
  child = {};
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  beginWait(h.promise(), Routine::WaitKind::ScaledSeconds);
  // At time 10.0, 0.5 seconds give 10.5.
  h.promise().until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  beginWait(h.promise(), Routine::WaitKind::RealSeconds);
  h.promise().until = Time::realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { beginWait(h.promise(), Routine::WaitKind::NextFrame); }

Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitUntilDone& w) {
  beginWait(*this, WaitKind::Async);
  // Takes shared ownership from the raw pointer; a null operation counts as done.
  operation = w.operation != nullptr ? w.operation->shared_from_this() : nullptr;
  return {};
}
