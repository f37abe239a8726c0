#pragma once

// A scripted player for headless runs: holds the controls over time spans (pressing
// the on-screen buttons as a finger would, see ControlFingers) and clicks buttons by
// object name.
//
//   accelerate@0-6,ccw@2.5-3,click:StartBtn@1
//
// Controls: accelerate, brake, cw, ccw. Times are seconds of run time.

#include <optional>
#include <string>
#include <vector>

#include "app/control_fingers.h"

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

  // nullopt and `error` on a bad spec.
  static std::optional<InputScript> parse(const std::string& spec, std::string& error);

  // Applies the script for run time `seconds`, before that frame runs: a control is
  // pressed or lifted only when a span starts or ends; clicks fire once, at the first
  // frame at or after their time.
  void apply(double seconds);

  const std::vector<Hold>& holds() const { return holds_; }
  const std::vector<Click>& clicks() const { return clicks_; }

 private:
  std::vector<Hold> holds_;
  std::vector<Click> clicks_;
  ControlFingers fingers_;
};
