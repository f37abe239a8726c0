#include "app/headless_runner.h"

#include <cmath>
#include <iostream>

#include "app/game_session.h"
#include "app/input_script.h"
#include "app/run_report.h"
#include "engine/core/log.h"

namespace {
constexpr double kDefaultSeconds = 10.0;
}

int runHeadless(const RunOptions& options) {
  Log::Capture capture;
  std::string error;
  auto script = InputScript::parse(options.input, error);
  if (!script) {
    std::cerr << "bikegame: " << error << "\n";
    return 2;
  }
  if (options.screenshot) {
    std::cerr << "bikegame: --screenshot is not available in this build yet\n";
    return 2;
  }

  GameSession session(options, error);
  if (!error.empty()) {
    std::cerr << "bikegame: " << error << "\n";
    return 1;
  }

  const double dt = 1.0 / options.fps;
  const int frames = options.frames ? *options.frames
                                    : static_cast<int>(std::ceil(options.seconds.value_or(kDefaultSeconds) * options.fps - 1e-9));
  OutcomeWatcher outcome;
  int ran = 0;
  for (; ran < frames && !session.engine().quitRequested(); ++ran) {
    script->apply(ran * dt);
    session.engine().frame(dt);
    outcome.observe();
  }
  session.store().save();
  const auto report = buildRunReport(ran, ran * dt, outcome.outcome(), capture.lines());
  std::cout << report.dump(2) << std::endl;
  return 0;
}
