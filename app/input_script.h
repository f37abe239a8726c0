#pragma once

// A scripted player for headless runs: holds the control flags over time spans and
// clicks buttons by object name, exactly as the on-screen buttons would.
//
//   accelerate@0-6,ccw@2.5-3,click:StartBtn@1
//
// Controls: accelerate, brake, cw, ccw. Times are seconds of run time.

#include <optional>
#include <string>
#include <vector>

class InputScript {
 public:
  enum class Control { Accelerate, Brake, Cw, Ccw };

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

  // Applies the script for run time `seconds`, before that frame runs: control flags
  // change only when a span starts or ends; clicks fire once, at the first frame at or
  // after their time.
  void apply(double seconds);

  const std::vector<Hold>& holds() const { return holds_; }
  const std::vector<Click>& clicks() const { return clicks_; }

  // Clicks the button on the active object `name`; false when there is none.
  static bool clickButton(const std::string& name);

 private:
  std::vector<Hold> holds_;
  std::vector<Click> clicks_;
  bool held_[4] = {false, false, false, false};
};
