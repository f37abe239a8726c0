// Instructions a press or a release spends finding what lies under the pointer
// (EventSystem::raycast) in a running level: the level template's whole UI (control
// buttons, countdown, the result, pause and guide screens, most of them hidden) over
// level 2. Counted exactly by single-stepping a forked copy of the process
// (ptrace), so the figure is the same on every run and needs no hardware counters; the
// cost of the stop itself is measured on an empty call and taken off.
//
// Each press is counted after a frame of the running level, as a player's would come.
// Counters (goal: at most 10,000 instructions for each of the first three):
//   on_button_instructions   a press on the accelerate button
//   on_nothing_instructions  a press where no UI is (every target is looked at)
//   in_panel_instructions    a press on the level pill at the top left
//   after_change_instructions  a press right after the UI changed (the list of
//                            pointer targets is gathered again first)
// The benchmark's own timing loop runs the three raycasts as a check that they agree
// with what the count measured.

#include <benchmark/benchmark.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "app/game_session.h"
#include "app/run_options.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Instructions `work` executes, counted by single-stepping a forked child; -1 when the
// process may not be traced.
template <typename Work>
long singleStepped(Work&& work) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
    raise(SIGSTOP);
    work();
    raise(SIGSTOP);
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
  long steps = 0;
  bool stoppedAgain = false;
  while (!stoppedAgain) {
    if (ptrace(PTRACE_SINGLESTEP, child, nullptr, nullptr) != 0) break;
    if (waitpid(child, &status, 0) != child) break;
    if (WIFEXITED(status) || WIFSIGNALED(status)) return -1;
    ++steps;
    stoppedAgain = WIFSTOPPED(status) && WSTOPSIG(status) == SIGSTOP;
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return stoppedAgain ? steps : -1;
}

Vec2 centreOf(const char* name) {
  GameObject* go = GameObject::find(name);
  if (go == nullptr) return {};
  const RectTransform* rt = go->rectTransform();
  if (rt == nullptr) return {};
  const Vec3 c = rt->transformPoint(Vec3{rt->rect().center().x, rt->rect().center().y, 0.0f});
  return c.xy();
}

void BM_PressHitTest(benchmark::State& state) {
  RunOptions options;
  options.headless = true;
  options.level = 2;
  std::string error;
  GameSession session(options, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  SceneManager::loadSceneNow("Level2");
  session.engine().runFrames(30, kFrameSeconds);
  const Vec2 button = centreOf("AccelerateButton");
  const Vec2 nothing{640.0f, 360.0f};
  const Vec2 pill = centreOf("LevelBadge");
  Graphic* sink = nullptr;
  // Every cache a raycast may fill is filled before counting.
  sink = EventSystem::raycast(button);
  sink = EventSystem::raycast(nothing);
  // UI_HIT_BENCH_NO_COUNT skips the count (to profile the timing loop alone).
  const bool counting = std::getenv("UI_HIT_BENCH_NO_COUNT") == nullptr;
  const long empty = counting ? singleStepped([] {}) : -1;
  const auto count = [&](Vec2 at) {
    if (!counting) return -1.0;
    session.engine().frame(kFrameSeconds);
    const long steps = singleStepped([&] { benchmark::DoNotOptimize(EventSystem::raycast(at)); });
    return steps < 0 || empty < 0 ? -1.0 : static_cast<double>(steps - empty);
  };
  const double onButton = count(button);
  const double onNothing = count(nothing);
  const double inPanel = count(pill);
  HierarchyClock::tick();  // as any change to the UI does
  const long changedSteps =
      counting ? singleStepped([&] { benchmark::DoNotOptimize(EventSystem::raycast(nothing)); }) : -1;
  const double afterChange = changedSteps < 0 || empty < 0 ? -1.0 : static_cast<double>(changedSteps - empty);
  for (auto _ : state) {
    benchmark::DoNotOptimize(sink = EventSystem::raycast(button));
    benchmark::DoNotOptimize(sink = EventSystem::raycast(nothing));
    benchmark::DoNotOptimize(sink = EventSystem::raycast(pill));
  }
  state.counters["on_button_instructions"] = onButton;
  state.counters["on_nothing_instructions"] = onNothing;
  state.counters["in_panel_instructions"] = inPanel;
  state.counters["after_change_instructions"] = afterChange;
  state.counters["button_hit"] = EventSystem::raycast(button) != nullptr ? 1.0 : 0.0;
}

}  // namespace

BENCHMARK(BM_PressHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
