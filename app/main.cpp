/*
 * Turns the command line into one run and returns its result as the exit code. Bad options give 2,
 * while help and version give 0 before a run starts. Headless runs go to one of two runners, and
 * the rest open a window.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop_identity.h"
#include "app/headless_runner.h"
#include "app/replay_runner.h"
#include "app/run_options.h"
#include "app/window_run_log.h"
#include "app/window_runner.h"
#include "game/replay/replay_watch.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = parseRunOptions(args, error);
  if (!options) {
    std::cerr << "bikegame: " << error << "\n" << runOptionsUsage();
    return 2;
  }
  if (options->help) {
    std::cout << runOptionsUsage();
    return 0;
  }
  if (options->version) {
    std::cout << versionLine() << "\n";
    return 0;
  }
  // Must come before the plain headless test, which would take this run too.
  if (options->headless && options->replay) return runReplayHeadless(*options);
  if (options->headless) return runHeadless(*options);
  RunOptions windowed = *options;
  windowed.logFile = defaultLogFile();
  if (windowed.replay) {
    // In a window a replay is watched: its level opens on the watch screen.
    std::optional<Replay> run = Replay::readFile(windowed.replay->string(), error);
    if (!run) {
      std::cerr << "bikegame: " << error << "\n";
      return 1;
    }
    // Read before the move below, which may leave the replay emptied.
    windowed.level = run->level;
    ReplayWatch::setPending(std::move(*run));
  }
  return runWindowed(windowed);
}
