#pragma once

// A scripted player for headless runs: holds the controls over time spans (pressing
// the on-screen buttons as a finger would, see ControlFingers), clicks buttons by
// object name, and drags UI elements with a finger of its own.
//
//   accelerate@0-6,ccw@2.5-3,click:StartBtn@1,drag:BikeScroll@4-4.5:-400
//
// Controls: accelerate, brake, cw, ccw. Times are seconds of run time.
// key:NAME@T taps a key (down at T, up one frame later), key:NAME@T0-T1 holds it
// (names as Input::keyFromName: escape, return, space, tab, left, shift, a, f11...).
// focus:lost@T and focus:gained@T are the player leaving the game's window and coming
// back, as the window's focus and minimise events are.
// drag:NAME@T0-T1:DX presses a pointer on the centre of the active object NAME at T0,
// moves it steadily by DX screen pixels (negative to the left) until T1, and lifts it
// there, one frame later at the earliest; a drag whose object is missing at T0 is
// skipped with a warning.

#include <optional>
#include <string>
#include <vector>

#include "app/control_fingers.h"
#include "engine/core/input.h"

class InputScript {
 public:
  using Control = ControlFingers::Control;

  struct Hold {
    Control control;
    double from;
    double to;
  };
  struct Click {
    std::string objectName;
    double at;
    bool done = false;
  };

  struct Drag {
    std::string objectName;
    double from;
    double to;
    float dx;  // screen pixels
    bool pressed = false;
    bool done = false;
    Vec2 start{};
  };
  struct KeyPress {
    KeyCode key;
    double from;
    double to;  // equal to `from` for a tap
    bool down = false;
    bool done = false;
  };
  struct FocusChange {
    bool focused;
    double at;
    bool done = false;
  };
  // Pointer id of scripted drags, past those of the mouse, the touches and the controls.
  static constexpr int kDragPointerId = 30;

  // nullopt and `error` on a bad spec.
  static std::optional<InputScript> parse(const std::string& spec, std::string& error);

  // Applies the script for run time `seconds`, before that frame runs: a control is
  // pressed or lifted only when a span starts or ends; clicks fire once, at the first
  // frame at or after their time; a drag presses, moves and lifts its pointer.
  void apply(double seconds);

  // The last time the script does anything: the latest end of a span or drag, or click;
  // 0 when empty.
  double endTime() const;

  const std::vector<Hold>& holds() const { return holds_; }
  const std::vector<Click>& clicks() const { return clicks_; }
  const std::vector<Drag>& drags() const { return drags_; }
  const std::vector<KeyPress>& keys() const { return keys_; }
  const std::vector<FocusChange>& focusChanges() const { return focusChanges_; }

 private:
  static std::optional<Drag> parseDrag(const std::string& what, const std::string& when);
  static std::optional<KeyPress> parseKey(const std::string& what, const std::string& when);
  void applyDrag(Drag& drag, double seconds);

  std::vector<Hold> holds_;
  std::vector<Click> clicks_;
  std::vector<Drag> drags_;
  std::vector<KeyPress> keys_;
  std::vector<FocusChange> focusChanges_;
  ControlFingers fingers_;
};
