#pragma once

// Desktop keys for the four control flags, as the on-screen buttons set them:
// Right/D accelerate, Left/A brake, Up/W rotate counter-clockwise, Down/S rotate
// clockwise. A flag changes only when its keys go down or up, so the keys and the
// on-screen buttons can be used together.

class KeyboardControls {
 public:
  // Reads this frame's key transitions; call after Engine::frame.
  void apply();
};
