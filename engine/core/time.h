#pragma once

// The engine clocks. Read anywhere; advanced only by Engine::frame.
//
// Scaled time stands still at time scale 0: no physics step runs, delayed calls and
// routines on scaled time wait, tweens on scaled time hold. Frame updates still run,
// with deltaTime() == 0.

#include <cstdint>

constexpr float kFixedStepSeconds = 0.02f;
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

class Time {
 public:
  // Scaled seconds of this frame; inside a physics step, the fixed step.
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Real seconds of this frame, capped at kMaxFrameSeconds.
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  // Scaled seconds since start; inside a physics step, the time of that step.
  static double time() { return inFixedStep_ ? fixedTime_ : time_; }
  static double fixedTime() { return fixedTime_; }
  // Real seconds since start (the sum of uncapped frame times).
  static double realtimeSinceStartup() { return realtime_; }
  static double unscaledTime() { return unscaledTime_; }
  static std::uint64_t frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }
  // Fraction of a fixed step that the accumulator holds after this frame's steps;
  // drawing interpolates rigid bodies by it.
  static float physicsInterpolation() { return interpolation_; }

 private:
  friend class Engine;

  static void reset();

  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline float fixedDeltaTime_ = kFixedStepSeconds;
  static inline float timeScale_ = 1.0f;
  static inline double time_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline double realtime_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline std::uint64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
  static inline float interpolation_ = 0.0f;
};
