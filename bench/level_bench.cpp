// Cost of a drawn level frame: the level template (control panel, screens, guide
// overlays), a shipped track with its scenery, the bike, the rider and their particles,
// drawn by the headless 1280x720 software renderer, against a drawn TestTrack frame of
// the same engine in the same run. The two scenes take turns, a lap of riding each
// (load and first frames not measured), so the ratio compares like with like. One lap
// of each is ridden unmeasured first: the steady state is a level played again, with
// every glyph of its countdown and every pool grown once.
//
// Counters:
//   level_cpu_ms       CPU time per level frame (goal <= 2)
//   testtrack_cpu_ms   CPU time per TestTrack frame
//   ratio              level frame / TestTrack frame
//   level_pixels_per_screen, testtrack_pixels_per_screen
//                      pixels written per drawn frame (cleared, filled, blended, glyph
//                      boxes) over the pixels of the screen
//   allocs_per_frame   heap allocations per steady level frame, malloc included (goal 0)
//   malloc_counted     1 when the C allocators are counted (0 under AddressSanitizer)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>

#include <memory>

#include "alloc_counter.h"
#include "thread_cpu_clock.h"
#include "app/game_session.h"
#include "app/run_options.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/lazy_library.h"
#include "engine/render/render_system.h"
#include "game/state/global_values_manager.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmFrames = 20;  // after a load: first-frame calls, buffers growing
constexpr int kLapFrames = 240;  // four seconds of riding
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Level 2 on a new store: no tutorial mask (that is level 1), no guide stop (that needs
// level 2 unlocked) and no collider first switched on mid-ride (level 3's change point
// builds its hill's Box2D chain then, a one-off allocation of the event, not of a frame).
constexpr const char* kLevel = "Level2";

struct Lap {
  double seconds = 0.0;
  std::size_t allocations = 0;
  int frames = 0;
  double pixels = 0.0;
};

double pixelsOfLastFrame(Engine& engine) {
  auto* render = engine.findSubsystem<RenderSystem>();
  return render != nullptr ? static_cast<double>(render->renderer().frameStats().pixels) : 0.0;
}

// Loads `scene`, rides it holding the accelerator, and measures the lap's frames.
void ride(Engine& engine, const char* scene, Lap& lap) {
  SceneManager::loadSceneNow(scene);
  GlobalValuesManager::isSpeedUp = true;
  engine.runFrames(kWarmFrames, kFrameSeconds);
  const std::size_t before = allocationCount();
  double seconds = 0.0;
  double pixels = 0.0;
  for (int i = 0; i < kLapFrames; ++i) {
    const double t0 = threadCpuSeconds();
    engine.frame(kFrameSeconds);
    seconds += threadCpuSeconds() - t0;
    pixels += pixelsOfLastFrame(engine);
  }
  lap.seconds += seconds;
  lap.allocations += allocationCount() - before;
  lap.frames += kLapFrames;
  lap.pixels += pixels;
  GlobalValuesManager::isSpeedUp = false;
}

void BM_DrawnLevelFrame(benchmark::State& state) {
  RunOptions options;
  options.headless = true;
  options.level = 2;
  std::string error;
  GameSession session(options, error, RenderSystem::createHeadless(kWidth, kHeight));
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  Lap warm;
  ride(session.engine(), kLevel, warm);
  ride(session.engine(), "TestTrack", warm);
  Lap level;
  Lap testTrack;
  for (auto _ : state) {
    ride(session.engine(), kLevel, level);
    ride(session.engine(), "TestTrack", testTrack);
  }
  const double levelMs = level.seconds * 1e3 / level.frames;
  const double testTrackMs = testTrack.seconds * 1e3 / testTrack.frames;
  state.counters["level_cpu_ms"] = levelMs;
  state.counters["testtrack_cpu_ms"] = testTrackMs;
  state.counters["ratio"] = testTrackMs > 0.0 ? levelMs / testTrackMs : 0.0;
  state.counters["level_pixels_per_screen"] = level.pixels / level.frames / (kWidth * kHeight);
  state.counters["testtrack_pixels_per_screen"] = testTrack.pixels / testTrack.frames / (kWidth * kHeight);
  state.counters["allocs_per_frame"] = static_cast<double>(level.allocations) / level.frames;
  state.counters["malloc_counted"] = countsMalloc() ? 1.0 : 0.0;
}

// Pixels written per drawn frame, in screens, for every level (riding from its start,
// accelerator held) and menu: "max_pixels_per_screen" is the worst of them (goal at
// most 1.3), "worst_scene" its index in the list below (levels by number, then Main,
// Loading and TestTrack), and each scene has its own counter.
void BM_PixelsPerScreen(benchmark::State& state) {
  RunOptions options;
  options.headless = true;
  options.level = 1;
  std::string error;
  GameSession session(options, error, RenderSystem::createHeadless(kWidth, kHeight));
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  std::vector<std::string> scenes;
  for (int level = 1; level <= GlobalValuesManager::maxLevel; ++level) scenes.push_back("Level" + std::to_string(level));
  scenes.insert(scenes.end(), {"Main", "Loading", "TestTrack"});
  std::vector<double> perScene(scenes.size(), 0.0);
  int laps = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      Lap lap;
      ride(session.engine(), scenes[i].c_str(), lap);
      perScene[i] += lap.pixels / lap.frames / (kWidth * kHeight);
    }
    ++laps;
  }
  double worst = 0.0;
  std::size_t worstScene = 0;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const double v = perScene[i] / std::max(laps, 1);
    state.counters["px_" + scenes[i]] = v;
    if (v > worst) {
      worst = v;
      worstScene = i;
    }
  }
  state.counters["max_pixels_per_screen"] = worst;
  state.counters["worst_scene"] = static_cast<double>(worstScene);
}

// Allocations in a steady window frame of level 2 (events pumped, drawn, presented):
// "own_allocs_per_frame" those the game and engine ask for (goal 0),
// "library_allocs_per_frame" those made inside shared libraries (X11 and xcb in SDL's
// present), counted apart by the allocator's caller. Needs a display (xvfb-run).
void BM_WindowLevelFrame(benchmark::State& state) {
  if (!lazyLibraryLoads(LazyLibrary::Sdl) || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  SDL_Window* window = SDL_CreateWindow("level_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                        kHeight, SDL_WINDOW_SHOWN);
  std::unique_ptr<RenderSystem> render = window != nullptr ? RenderSystem::createForWindow(window) : nullptr;
  if (!render) {
    state.SkipWithError("cannot open a window");
    for (auto _ : state) {
    }
  } else {
    RunOptions options;
    options.headless = true;
    options.level = 2;
    std::string error;
    GameSession session(options, error, std::move(render));
    Lap warm;
    ride(session.engine(), kLevel, warm);
    SceneManager::loadSceneNow(kLevel);
    GlobalValuesManager::isSpeedUp = true;
    session.engine().runFrames(kWarmFrames, kFrameSeconds);
    countAllocationSources(true);
    const std::size_t before = allocationCount();
    const std::size_t libraryBefore = libraryAllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
      SDL_PumpEvents();
      session.engine().frame(kFrameSeconds);
      ++frames;
    }
    const auto all = static_cast<double>(allocationCount() - before);
    const auto library = static_cast<double>(libraryAllocationCount() - libraryBefore);
    countAllocationSources(false);
    GlobalValuesManager::isSpeedUp = false;
    const double n = static_cast<double>(std::max<std::size_t>(frames, 1));
    state.counters["own_allocs_per_frame"] = (all - library) / n;
    state.counters["library_allocs_per_frame"] = library / n;
    state.counters["malloc_counted"] = countsMalloc() ? 1.0 : 0.0;
  }
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

BENCHMARK(BM_WindowLevelFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelsPerScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnLevelFrame)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
