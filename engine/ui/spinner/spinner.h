#pragma once

// Turns its object about its own centre at a steady rate, for busy signs such as a
// loading screen's wheel: every frame the local rotation moves on by
// `degreesPerSecond` times the unscaled frame time (negative turns clockwise), so it
// keeps turning while the game's time is frozen or a scene is loading.
//
// Scene data: "Spinner" with "degreesPerSecond".

#include "engine/core/component.h"

class Spinner : public Behaviour {
 public:
  float degreesPerSecond = -180.0f;

  // Adds the type and its fields to the scene-data registry.
  static void registerType();

 protected:
  void update() override;
};
