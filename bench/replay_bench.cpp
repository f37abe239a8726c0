// Cost of recording a ride: the riding frame of a shipped level (physics step, bike,
// rider, camera, particles, level screens; not drawn) with the ride recorder on,
// against the same frames with it off, in the same run. The two take turns, a lap of
// riding each from a fresh load (load and first frames not measured), holding the
// accelerator. One lap of each is ridden unmeasured first.
//
// Counters:
//   recording_cpu_us   CPU time per frame with recording
//   plain_cpu_us       CPU time per frame without
//   ratio              recording / plain (goal < 1.02)
//   allocs_per_frame   heap allocations per recorded frame, malloc included (goal: no
//                      more than plain_allocs_per_frame, the same frames unrecorded)
//   bytes_per_second   size of the encoded replay per second of riding

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "thread_cpu_clock.h"
#include "app/game_session.h"
#include "app/run_options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "game/replay/ride_recorder.h"
#include "game/state/global_values_manager.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmFrames = 20;
constexpr int kLapFrames = 600;  // ten seconds of riding
constexpr const char* kLevel = "Level2";

struct Lap {
  double seconds = 0.0;
  std::size_t allocations = 0;
  int frames = 0;
  double replayBytes = 0.0;
  double steps = 0.0;
};

void ride(Engine& engine, bool recording, Lap& lap) {
  RideRecorder::enabled = recording;
  SceneManager::loadSceneNow(kLevel);
  GlobalValuesManager::isSpeedUp = true;
  engine.runFrames(kWarmFrames, kFrameSeconds);
  const std::size_t before = allocationCount();
  const double t0 = threadCpuSeconds();
  for (int i = 0; i < kLapFrames; ++i) engine.frame(kFrameSeconds);
  lap.seconds += threadCpuSeconds() - t0;
  lap.allocations += allocationCount() - before;
  lap.frames += kLapFrames;
  if (recording && RideRecorder::current()) {
    lap.replayBytes += static_cast<double>(RideRecorder::current()->replay().encode().size());
    lap.steps += static_cast<double>(RideRecorder::current()->stepsRecorded());
  }
  GlobalValuesManager::isSpeedUp = false;
  RideRecorder::enabled = true;
}

void BM_RecordingOverPlainRatio(benchmark::State& state) {
  Log::setEchoToStderr(false);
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
  Lap warm;
  ride(session.engine(), true, warm);
  ride(session.engine(), false, warm);
  Lap recording;
  Lap plain;
  for (auto _ : state) {
    ride(session.engine(), true, recording);
    ride(session.engine(), false, plain);
  }
  const double recordingUs = recording.seconds * 1e6 / recording.frames;
  const double plainUs = plain.seconds * 1e6 / plain.frames;
  state.counters["recording_cpu_us"] = recordingUs;
  state.counters["plain_cpu_us"] = plainUs;
  state.counters["ratio"] = plainUs > 0.0 ? recordingUs / plainUs : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(recording.allocations) / recording.frames;
  state.counters["plain_allocs_per_frame"] = static_cast<double>(plain.allocations) / plain.frames;
  state.counters["malloc_counted"] = countsMalloc() ? 1.0 : 0.0;
  // Per second of riding recorded (the physics steps of the laps).
  state.counters["bytes_per_second"] =
      recording.steps > 0.0 ? recording.replayBytes / (recording.steps * Time::fixedDeltaTime()) : 0.0;
  state.counters["steps_per_lap"] = recording.steps / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordingOverPlainRatio)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
