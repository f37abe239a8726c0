#pragma once

// Small panel behaviours of the menu and level screens.

#include "engine/core/component.h"

// An input cover: shown while a panel slides in, it takes the touches and goes away by
// itself 0.5 s (scaled) after it was shown.
class CoverPanel : public Behaviour {
 public:
  static constexpr float kCloseDelaySeconds = 0.5f;

  void Close();

 protected:
  void onEnable() override;
};

// A message box: its button calls Close, which hides the box.
class MsgShow : public Behaviour {
 public:
  void Close();
};
