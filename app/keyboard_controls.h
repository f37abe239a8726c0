#pragma once

// Desktop keys for the four control flags, as the on-screen buttons set them:
// Right/D accelerate, Left/A brake, Up/W rotate clockwise (lean forward), Down/S rotate
// counter-clockwise (lean back). The bike controller reads D, A, W and S itself with
// these same meanings, so a letter and its arrow always agree; the flags carry the keys
// to everything else that watches the control flags. A flag changes only when its keys
// go down or up, so the keys and the on-screen buttons can be used together.

class KeyboardControls {
 public:
  // Reads this frame's key transitions; call after Engine::frame.
  void apply();
};
