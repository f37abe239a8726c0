#pragma once

// The level controller on the UI of every level scene.
//
// Every frame it polls the outcome flags of the game state: it opens the win
// animation, the lose animation or the time-over screen, hides the control panel and
// raises isOverPanelShow, which blocks further outcomes. Exactly one screen opens per
// ride: the finish, the head strike and the countdown refuse to raise their flag once
// another is in (a finish still beats a strike of its own physics step), and should
// two flags meet here anyway the finish wins. Its buttons restart the level, go on
// to the next one, or continue after a rewarded video (Continue after a crash; AddTime
// after the time-over screen's video).
//
// Two guards keep the ride's clock honest. A message box shown over a running ride
// (such as "reward received" after a continue) freezes the ride (time scale 0) until
// the box is closed. The player leaving the window during a running ride opens the
// pause screen, as its button would.

#include "engine/core/component.h"
#include "engine/core/object.h"

class BikeAndCharacter;
class GameObject;
class GameOverPanel;
class StopPanel;
class Text;
class WinAni;

class UIManager : public Behaviour {
 public:
  Ref<GameObject> loseAni;
  Ref<WinAni> winAni;
  Ref<GameObject> inputPanel;
  Ref<GameObject> timeOverPanel;
  Ref<Text> leveltxt;
  bool isTimeOverPanelShow = false;
  Ref<BikeAndCharacter> bikeAndCharacter;  // found by name before the first frame
  Ref<GameOverPanel> gameOverPanel;
  Ref<GameObject> watchVideoSuccessMsg;
  Ref<GameObject> watchVideoFailMsg;

  void Restart();
  void NextLevel();
  // Asks for a rewarded video; its success puts the rider back and restarts the
  // countdown.
  void Continue();
  // After the time-over screen's video: the ride goes on with 30 s.
  void AddTime();

 protected:
  // A level starts with no outcome flag set, however it was entered and whatever the
  // scene before it left (Home from a time-over screen leaves isOverTime).
  void awake() override;
  void start() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

 private:
  void resumeRide();
  StopPanel* pauseScreen() const;
  // The ride goes on: no outcome is raised or shown, the pause screen is not up and
  // time runs.
  bool rideRunning() const;
  void freezeUnderMessages();

  bool frozenForMessage_ = false;
};
