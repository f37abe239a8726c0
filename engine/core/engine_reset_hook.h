#pragma once

// Process-wide state that belongs to the running Engine rather than to the process:
// the lists of enabled canvases, cameras and event systems, the UI selection, the
// registered world drawables, the type and method registries and the asset cache. A file that keeps such state defines
// one hook for it at namespace scope:
//
//   const EngineResetHook resetCanvases{[] { enabledCanvases().clear(); }};
//
// Every hook runs when an Engine is made and again at the end of its destruction,
// after every object, routine and subsystem of it is gone, so whatever one Engine
// left behind (an entry of an object it never tore down, a selection of an object it
// did not own) is never seen by the next one, and tests cannot depend on their order.
//
// A reset runs with no object of the Engine alive; it must only forget (clear lists,
// null handles, restart counters), never call into objects. Hooks run in no
// particular order. Defining one allocates nothing.

class EngineResetHook {
 public:
  explicit EngineResetHook(void (*reset)()) noexcept;
  EngineResetHook(const EngineResetHook&) = delete;
  EngineResetHook& operator=(const EngineResetHook&) = delete;

  // Runs every hook (the Engine calls this).
  static void resetAll();

 private:
  void (*reset_)();
  const EngineResetHook* next_;
};
