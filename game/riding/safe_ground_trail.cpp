/*
 * Keeps recent places in a ring and searches it from newest to oldest for one to restart from.
 * startBefore limits the search by distance, and startsGently then walks from a candidate towards
 * newer places to check the ground ahead.
 */
#include "game/riding/safe_ground_trail.h"

#include <algorithm>
#include <cmath>

void SafeGroundTrail::add(const Pose& pose, double time) {
  if (count_ > 0 && (time - lastTime_ < kSpacingSeconds || (pose.position - at(1).position).magnitude() < kSpacingMetres))
    return;
  lastTime_ = time;
  poses_[static_cast<std::size_t>(next_)] = pose;
  next_ = (next_ + 1) % kCapacity;
  count_ = std::min(count_ + 1, kCapacity);
}

void SafeGroundTrail::clear() {
  count_ = 0;
  next_ = 0;
}

const SafeGroundTrail::Pose& SafeGroundTrail::at(int age) const {
  // With next_ at 0 the newest is slot (0 - 1 + 128) % 128 = 127; the added capacity keeps the
  // index from going negative.
  return poses_[static_cast<std::size_t>((next_ - age + kCapacity) % kCapacity)];
}

std::optional<SafeGroundTrail::Pose> SafeGroundTrail::newest() const {
  if (count_ == 0) return std::nullopt;
  return at(1);
}

bool SafeGroundTrail::startsGently(int age) const {
  const float from = at(age).position.x;
  float reach = from;
  for (int newer = age; newer >= 1 && reach < from + kStartLength; --newer) {
    const Pose& pose = at(newer);
    if (pose.position.x - reach > kMaxGap || std::fabs(pose.slope) > kStartSlope) return false;
    reach = std::max(reach, pose.position.x);
  }
  return reach >= from + kStartLength;
}

std::optional<SafeGroundTrail::Pose> SafeGroundTrail::startBefore(float entryX) const {
  if (count_ == 0) return std::nullopt;
  // Newest first; the newest place a run-up back stands in when none starts gently.
  int runUp = 0;
  for (int age = 1; age <= count_; ++age) {
    const float x = at(age).position.x;
    // For entryX 100, places beyond 75 are skipped and the search stops below 35.
    if (x > entryX - kRunUp) continue;
    if (x < entryX - kRunUp - kSearchBack) break;
    if (startsGently(age)) return at(age);
    if (runUp == 0) runUp = age;
  }
  return at(runUp != 0 ? runUp : count_);
}
