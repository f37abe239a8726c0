/*
 * Parses a comma-separated input script and plays it back against the run time. parse() sorts the
 * items into lists by kind and gives up on the whole script at the first bad one. apply() is meant
 * to be called once per frame with rising times; it queues or performs what has come due, and
 * marks on the entries keep one-time actions from repeating. Holds are instead worked out afresh
 * on each call and passed to the fingers, which act on changes only.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/run_options.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace {

// Run times are non-negative seconds.
bool parseNumber(const std::string& text, double& out) { return parseNumberText(text, out) && out >= 0; }

// FROM-TO with 0 <= FROM <= TO.
bool parseSpan(const std::string& text, double& from, double& to) {
  // "2.5-4" gives 2.5 and 4, "4-4" passes as an empty span and "4-2.5" is refused. The outputs may
  // already be written when this fails, so callers drop the entry.
  const std::size_t dash = text.find('-');
  return dash != std::string::npos && parseNumber(text.substr(0, dash), from) &&
         parseNumber(text.substr(dash + 1), to) && from <= to;
}

// Screen pixels either way, within what a screen could hold.
constexpr double kMaxDragPixels = 100000.0;

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& spec, std::string& error) {
  InputScript script;
  std::stringstream items(spec);
  std::string item;
  while (std::getline(items, item, ',')) {
    // Stray commas are harmless, and an empty spec gives a valid script that does nothing.
    if (item.empty()) continue;
    // Splits at the last @, so an object name may contain one. It cannot contain a comma, because
    // the items are split at commas first.
    const std::size_t at = item.rfind('@');
    if (at == std::string::npos) {
      error = "input item \"" + item + "\" has no @time";
      return std::nullopt;
    }
    const std::string what = item.substr(0, at);
    const std::string when = item.substr(at + 1);
    // A run lasts until its script ends, so the script keeps to the run's bound.
    const auto tooLate = [&](double seconds) {
      // The bound itself is allowed. For spans the callers check only the end, which is enough
      // because the start is not later.
      if (seconds <= kMaxRunSeconds) return false;
      error = "input item \"" + item + "\": times run from 0 to " + std::to_string(static_cast<int>(kMaxRunSeconds)) +
              " seconds, as --seconds does";
      return true;
    };
    if (what.rfind("click:", 0) == 0) {
      Click c{what.substr(6), 0.0};
      if (c.objectName.empty() || !parseNumber(when, c.at)) {
        error = "input item \"" + item + "\" must be click:NAME@SECONDS";
        return std::nullopt;
      }
      if (tooLate(c.at)) return std::nullopt;
      script.clicks_.push_back(c);
      continue;
    }
    if (what.rfind("drag:", 0) == 0) {
      std::optional<Drag> drag = parseDrag(what, when);
      if (!drag) {
        error = "input item \"" + item + "\" must be drag:NAME@FROM-TO:DX with FROM <= TO";
        return std::nullopt;
      }
      if (tooLate(drag->to)) return std::nullopt;
      script.drags_.push_back(*drag);
      continue;
    }
    if (what.rfind("key:", 0) == 0) {
      std::optional<KeyPress> key = parseKey(what, when);
      if (!key) {
        error = "input item \"" + item + "\" must be key:NAME@SECONDS or key:NAME@FROM-TO with FROM <= TO";
        return std::nullopt;
      }
      if (tooLate(key->to)) return std::nullopt;
      script.keys_.push_back(*key);
      continue;
    }
    if (what == "focus:lost" || what == "focus:gained") {
      FocusChange f{what == "focus:gained", 0.0};
      if (!parseNumber(when, f.at)) {
        error = std::string("input item \"").append(item).append("\" must be ").append(what).append("@SECONDS");
        return std::nullopt;
      }
      if (tooLate(f.at)) return std::nullopt;
      script.focusChanges_.push_back(f);
      continue;
    }
    // An item that matched none of the forms above must be one of the four controls with a span.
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
      error = std::string("input item \"")
                  .append(item)
                  .append("\": unknown control \"")
                  .append(what)
                  .append("\" (accelerate, brake, cw, ccw, click:NAME, drag:NAME, key:NAME, focus:lost, focus:gained)");
      return std::nullopt;
    }
    if (!parseSpan(when, h.from, h.to)) {
      error = "input item \"" + item + "\" must be CONTROL@FROM-TO with FROM <= TO";
      return std::nullopt;
    }
    if (tooLate(h.to)) return std::nullopt;
    script.holds_.push_back(h);
  }
  return script;
}

std::optional<InputScript::Drag> InputScript::parseDrag(const std::string& what, const std::string& when) {
  Drag d{what.substr(5), 0.0, 0.0, 0.0f};
  // The span is cut off at the colon before its dash is looked for, so a negative distance is not
  // mistaken for a span: "1-2:-300" gives 1, 2 and -300.
  const std::size_t colon = when.find(':');
  double dx = 0.0;
  if (d.objectName.empty() || colon == std::string::npos || !parseSpan(when.substr(0, colon), d.from, d.to) ||
      !parseNumberText(when.substr(colon + 1), dx) || std::fabs(dx) > kMaxDragPixels) {
    return std::nullopt;
  }
  d.dx = static_cast<float>(dx);
  return d;
}

std::optional<InputScript::KeyPress> InputScript::parseKey(const std::string& what, const std::string& when) {
  KeyPress k{Input::keyFromName(what.substr(4)), 0.0, 0.0};
  if (k.key == KeyCode::None) return std::nullopt;
  // A single time is a tap, stored as a span of no length; apply() still puts its press and
  // release in separate calls.
  if (when.find('-') == std::string::npos) {
    if (!parseNumber(when, k.from)) return std::nullopt;
    k.to = k.from;
    return k;
  }
  if (!parseSpan(when, k.from, k.to)) return std::nullopt;
  return k;
}

void InputScript::applyDrag(Drag& drag, double seconds) {
  if (drag.done || seconds < drag.from) return;
  if (!drag.pressed) {
    const std::optional<Vec2> centre = screenCentreOfNamed(drag.objectName);
    if (!centre) {
      // A missing object ends the drag for good; it is not looked for again in later frames.
      drag.done = true;
      Log::warning("input script: no active object \"" + drag.objectName + "\" to drag");
      return;
    }
    drag.pressed = true;
    drag.start = *centre;
    Input::queuePointerDown(kDragPointerId, drag.start);
    // Movement starts with the next call, so even a drag of no length takes two calls: one to
    // press, one to move and lift.
    return;
  }
  const double span = drag.to - drag.from;
  // A span of no length would divide by zero, so it goes straight to the end. For a drag of 200
  // pixels from x = 400 over seconds 1 to 3, second 2 gives t = 0.5 and x = 500, and a late frame
  // at 3.1 is capped at x = 600.
  const double t = span > 0.0 ? std::min((seconds - drag.from) / span, 1.0) : 1.0;
  const Vec2 at{drag.start.x + drag.dx * static_cast<float>(t), drag.start.y};
  // Queued ahead of the lift, so the pointer has reached its end point when it is released.
  Input::queuePointerMove(kDragPointerId, at);
  if (seconds >= drag.to) {
    Input::queuePointerUp(kDragPointerId, at);
    drag.done = true;
  }
}

// Zero for an empty script. runHeadless() takes the larger of this and its own default when no
// length is given.
double InputScript::endTime() const {
  double end = 0.0;
  for (const Hold& h : holds_) end = std::max(end, h.to);
  for (const Click& c : clicks_) end = std::max(end, c.at);
  for (const Drag& d : drags_) end = std::max(end, d.to);
  for (const KeyPress& k : keys_) end = std::max(end, k.to);
  for (const FocusChange& f : focusChanges_) end = std::max(end, f.at);
  return end;
}

void InputScript::apply(double seconds) {
  // The wishes of all holds are gathered before any finger is set, so an ended hold does not lift
  // a control that another hold still wants.
  bool want[ControlFingers::kControlCount] = {false, false, false, false};
  for (const Hold& h : holds_) {
    // The end is excluded, so holds of 1-2 and 2-3 on one control join without a release at second
    // 2. A hold that falls between two frame times presses nothing, such as 1.02-1.08 at ten
    // frames a second.
    if (seconds >= h.from && seconds < h.to) want[static_cast<int>(h.control)] = true;
  }
  for (int c = 0; c < ControlFingers::kControlCount; ++c) {
    fingers_.set(static_cast<ControlFingers::Control>(c), want[c]);
  }
  for (Click& c : clicks_) {
    if (c.done || seconds < c.at) continue;
    // Marked before the click is tried, so a click that finds no button is reported once and not
    // repeated.
    c.done = true;
    if (!clickButtonNamed(c.objectName))
      Log::warning("input script: no active button on \"" + c.objectName + "\" to click");
  }
  for (Drag& d : drags_) applyDrag(d, seconds);
  for (KeyPress& k : keys_) {
    // A key entry is done only after its release; until then `down` tells which half is due.
    if (k.done || seconds < k.from) continue;
    if (!k.down) {
      Input::queueKey(k.key, true);
      k.down = true;  // a tap lets go in the next frame at the earliest
    } else if (seconds >= k.to) {
      Input::queueKey(k.key, false);
      k.done = true;
    }
  }
  // Changes that come due in the same call are applied in script order, so the last one decides
  // the focus.
  for (FocusChange& f : focusChanges_) {
    if (f.done || seconds < f.at) continue;
    f.done = true;
    Application::setFocused(f.focused);
  }
}
