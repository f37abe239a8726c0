// The command line and the input script on arbitrary text (one argument per line):
// bad values are refused with an error, numbers are plain decimals, an accepted run has
// a frame count an int holds, and an accepted script plays without trouble.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/run_options.h"
#include "engine/core/engine.h"
#include "fuzz_support.h"

namespace {

// The text of a number the command line accepted: digits, a point, an exponent, a sign.
bool isPlainDecimal(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (std::string_view("0123456789.eE+-").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The frames of a run by --seconds, as the headless runner counts them.
int framesOf(double seconds, double fps) { return static_cast<int>(std::ceil(seconds * fps - 1e-9)); }

void playScript(InputScript& script) {
  std::vector<double> times = {0.0, 0.5, 1.0, 1e9};
  for (const auto& h : script.holds()) times.insert(times.end(), {h.from, h.to});
  for (const auto& c : script.clicks()) times.push_back(c.at);
  for (const auto& k : script.keys()) times.insert(times.end(), {k.from, k.to});
  for (const auto& f : script.focusChanges()) times.push_back(f.at);
  for (const double t : times) script.apply(t);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = fuzz::split(fuzz::text(data, size), '\n');
  std::string error;
  const auto options = parseRunOptions(args, error);
  if (!options) {
    fuzz::check(!error.empty(), "a refused command line has an error text");
  } else {
    fuzz::check(std::isfinite(options->fps) && options->fps >= 1 && options->fps <= 1000, "fps from 1 to 1000");
    if (options->seconds) {
      fuzz::check(std::isfinite(*options->seconds) && *options->seconds >= 0, "seconds finite, not negative");
      fuzz::check(framesOf(*options->seconds, options->fps) >= 0, "frame count not negative");
    }
    if (options->frames) fuzz::check(*options->frames >= 0, "frames not negative");
  }
  // Each argument as the value of a number option: accepted only as plain decimal text.
  for (const std::string& a : args) {
    for (const char* option : {"--fps", "--seconds"}) {
      if (parseRunOptions({option, a}, error)) fuzz::check(isPlainDecimal(a), std::string(option) + " took " + a);
    }
  }

  Log::Capture log;
  Engine engine;
  for (const std::string& spec : args) {
    error.clear();
    auto script = InputScript::parse(spec, error);
    if (!script) {
      fuzz::check(!error.empty(), "a refused input script has an error text");
      continue;
    }
    for (const auto& h : script->holds()) fuzz::check(h.from <= h.to, "a hold ends after it starts");
    // A run without a length lasts until its script ends.
    fuzz::check(framesOf(script->endTime(), kMaxRunFps) >= 0, "a script's run has a frame count an int holds");
    for (const auto& k : script->keys()) {
      fuzz::check(k.from <= k.to, "a key is let go after it goes down");
      fuzz::check(k.key != KeyCode::None, "a scripted key is a key");
    }
    playScript(*script);
  }
  fuzz::printRunReport(log.lines());
  return 0;
}
