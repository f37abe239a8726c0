#pragma once

// Drives the four riding controls the way a player's fingers do.
//
// In a level, holding a control presses its on-screen button (AccelerateButton,
// BrakeButton, RotateCWButton, RotateCCWButton) with a pointer of its own at the
// button's centre, and letting go lifts that pointer; the press goes through the event
// system, so the guide overlay, hidden buttons and everything the buttons do apply as
// they do to a finger. In a scene without those buttons (a test track) the control
// flag of the game state is set and cleared directly instead.

#include <array>
#include <optional>
#include <string>

#include "engine/core/input.h"
#include "engine/core/math.h"

class ControlFingers {
 public:
  enum class Control { Accelerate = 0, Brake = 1, Cw = 2, Ccw = 3 };
  static constexpr int kControlCount = 4;
  // Pointer ids past the mouse (0) and the touches (1 to 10).
  static constexpr int kFirstPointerId = Input::kFirstProgramPointerId;

  // Each driver of the controls (keys, game controllers) presses with pointers of its
  // own: kControlCount ids from `firstPointerId`.
  explicit ControlFingers(int firstPointerId = kFirstPointerId) : firstPointerId_(firstPointerId) {}

  // Presses or lifts the control; does nothing when it already is in that state.
  void set(Control control, bool held);
  bool held(Control control) const { return fingers_[static_cast<int>(control)].held; }

  // The on-screen button's object name for a control.
  static const char* buttonName(Control control);

 private:
  enum class Via { None, Pointer, Flag };
  struct Finger {
    bool held = false;
    Via via = Via::None;
    Vec2 position{};
  };
  std::array<Finger, kControlCount> fingers_{};
  int firstPointerId_ = kFirstPointerId;
};

// The screen centre (pixels, origin bottom-left) of an active UI object named `name`,
// preferring one that is on screen; nullopt when there is none.
std::optional<Vec2> screenCentreOfNamed(const std::string& name);

// Clicks the active, interactable button on an object named `name`, preferring one
// that is on screen; false when there is none.
bool clickButtonNamed(const std::string& name);
