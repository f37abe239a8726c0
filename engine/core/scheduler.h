#pragma once

// Delayed calls and routines of behaviours; the engine runs both in one pass per frame
// (delayed calls first, in the order they fall due, then routines in start order).
// Storage is reserved up front, so steady-state frames do not allocate.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

class Behaviour;

class Scheduler {
 public:
  using Method = void (Behaviour::*)();

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void addInvoke(Behaviour* owner, Method method, double dueTime, float repeatSeconds);
  void cancelInvoke(const Behaviour* owner, Method method);  // method null: all of owner's
  bool isInvoking(const Behaviour* owner, Method method) const;

  // Takes a new routine and runs it at once up to its first wait.
  RoutineHandle startRoutine(Behaviour* owner, Routine::Handle handle);
  // A child routine awaited by `parent`, also already at its first wait.
  void addChildRoutine(Routine::Handle child);
  // A routine stopped while some routine runs (itself, say) is only marked: it is never
  // resumed again and is deleted once no routine runs, since a running coroutine frame
  // must not be destroyed under it.
  void stopRoutine(const Behaviour* owner, RoutineHandle handle);
  void stopRoutines(const Behaviour* owner);

  // Runs the delayed calls that are due at scaled time `now`, then resumes due routines.
  void runDue(double now);

  std::size_t pendingInvokes() const;
  std::size_t runningRoutines() const;

  // Ends everything, without running it.
  void clear();

  // A fresh id for a routine tree.
  std::uint64_t nextRoutineId() { return ++lastRoutineId_; }

 private:
  struct InvokeEntry {
    Ref<Behaviour> owner;
    Method method = nullptr;
    double due = 0.0;
    float repeat = -1.0f;  // < 0: once
    std::uint64_t order = 0;
    bool live = true;
  };
  struct RoutineEntry {
    Ref<Behaviour> owner;
    Routine::Handle handle;
    bool stopped = false;
  };
  // Held around every resume of a routine; the last one to end deletes stopped ones.
  class Resuming {
   public:
    explicit Resuming(Scheduler& s) : scheduler_(s) { ++scheduler_.resuming_; }
    ~Resuming() {
      if (--scheduler_.resuming_ == 0) scheduler_.dropStopped();
    }
    Resuming(const Resuming&) = delete;
    Resuming& operator=(const Resuming&) = delete;

   private:
    Scheduler& scheduler_;
  };

  void stop(RoutineEntry& entry);
  void dropStopped();
  void runInvokes(double now);
  void runRoutines();
  static bool ready(const Routine::promise_type& p);

  std::vector<InvokeEntry> invokes_;
  std::vector<RoutineEntry> routines_;
  std::uint64_t invokeOrder_ = 0;
  std::uint64_t lastRoutineId_ = 0;
  int resuming_ = 0;
  bool haveStopped_ = false;
};
