#pragma once

// Game controllers through SDL's game-controller mapping, laid out as desktop riding
// games lay them out:
//
//   left stick or d-pad left     rotate counter-clockwise: lean back, nose up
//   left stick or d-pad right    rotate clockwise: lean forward, nose down
//   right trigger, A or B        accelerate
//   left trigger or X            brake
//   Start                        pause (the level's PauseButton), and resume on the
//                                pause screen (its ResumeButton)
//
// While a menu has the keys (EventSystem::keysGoToUi: a menu, or a level's pause or
// result screen), the d-pad moves the focus instead, A clicks the focused button and B
// goes back (NavigationInput); those presses hold no control.
//
// The controls press the level's on-screen buttons as a finger would (ControlFingers),
// as the keys do, with pointers of their own. Controllers may come and go while the
// game runs (SDL_CONTROLLERDEVICEADDED / REMOVED); with several, a control is held
// while any of them holds it, and a controller pulled out lets go of what it held.
// The stick and the triggers have a dead zone with hysteresis, so a resting stick
// never rotates and one held at the threshold does not flicker.

#include <SDL.h>

#include <array>

#include "app/control_fingers.h"

// What one controller's sticks and buttons say, and the controls they hold.
struct GamePadState {
  std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> axes{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  std::array<bool, ControlFingers::kControlCount> held{};
};

// Recomputes `pad.held` from its axes and buttons; an axis past the press threshold
// holds its control until it falls back under the release threshold.
void updateGamePadControls(GamePadState& pad);

class GameControllers {
 public:
  static constexpr int kMaxControllers = 8;
  // Axis fractions of full travel.
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.35f;
  static constexpr float kTriggerPress = 0.35f;
  static constexpr float kTriggerRelease = 0.2f;

  GameControllers() = default;
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Handles one polled SDL event; true when it was a controller's. Controls change at
  // once (their presses reach the engine's next frame). Events of a controller that
  // was never announced are taken as from a new one, so controllers already plugged in
  // work whatever order SDL reports them in.
  bool handleEvent(const SDL_Event& event);

  // Controllers opened and not removed.
  int connectedCount() const;
  bool held(ControlFingers::Control control) const { return fingers_.held(control); }

 private:
  struct Pad {
    bool used = false;
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // null for a pad known only by its events
    GamePadState state;
  };

  Pad* padFor(SDL_JoystickID id, bool create);
  void opened(int deviceIndex);
  void removed(SDL_JoystickID id);
  // Presses or lifts each control as all pads together hold it.
  void applyControls();
  static void pressStart();

  std::array<Pad, kMaxControllers> pads_{};
  ControlFingers fingers_{ControlFingers::kFirstPointerId + ControlFingers::kControlCount};
};
