#pragma once

// Particles are simulated only while frames are drawn: this stands in for a renderer in
// tests that watch particles without drawing them.

#include "engine/core/engine.h"
#include "engine/core/engine_subsystem.h"

class DrawnFrames : public EngineSubsystem {
 public:
  explicit DrawnFrames(Engine& engine) : engine_(engine) { engine_.addSubsystem(this); }
  ~DrawnFrames() override { engine_.removeSubsystem(this); }
  DrawnFrames(const DrawnFrames&) = delete;
  DrawnFrames& operator=(const DrawnFrames&) = delete;
  bool draws() const override { return true; }

 private:
  Engine& engine_;
};
