/*
 * Puts the clocks, time scale and frame count back to their starting values.
 */
#include "engine/core/time.h"

void Time::reset() {
  deltaTime_ = 0.0f;
  unscaledDeltaTime_ = 0.0f;
  fixedDeltaTime_ = kFixedStepSeconds;
  timeScale_ = 1.0f;
  time_ = 0.0;
  fixedTime_ = 0.0;
  realtime_ = 0.0;
  unscaledTime_ = 0.0;
  frameCount_ = 0;
  inFixedStep_ = false;
  interpolation_ = 0.0f;
}
