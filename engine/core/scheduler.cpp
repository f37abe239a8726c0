/*
 * Keeps delayed calls and routines in two vectors and runs the due ones in each runDue. Code run
 * from a pass may add, cancel or stop entries, so entries are marked first and erased when the
 * pass is over. While resuming_ is above zero, stopped routines keep their coroutine frames; the
 * last Resuming to end destroys them. What a routine waits for is written by its awaiters and
 * tested in ready.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace {
// Starting capacities, not limits: the vectors grow beyond them.
constexpr std::size_t kReservedInvokes = 256;
constexpr std::size_t kReservedRoutines = 256;
}  // namespace

Scheduler::Scheduler() {
  invokes_.reserve(kReservedInvokes);
  routines_.reserve(kReservedRoutines);
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::addInvoke(Behaviour* owner, Method method, double dueTime, float repeatSeconds) {
  invokes_.push_back({owner, method, dueTime, repeatSeconds, ++invokeOrder_, true});
}

// Only marks entries, since a method called by runInvokes may cancel while that loop still uses
// its indices.
void Scheduler::cancelInvoke(const Behaviour* owner, Method method) {
  for (InvokeEntry& e : invokes_) {
    if (e.live && e.owner.get() == owner && (method == nullptr || e.method == method)) e.live = false;
  }
}

bool Scheduler::isInvoking(const Behaviour* owner, Method method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
    return e.live && e.owner.get() == owner && (method == nullptr || e.method == method);
  });
}

RoutineHandle Scheduler::startRoutine(Behaviour* owner, Routine::Handle handle) {
  handle.promise().routineId = nextRoutineId();
  handle.promise().yieldFrame = Time::frameCount();
  const RoutineHandle id{handle.promise().routineId};
  // Registered before the first run, so children awaited right away find their tree.
  const std::size_t index = routines_.size();
  routines_.push_back({owner, handle});
  const Resuming resuming(*this);
  handle.resume();
  // The entry is looked up again after the resume, because the first run may add routines and move
  // the storage; its index still holds, as new ones land at the end. stop only marks here, since
  // `resuming` is still in scope.
  if (RoutineEntry& e = routines_[index]; !e.stopped && e.handle.promise().finished) stop(e);
  return id;
}

void Scheduler::addChildRoutine(Routine::Handle child) {
  // A child has the owner of the routine tree it belongs to, and ends with it.
  for (const RoutineEntry& e : routines_) {
    if (e.handle && e.handle.promise().routineId == child.promise().routineId) {
      routines_.push_back({e.owner, child, e.stopped});
      haveStopped_ = haveStopped_ || e.stopped;
      return;
    }
  }
  child.destroy();  // its tree is already gone
}

void Scheduler::stop(RoutineEntry& entry) {
  if (resuming_ > 0) {
    entry.stopped = true;
    haveStopped_ = true;
    return;
  }
  // The entry stays behind with an empty handle, as callers may be looping over routines_;
  // runRoutines erases it later.
  entry.handle.destroy();
  entry.handle = {};
  entry.stopped = false;
}

void Scheduler::dropStopped() {
  if (!haveStopped_) return;
  haveStopped_ = false;
  for (RoutineEntry& e : routines_) {
    if (e.handle && e.stopped) stop(e);
  }
}

void Scheduler::stopRoutine(const Behaviour* owner, RoutineHandle handle) {
  for (RoutineEntry& e : routines_) {
    // Children carry the same routineId, so the whole tree stops. Ids start at 1, so an empty
    // handle matches nothing.
    if (e.handle && !e.stopped && e.owner.get() == owner && e.handle.promise().routineId == handle.id) stop(e);
  }
}

void Scheduler::stopRoutines(const Behaviour* owner) {
  for (RoutineEntry& e : routines_) {
    if (e.handle && !e.stopped && e.owner.get() == owner) stop(e);
  }
}

std::size_t Scheduler::pendingInvokes() const {
  return static_cast<std::size_t>(
      std::count_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.live; }));
}

std::size_t Scheduler::runningRoutines() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.handle && !e.stopped; }));
}

// Destroys frames whatever resuming_ says, so it must not be called from a running routine or
// delayed call.
void Scheduler::clear() {
  invokes_.clear();
  for (RoutineEntry& e : routines_) {
    if (e.handle) e.handle.destroy();
  }
  routines_.clear();
}

void Scheduler::runDue(double now) {
  runInvokes(now);
  runRoutines();
}

void Scheduler::runInvokes(double now) {
  // Calls due now run in due order; a call scheduled during the pass waits for the
  // next one, and a repeating call runs at most once per pass.
  const std::size_t count = invokes_.size();
  // Shuts out repeats already run in this pass: with a limit of 5, a rescheduled call gets order 6
  // and is skipped.
  const std::uint64_t passOrderLimit = invokeOrder_;
  for (;;) {
    std::size_t best = count;
    // Searches afresh for each call, so one cancelled by an earlier method is passed over. Equal
    // due times go by lower order.
    for (std::size_t i = 0; i < count; ++i) {
      const InvokeEntry& e = invokes_[i];
      if (!e.live || e.due > now || e.order > passOrderLimit) continue;
      if (best == count || e.due < invokes_[best].due ||
          (e.due == invokes_[best].due && e.order < invokes_[best].order)) {
        best = i;
      }
    }
    if (best == count) break;
    InvokeEntry& e = invokes_[best];
    // Copied, and the entry updated, before the call: the method may add calls and move the
    // storage, or cancel its own repeat.
    Behaviour* owner = e.owner.get();
    Method method = e.method;
    if (e.repeat >= 0.0f) {
      // Counts from the due time, not from `now`, to keep the rhythm: due 1.0 with repeat 0.5, run
      // at 1.2, is next due at 1.5. The minimum keeps a repeat of 0 moving forward.
      e.due += std::max(e.repeat, 1e-4f);
      e.order = ++invokeOrder_;  // excluded from the rest of this pass
    } else {
      e.live = false;
    }
    if (owner == nullptr || owner->destroyPending()) {
      invokes_[best].live = false;
      continue;
    }
    (owner->*method)();
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.live || !e.owner; });
}

bool Scheduler::ready(const Routine::promise_type& p) {
  // A wait begun in frame 7 is first tested in frame 8. None is exempt, so a parent whose child
  // has just ended may go on in the same frame.
  if (p.wait != Routine::WaitKind::None && Time::frameCount() <= p.yieldFrame) return false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame: return true;
    case Routine::WaitKind::ScaledSeconds: return Time::time() >= p.until;
    case Routine::WaitKind::RealSeconds: return Time::realtimeSinceStartup() >= p.until;
    case Routine::WaitKind::Until: return !p.predicate || p.predicate();
    case Routine::WaitKind::Async: return !p.operation || p.operation->isDone();
    // The child's final suspend sets this wait to None, which makes the parent ready.
    case Routine::WaitKind::Child: return false;
  }
  return false;
}

void Scheduler::runRoutines() {
  {
    const Resuming resuming(*this);
    // Index loop: resumed routines may start others, which land at the end.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
      Routine::Handle h = routines_[i].handle;
      if (!h || routines_[i].stopped) continue;
      Behaviour* owner = routines_[i].owner.get();
      // An owner that is not active and enabled ends its routines; they are not paused.
      if (owner == nullptr || owner->destroyPending() || !owner->isActiveAndEnabled() || h.promise().finished) {
        stop(routines_[i]);
        continue;
      }
      Routine::promise_type& p = h.promise();
      if (!ready(p)) continue;
      // Cleared before the resume, because the routine's next co_await writes its new wait into
      // the same fields.
      p.wait = Routine::WaitKind::None;
      p.predicate = nullptr;
      p.operation.reset();
      h.resume();
      if (!routines_[i].stopped && routines_[i].handle.promise().finished) stop(routines_[i]);
    }
  }
  // Must follow the block above: the end of `resuming` destroys stopped frames and empties the
  // handles tested here.
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}
