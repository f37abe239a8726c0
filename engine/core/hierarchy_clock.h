#pragma once

// Ticks after every change to what a walk over the object tree finds: an object made
// active or inactive, live or not, a behaviour enabled or disabled, a component added
// or removed, a transform re-parented, re-ordered or gone, and any change of a
// transform that lays out a rectangle (the UI's; plain transforms move every frame and
// do not tick it). What is derived from such a walk stays true while the clock reads
// the same (the event system's list of pointer targets).

#include <cstdint>

class HierarchyClock {
 public:
  static std::uint64_t now() { return ticks_; }
  static void tick() { ++ticks_; }

 private:
  static inline std::uint64_t ticks_ = 0;
};
