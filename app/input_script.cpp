#include "app/input_script.h"

#include <sstream>

#include "app/run_options.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

// Run times are non-negative seconds.
bool parseNumber(const std::string& text, double& out) { return parseNumberText(text, out) && out >= 0; }

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& spec, std::string& error) {
  InputScript script;
  std::stringstream items(spec);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (item.empty()) continue;
    const std::size_t at = item.rfind('@');
    if (at == std::string::npos) {
      error = "input item \"" + item + "\" has no @time";
      return std::nullopt;
    }
    const std::string what = item.substr(0, at);
    const std::string when = item.substr(at + 1);
    if (what.rfind("click:", 0) == 0) {
      Click c{what.substr(6), 0.0};
      if (c.objectName.empty() || !parseNumber(when, c.at)) {
        error = "input item \"" + item + "\" must be click:NAME@SECONDS";
        return std::nullopt;
      }
      script.clicks_.push_back(c);
      continue;
    }
    Hold h{};
    if (what == "accelerate")
      h.control = Control::Accelerate;
    else if (what == "brake")
      h.control = Control::Brake;
    else if (what == "cw")
      h.control = Control::Cw;
    else if (what == "ccw")
      h.control = Control::Ccw;
    else {
      error = "input item \"" + item + "\": unknown control \"" + what + "\" (accelerate, brake, cw, ccw, click:NAME)";
      return std::nullopt;
    }
    const std::size_t dash = when.find('-');
    if (dash == std::string::npos || !parseNumber(when.substr(0, dash), h.from) ||
        !parseNumber(when.substr(dash + 1), h.to) || h.to < h.from) {
      error = "input item \"" + item + "\" must be CONTROL@FROM-TO with FROM <= TO";
      return std::nullopt;
    }
    script.holds_.push_back(h);
  }
  return script;
}

void InputScript::apply(double seconds) {
  bool want[ControlFingers::kControlCount] = {false, false, false, false};
  for (const Hold& h : holds_) {
    if (seconds >= h.from && seconds < h.to) want[static_cast<int>(h.control)] = true;
  }
  for (int c = 0; c < ControlFingers::kControlCount; ++c) {
    fingers_.set(static_cast<ControlFingers::Control>(c), want[c]);
  }
  for (Click& c : clicks_) {
    if (c.done || seconds < c.at) continue;
    c.done = true;
    if (!clickButtonNamed(c.objectName))
      Log::warning("input script: no active button on \"" + c.objectName + "\" to click");
  }
}
