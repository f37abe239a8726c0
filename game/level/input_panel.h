#pragma once

// The control panel of a level: the countdown with its seconds and hundredths texts,
// the pause button, and the in-game banner and icon while the panel is shown.
//
// The first time the panel shows (awake) the ride starts afresh: the four control flags
// are cleared, so a brake that the last level's vanishing buttons left held does not
// brake this bike, and the continue-time flag of another level gives no 30 s here.
// Showing the panel (enable) restarts the countdown: 30 s after a time-over continue
// (isContinueTime), otherwise the panel's full time (40 s; 60 s for
// InputPanelSevenTeen). Hiding it (disable) stops the countdown and its ticking. Every
// frame while shown it counts down on scaled time, publishes the time left in
// GlobalValuesManager::remainTime, raises isOverTime when the time is out (unless the
// finish was crossed first) and ticks during the last ten seconds.

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameObject;
class Text;

class InputPanel : public Behaviour {
 public:
  static constexpr float kFullSeconds = 40.0f;
  static constexpr float kContinueSeconds = 30.0f;
  static constexpr float kTickingBelowSeconds = 10.0f;

  InputPanel() : InputPanel(kFullSeconds) {}

  Ref<GameObject> stopPanel;
  Ref<Text> secondTxt;
  Ref<Text> msecondTxt;
  float totalTime;        // seconds left
  float msecond = 99.0f;  // free-running hundredths, 99 down to 0 once a second

  void ShowAd();
  void HideAd();
  void StopBtnClick();

 protected:
  explicit InputPanel(float fullSeconds) : totalTime(fullSeconds), fullSeconds_(fullSeconds) {}

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  float fullSeconds_;
};

// The same panel with a minute on the clock, for a long level.
class InputPanelSevenTeen : public InputPanel {
 public:
  static constexpr float kFullSeconds = 60.0f;

  InputPanelSevenTeen() : InputPanel(kFullSeconds) {}
};
