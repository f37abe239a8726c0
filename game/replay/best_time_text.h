#pragma once

// A text that shows a level's best time ("best 28.47"; empty while it has none). For
// `level` 0 it shows the level being played and, once the ride just won beat an
// earlier best, "new best!" before it: the win screen's line.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Text;

class BestTimeText : public Behaviour {
 public:
  Ref<::Text> text;
  int level = 0;

  // What the text shows now.
  std::string currentText() const;

 protected:
  void update() override;

 private:
  std::string shown_;
};

// The settings switch of the ghosts: Toggle turns them off or on (saved in the store)
// and `offMark` shows while they are off.
class GhostSwitch : public Behaviour {
 public:
  Ref<GameObject> offMark;
  void Toggle();

 protected:
  void start() override;
};
