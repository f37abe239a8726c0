#pragma once

// A part of the engine that joins the frame at fixed points (physics, tweens,
// drawing). Subsystems register with the Engine and are called in registration order.

class EngineSubsystem {
 public:
  virtual ~EngineSubsystem() = default;

  // One physics step of `stepSeconds`, after every behaviour's fixedUpdate().
  virtual void physicsStep(float /*stepSeconds*/) {}
  // After delayed calls and routines, before lateUpdate() (tweens advance here).
  virtual void afterRoutines() {}
  // Around the draw step: every subsystem's beforeDraw(), then every draw(), then
  // every afterDraw(). Nothing but drawing runs in between, so poses changed for
  // display only (interpolated bodies) can be put back before any code sees them.
  // Only when some subsystem draws (a renderer, or a test that looks at the drawn frame).
  virtual void beforeDraw() {}
  // After lateUpdate() and any scene load: draw the frame.
  virtual void draw() {}
  virtual void afterDraw() {}
  // True for subsystems that draw the frame; without one, a headless run skips the
  // display-only work of beforeDraw()/afterDraw().
  virtual bool draws() const { return false; }
  // Before the objects of a scene are destroyed by a scene load.
  virtual void sceneUnloading() {}
};
