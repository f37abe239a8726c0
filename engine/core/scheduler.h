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

  // Takes a routine that already ran to its first wait.
  RoutineHandle addRoutine(Behaviour* owner, Routine::Handle handle);
  // A child routine awaited by `parent`, also already at its first wait.
  void addChildRoutine(Routine::Handle child);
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
  };

  void runInvokes(double now);
  void runRoutines();
  static bool ready(const Routine::promise_type& p);

  std::vector<InvokeEntry> invokes_;
  std::vector<RoutineEntry> routines_;
  std::uint64_t invokeOrder_ = 0;
  std::uint64_t lastRoutineId_ = 0;
  bool runningInvokes_ = false;
};
