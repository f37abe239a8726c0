#pragma once

// Delivers the stand-ins' answers the way a real platform does: not inside the call
// that caused them, but on the main thread in the frame's after-routines pass. Without
// a live Engine an answer is delivered at once.

#include <functional>
#include <vector>

#include "engine/core/engine_subsystem.h"

class StandInDispatcher : public EngineSubsystem {
 public:
  static void later(std::function<void()> action);

  void afterRoutines() override;
  std::size_t pending() const { return queue_.size(); }

 private:
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};
