#pragma once

// Desktop keys for the four riding controls: Right/D accelerate, Left/A brake, Up/W
// rotate clockwise (lean forward), Down/S rotate counter-clockwise (lean back). A key
// presses the control's on-screen button as a finger would (ControlFingers): in a
// level the guide and hidden buttons apply to keys as they do to touches. The bike
// controller also reads D, A, W and S itself with these same meanings, so a letter and
// its arrow always agree. A control changes only when its keys go down or up, so keys,
// mouse and touches can be used together. While a menu has the keys
// (EventSystem::keysGoToUi: a pause or result screen is up), a key going down presses
// nothing; letting go still lifts what it held.

#include "app/control_fingers.h"

class KeyboardControls {
 public:
  // Reads this frame's key transitions; call after Engine::frame.
  void apply();

 private:
  ControlFingers fingers_;
};
