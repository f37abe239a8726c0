#include "app/headless_runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/game_session.h"
#include "app/input_script.h"
#include "app/keyboard_controls.h"
#include "app/run_report.h"
#include "engine/core/log.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"

namespace {
constexpr double kDefaultSeconds = 10.0;
constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;
}  // namespace

int runHeadless(const RunOptions& options) {
  Log::Capture capture;
  std::string error;
  auto script = InputScript::parse(options.input, error);
  if (!script) {
    std::cerr << "bikegame: " << error << "\n";
    return 2;
  }
  // Drawing only when a picture is asked for, and then only the frame it shows: a
  // headless run is otherwise pure simulation.
  std::unique_ptr<RenderSystem> render;
  if (options.screenshot) {
    render = RenderSystem::createHeadless(kScreenshotWidth, kScreenshotHeight);
    if (!render) {
      std::cerr << "bikegame: no headless renderer for --screenshot\n";
      return 1;
    }
    render->setDrawsEveryFrame(false);
  }

  GameSession session(options, error, std::move(render));
  if (!error.empty()) {
    std::cerr << "bikegame: " << error << "\n";
    return 1;
  }

  const double dt = 1.0 / options.fps;
  // Without a length the run lasts at least until the script is done, so a recorded
  // solution replays in full from its --input alone.
  const double seconds = options.seconds.value_or(std::max(kDefaultSeconds, script->endTime()));
  const int frames = options.frames ? *options.frames : static_cast<int>(std::ceil(seconds * options.fps - 1e-9));
  OutcomeWatcher outcome;
  KeyboardControls keys;  // scripted keys ride as the window's do
  int ran = 0;
  for (; ran < frames && !session.engine().quitRequested(); ++ran) {
    script->apply(ran * dt);
    if (options.screenshot && ran + 1 == frames) session.render()->captureNextFrame();
    // Lockstep: replies arrive after a fixed number of frames, however fast they run.
    WebRequestSystem::completeInFlight();
    session.engine().frame(dt);
    keys.apply();
    outcome.observe();
  }
  int exitCode = 0;
  // A run that ended early (the game quit) did not draw its last frame: draw it now.
  const bool captured = ran == frames && frames > 0;
  if (options.screenshot && !(captured ? session.render()->saveCapturedPng(options.screenshot->string())
                                       : session.render()->savePng(options.screenshot->string()))) {
    std::cerr << "bikegame: cannot write the screenshot " << options.screenshot->string() << "\n";
    exitCode = 1;
  }
  auto report = sceneRunReport(ran, ran * dt, outcome.outcome());
  // The report tells what was saved: the win screen pays when it goes away, so the
  // scene is left (and the store written for the last time) before the rest is read.
  session.end();
  completeRunReport(report, capture.lines());
  std::cout << runReportText(report) << std::endl;
  return exitCode;
}
