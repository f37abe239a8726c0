#pragma once
// Where a bike stood on safe ground lately, and where to put it back after a hazard.
//
// The bike's controller adds a place every tenth of a second and half a metre while
// both wheels are down on gentle ground; the trail keeps the last 128 (about a hundred
// metres of riding) in a fixed ring. After a fall into a hazard, startBefore picks the
// newest place that lies a run-up before where the bike went in and has gentle,
// unbroken ground ahead of it to start on: put back on the lip of the kicker it fell
// from, or at the foot of a step it had climbed at speed, a bike could not go on from a
// standstill.

#include <array>
#include <optional>

#include "engine/core/math.h"

class SafeGroundTrail {
 public:
  // A place the bike stood on: its object's world position and z rotation (degrees),
  // and the slope of the ground under its wheels (degrees).
  struct Pose {
    Vec2 position;
    float angle = 0.0f;
    float slope = 0.0f;
  };

  static constexpr int kCapacity = 128;
  static constexpr double kSpacingSeconds = 0.1;
  static constexpr float kSpacingMetres = 0.5f;
  // How far (metres along x) a place must lie before where the bike went in: about what
  // the bike needs from a standstill to reach its top speed on the flat.
  static constexpr float kRunUp = 25.0f;
  // A place to start from has this much ground ahead that the bike rode with both
  // wheels down, no gap in it longer than kMaxGap and none of it steeper than kStartSlope.
  static constexpr float kStartLength = 10.0f;
  static constexpr float kMaxGap = 3.0f;
  static constexpr float kStartSlope = 20.0f;
  // How much further back than the run-up a place to start from is looked for, before
  // the newest place a run-up back is taken as it is.
  static constexpr float kSearchBack = 40.0f;

  // Adds `pose`, seen at `time` (seconds), unless it is too soon after the newest or too
  // close to it (a bike standing still would fill the trail with one place).
  void add(const Pose& pose, double time);
  void clear();
  bool empty() const { return count_ == 0; }

  // The newest place; nullopt while the trail is empty.
  std::optional<Pose> newest() const;
  // Where to put the bike after it went into a hazard at x `entryX`; the oldest place
  // when none lies a run-up before it, nullopt while the trail is empty.
  std::optional<Pose> startBefore(float entryX) const;

 private:
  const Pose& at(int age) const;  // 1: the newest
  bool startsGently(int age) const;

  std::array<Pose, kCapacity> poses_{};
  int count_ = 0;
  int next_ = 0;
  double lastTime_ = 0.0;
};
