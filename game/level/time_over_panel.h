#pragma once

// The time-over screen: slides in with its sound when the countdown ran out, freezes
// the game 0.6 s later, and sells 30 more seconds for a rewarded video.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Image;
class UIManager;

class TimeOverPanel : public Behaviour {
 public:
  static constexpr float kFreezeDelaySeconds = 0.6f;

  Ref<UIManager> uiManager;
  Ref<Image> bk;
  Ref<GameObject> watchVideoFailMsg;
  Ref<GameObject> watchVideoSuccessMsg;

  void Show();
  void StopTime();
  void WatchVideoToContinue();

  // From Show until its video resumed the ride.
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
};
