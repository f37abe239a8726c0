#pragma once

// Components that request ads for their screen while they are enabled. `pos` is the
// ad location (QmAdLocation), set in the scene data.

#include "engine/core/component.h"

// Shows the banner of `pos` when enabled, hides the banner when disabled.
class bannerad : public Behaviour {
 public:
  int pos = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// Requests an interstitial for `pos` each time it is enabled.
class insterad : public Behaviour {
 public:
  int pos = 0;

 protected:
  void onEnable() override;
};
