#pragma once

// The cells of the level selection: a lock on the levels past the highest unlocked
// one, the best stars of each won level, and a frame around the level played last
// (the saved "CurrentLevel"). A cell only switches pictures on; they start hidden in
// the scene data. The display is refreshed each time a cell is enabled.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Button;
class GameObject;

// The cell of level 1, which is never locked.
class LevelGridOne : public Behaviour {
 public:
  int selfLevel = 1;
  std::array<Ref<GameObject>, 3> starList{};
  Ref<GameObject> lightFrame;

 protected:
  void onEnable() override;
  // Shows the saved stars of an open level and the frame of the level played last.
  void showStarsAndFrame(bool locked);
};

// The cell of a level from 2 up.
class LevelGrid : public LevelGridOne {
 public:
  Ref<Button> levelBtn;
  Ref<GameObject> unlockImg;  // the lock picture

 protected:
  void onEnable() override;
};
