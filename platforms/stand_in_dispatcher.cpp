/*
 * Holds answers back until the frame's after-routines pass; the first later() call under a live
 * Engine adds the dispatcher to it as a subsystem.
 */
#include "platforms/stand_in_dispatcher.h"

#include <memory>

#include "engine/core/engine.h"

void StandInDispatcher::later(std::function<void()> action) {
  if (!action) return;
  if (!Engine::exists()) {
    // No Engine means no pass to wait for, so the action runs inside the caller's call.
    action();
    return;
  }
  Engine& engine = Engine::current();
  auto* dispatcher = engine.findSubsystem<StandInDispatcher>();
  if (dispatcher == nullptr) {
    dispatcher = static_cast<StandInDispatcher*>(engine.adoptSubsystem(std::make_unique<StandInDispatcher>()));
  }
  dispatcher->queue_.push_back(std::move(action));
}

void StandInDispatcher::afterRoutines() {
  if (queue_.empty()) return;
  // Answers queued by these actions wait for the next frame.
  running_.swap(queue_);
  // Actions may call later() while this loop runs: that grows queue_, not running_, so the
  // iteration stays valid.
  for (auto& action : running_) action();
  running_.clear();
}
