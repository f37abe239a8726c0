#pragma once

// The loading screen of the start-up scene. Its bar is a timer, not a measure of the
// load: it fills in `delayLoadPlayingScene` seconds, and only then does the load of
// "Main" start (asynchronously; the routine resumes once a frame until it is done).

#include "engine/core/component.h"
#include "engine/core/object.h"

class Slider;
class Text;

class LoadPanel : public Behaviour {
 public:
  float delayLoadPlayingScene = 3.0f;  // seconds; 0 or less loads at once with a full bar
  Ref<Text> progressText;
  Ref<Slider> loadSlider;
  float proValue = 0.0f;  // the bar's increment in the current frame

 protected:
  void start() override;
  void update() override;

 private:
  Routine loadMain();
};
