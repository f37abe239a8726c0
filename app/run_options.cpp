/*
 * Turns the words of the command line into a RunOptions value, or into an error text for the
 * caller to print. parseRunOptions walks the words once, lets the number parsers refuse anything
 * but a complete number, and then refuses options that do not go together. The usage text and the
 * platform error take their names from the same table, so they list the same platforms. File names
 * and the input script are stored as given, without being opened or parsed here.
 */
#include "app/run_options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "game/state/global_values_manager.h"

namespace {
// The platforms' command-line names joined, for the usage text and its error.
std::string platformNames(std::string_view separator, std::string_view lastSeparator) {
  std::string out;
  const auto rows = Application::platforms();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only the last gap gets the other separator: names a, b and c with ", " and " or " give "a, b
    // or c".
    if (i > 0) out += i + 1 == rows.size() ? lastSeparator : separator;
    out += rows[i].name;
  }
  return out;
}

// True only when the whole text is one int, so "", "12x", " 5", "+5" and a number too large for an
// int all fail. After "12x" `out` already holds 12, so use it only when the result is true.
bool parseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

bool parseNumberText(const std::string& text, double& out) {
  // from_chars takes plain decimal only: no leading spaces, no '+', no hex ("0x20" stops
  // at the 'x'), and reports out-of-range values; "inf" and "nan" are refused below.
  const char* end = text.data() + text.size();
  // Parsed into a local, so `out` keeps its old value when the text is refused.
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// A named scene wins over a level. parseRunOptions never lets both through, but options built in
// code can hold both.
std::optional<std::string> RunOptions::targetScene() const {
  if (scene) return scene;
  if (level) return SceneNames::level(*level);
  return std::nullopt;
}

const char* runOptionsUsage() {
  // Static, so the text is built once, on the first call, and the returned pointer stays valid
  // after the function ends.
  static const std::string usage =
      "usage: bikegame [--headless] [--scene NAME | --level N] [--seconds S | --frames N] [--fps F]\n"
      "                [--input SPEC] [--store FILE] [--platform " +
      platformNames("|", "|") +
      "]\n"
      "                [--screenshot FILE] [--assets DIR] [--record FILE] [--replay FILE]\n"
      "                [--verbose] [--version] [--help]\n"
      "--record FILE: write the ride's replay to FILE when it ends\n"
      "--replay FILE: play the replay FILE (headless: ride it again and report what it\n"
      "      holds and whether the level still rides the same)\n"
      "SPEC: comma-separated CONTROL@T0-T1 (accelerate, brake, cw, ccw), click:NAME@T,\n"
      "      drag:NAME@T0-T1:DX (drag the object NAME by DX pixels), key:NAME@T or key:NAME@T0-T1\n"
      "      (tap or hold a key: escape, return, space, tab, left, a...) and focus:lost@T,\n"
      "      focus:gained@T (the player leaving the window and coming back) items\n"
      "--verbose: a window run also prints its log to the terminal (it always goes to\n"
      "      bikegame.log in the game's folder, beside settings.db)\n"
      "On a screen with buttons (a menu, the pause or a result screen, a box) the arrows, Tab,\n"
      "Space and Return work the screen, and a ring shows the focused button.\n"
      "keys:\n"
      "  Right or D        accelerate\n"
      "  Left or A         brake\n"
      "  Up or W           rotate clockwise: lean forward, nose down\n"
      "  Down or S         rotate counter-clockwise: lean back, nose up\n"
      "  Space             throw the rider off the bike, or put them back on\n"
      "  arrows            move the focus ring on a screen\n"
      "  Tab, Shift+Tab    the next or previous button in reading order\n"
      "  Return or Space   press the focused button\n"
      "  Escape            pause a ride, or go back on a screen\n"
      "  K                 write the highest level to the log\n"
      "  F11               fullscreen, and back\n"
      "  controller        triggers, A/B/X, stick and d-pad ride; Start pauses and resumes\n"
      "  controller        on a screen the d-pad moves the focus, A presses, B goes back\n";
  return usage.c_str();
}

// The first bad word ends the parse. An option given twice keeps its later value: "--fps 30 --fps
// 60" gives 60. Help and version only set a flag here, so a bad word after them is still an error.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves `i` past it, so the loop does not read
    // it as an option. The word is taken whatever it looks like: "--scene --headless" asks for a
    // scene called "--headless". `a` stays bound to the option, so later error texts still name
    // it.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--scene needs a scene name";
        return std::nullopt;
      }
      o.scene = v;
    } else if (a == "--level") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      // Only the lower bound is checked; whether such a level exists is not looked at here.
      if (!parseInt(v, n) || n < 1) {
        error = "--level needs a level number from 1, got \"" + v + "\"";
        return std::nullopt;
      }
      o.level = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      // 0 is allowed. At both upper bounds a run has 1,000,000 * 1000 = 1,000,000,000 frames,
      // below the 2,147,483,647 that a 32-bit int can hold.
      if (!parseNumberText(v, s) || s < 0 || s > kMaxRunSeconds) {
        error = "--seconds needs a number from 0 to " + std::to_string(static_cast<int>(kMaxRunSeconds)) + ", got \"" +
                v + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!parseInt(v, n) || n < 0) {
        error = "--frames needs a non-negative whole number, got \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--fps") {
      double f = 0;
      if (!value(v)) return std::nullopt;
      if (!parseNumberText(v, f) || f < 1 || f > kMaxRunFps) {
        error =
            "--fps needs a number from 1 to " + std::to_string(static_cast<int>(kMaxRunFps)) + ", got \"" + v + "\"";
        return std::nullopt;
      }
      o.fps = f;
    } else if (a == "--input") {
      if (!value(v)) return std::nullopt;
      o.input = v;
    } else if (a == "--store") {
      if (!value(v)) return std::nullopt;
      o.store = std::filesystem::path(v);
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      // Writes straight into the options; without --platform the default from RunOptions stays.
      if (!Application::parsePlatform(v, o.platform)) {
        error = "--platform must be " + platformNames(", ", " or ") + ", got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = std::filesystem::path(v);
    } else if (a == "--record" || a == "--replay") {
      if (!value(v)) return std::nullopt;
      // An empty path would still make the optional count as set, so it has to be refused here.
      if (v.empty()) {
        error = a + " needs a file";
        return std::nullopt;
      }
      (a == "--record" ? o.record : o.replay) = std::filesystem::path(v);
    } else if (a == "--assets") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--assets needs a folder";
        return std::nullopt;
      }
      o.assets = std::filesystem::path(v);
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // The checks on pairs wait until all words are read, so the order of the options does not
  // matter: --level before --scene fails just as the reverse does.
  if (o.scene && o.level) {
    error = "--scene and --level cannot be used together";
    return std::nullopt;
  }
  // `input` is a plain string, so an --input with empty text counts as not given.
  if (o.replay && (o.scene || o.level || !o.input.empty() || o.record)) {
    error = "--replay plays its own level and input: no --scene, --level, --input or --record with it";
    return std::nullopt;
  }
  // Each of the two sets the length of the run, so having both would leave it unclear which one
  // holds.
  if (o.seconds && o.frames) {
    error = "--seconds and --frames cannot be used together";
    return std::nullopt;
  }
  return o;
}
