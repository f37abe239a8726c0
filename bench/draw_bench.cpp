// Cost of a drawn TestTrack frame (bike riding, camera following, headless 1280x720
// software renderer or a window), and whether it grows with the track: each iteration
// draws one frame with TestTrack's ground and one with a ground 100 times as long (the
// same 36-point profile repeated along x), swapped into the same strip renderer, so
// the two figures come from paired frames of one run. The physics is TestTrack's in
// both (the collider keeps its points); only what is drawn differs.
//
// Counters:
//   ratio              long-track frame time / TestTrack frame time (goal <= 1.2)
//   triangles_short    triangles sent per TestTrack frame
//   triangles_long     triangles sent per long-track frame (culling keeps it the same)
//   blended            translucent triangles per frame (opaque ones are drawn unblended)
//   allocs_per_frame   heap allocations per drawn frame, malloc and friends included
//                      (goal 0)
//   malloc_counted     1 when the C allocators are counted (0 under AddressSanitizer)
//
// The window variant needs a display (run it under xvfb-run); without one it is skipped.
//
// BM_ParticleDraw draws a dust cloud of live particles (sizes and colours of the bike's
// wheel dust, 10 m from the camera) into the headless target: "ns_per_particle" is the
// cost of drawing one, "ns_per_empty_frame" that of a frame without particles (the
// clear), both from the same run.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "thread_cpu_clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/data/data_types.h"
#include "engine/data/scene_loader.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shape_renderers.h"
#include "engine/ui/ui_types.h"
#include "game/audio/audio_types.h"
#include "game/menu/menu_types.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/riding_types.h"
#include "game/state/global_values_manager.h"
#include "game/state/state_types.h"

namespace {
constexpr double kFrameSeconds = 0.02;  // one physics step per frame
constexpr int kFramesPerLap = 100;      // ride 2 s on the flat start, then start over
constexpr int kTrackCopies = 100;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using Clock = std::chrono::steady_clock;

void registerTypes() {
  registerDataTypes();
  registerPhysicsTypes();
  registerFxTypes();
  registerRenderTypes();
  registerUiTypes();
  registerStateTypes();
  registerGameAudioTypes();
  registerRidingTypes();
  registerMenuTypes();  // the bike's looks
}

// The profile repeated `copies` times, each copy starting where the last one ended.
std::vector<Vec2> repeated(const std::vector<Vec2>& profile, int copies) {
  std::vector<Vec2> out(profile);
  const Vec2 step = profile.back() - profile.front();
  for (int k = 1; k < copies; ++k) {
    for (std::size_t i = 1; i < profile.size(); ++i) out.push_back(profile[i] + step * static_cast<float>(k));
  }
  return out;
}

struct DrawnTrack {
  Engine engine;
  RenderSystem* render = nullptr;
  FilledStripRenderer* ground = nullptr;
  std::vector<Vec2> otherPoints;  // the points not in the renderer now
  Bike* bike = nullptr;
  BikeAndCharacter* controller = nullptr;
  Transform* rig = nullptr;
  std::vector<Rigidbody2D*> bodies;

  explicit DrawnTrack(std::unique_ptr<RenderSystem> renderSystem) {
    render = renderSystem.get();
    engine.adoptSubsystem(std::move(renderSystem));
    registerTypes();
    installSceneFiles();
    SceneManager::loadSceneNow("TestTrack");
    ground = GameObject::find("Ground")->getComponent<FilledStripRenderer>();
    otherPoints = repeated(ground->points, kTrackCopies);
    GameObject* root = GameObject::find("BikeAndCharacter");
    rig = root->transform();
    controller = root->getComponent<BikeAndCharacter>();
    bike = GameObject::find("BikeAndCharacter/Bike")->getComponent<Bike>();
    root->getComponentsInChildren(bodies);
    GlobalValuesManager::isSpeedUp = true;
    // Past the first frames, with both grounds drawn once so every buffer has grown.
    engine.runFrames(25, kFrameSeconds);
    swapGround();
    engine.runFrames(25, kFrameSeconds);
    swapGround();
  }
  ~DrawnTrack() { GlobalValuesManager::isSpeedUp = false; }

  void swapGround() { ground->points.swap(otherPoints); }

  // Back to the start, upright and at rest, rider on the bike.
  void restart() {
    controller->ContinueGame();
    rig->setPosition({rig->position().x - bike->BodyPosition().x, rig->position().y, 0.0f});
    Physics2D::syncTransforms();
    for (Rigidbody2D* b : bodies) {
      b->setVelocity({});
      b->setAngularVelocity(0.0f);
    }
  }
};

void measure(benchmark::State& state, DrawnTrack& track) {
  std::size_t frames = 0;
  std::size_t allocations = 0;
  double shortSeconds = 0.0;
  double longSeconds = 0.0;
  double shortTriangles = 0.0;
  double longTriangles = 0.0;
  double blended = 0.0;
  for (auto _ : state) {
    // Each iteration runs two frames.
    if (frames % kFramesPerLap == kFramesPerLap - 2) {
      state.PauseTiming();
      track.restart();
      track.engine.frame(kFrameSeconds);  // the teleport's own frame is not measured
      state.ResumeTiming();
    }
    const std::size_t before = allocationCount();
    const Clock::time_point t0 = Clock::now();
    track.engine.frame(kFrameSeconds);
    const Clock::time_point t1 = Clock::now();
    const FrameStats shortStats = track.render->renderer().frameStats();
    track.swapGround();
    const Clock::time_point t2 = Clock::now();
    track.engine.frame(kFrameSeconds);
    const Clock::time_point t3 = Clock::now();
    const FrameStats longStats = track.render->renderer().frameStats();
    track.swapGround();
    allocations += allocationCount() - before;
    shortSeconds += std::chrono::duration<double>(t1 - t0).count();
    longSeconds += std::chrono::duration<double>(t3 - t2).count();
    shortTriangles += shortStats.triangles;
    longTriangles += longStats.triangles;
    blended += shortStats.blendedTriangles;
    frames += 2;
  }
  const double pairs = static_cast<double>(frames / 2);
  state.counters["ratio"] = shortSeconds > 0.0 ? longSeconds / shortSeconds : 0.0;
  state.counters["short_ms"] = shortSeconds * 1e3 / pairs;
  state.counters["long_ms"] = longSeconds * 1e3 / pairs;
  state.counters["triangles_short"] = shortTriangles / pairs;
  state.counters["triangles_long"] = longTriangles / pairs;
  state.counters["blended"] = blended / pairs;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["malloc_counted"] = countsMalloc() ? 1.0 : 0.0;
}

void BM_ParticleDraw(benchmark::State& state) {
  constexpr int kParticles = 400;
  Engine engine;
  registerTypes();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  Renderer& renderer = render->renderer();
  engine.adoptSubsystem(std::move(render));
  GameObject* cameraObject = GameObject::create("Camera");
  cameraObject->transform()->setPosition({0, 0, -10});
  Camera* camera = cameraObject->addComponent<Camera>();
  GameObject* dust = GameObject::create("Dust");
  auto* particles = dust->addComponent<ParticleSystem>();
  particles->maxParticles = kParticles;
  particles->playOnAwake = false;
  particles->emissionEnabled = false;
  particles->startLifetime = MinMaxCurve::of(1000.0f);
  particles->startSpeed = MinMaxCurve::of(0.0f);
  particles->shapeRadius = 3.0f;
  particles->startSize = MinMaxCurve::between(0.08f, 0.18f);
  particles->startColor.mode = MinMaxGradientMode::TwoColors;
  particles->startColor.colorMin = Color{0.55f, 0.42f, 0.28f, 0.9f};
  particles->startColor.colorMax = Color{0.75f, 0.62f, 0.45f, 0.7f};
  particles->endSizeMultiplier = 1.8f;
  particles->emit(kParticles);
  engine.runFrames(2, kFrameSeconds);
  RenderContext context(renderer);
  // Thread CPU time: the figure holds on a loaded machine.
  const auto cpuNs = [] { return static_cast<double>(threadCpuNanoseconds()); };
  double withParticles = 0.0;
  double without = 0.0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const double t0 = cpuNs();
    renderer.beginFrame(Color::black());
    context.beginWorld(*camera);
    particles->draw(context);
    context.flush();
    renderer.endFrame();
    const double t1 = cpuNs();
    renderer.beginFrame(Color::black());
    context.beginWorld(*camera);
    context.flush();
    renderer.endFrame();
    const double t2 = cpuNs();
    withParticles += t1 - t0;
    without += t2 - t1;
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::size_t>(frames, 1));
  state.counters["particles"] = particles->particleCount();
  state.counters["ns_per_particle"] = (withParticles - without) / n / std::max(particles->particleCount(), 1);
  state.counters["ns_per_empty_frame"] = without / n;
}

void BM_DrawnFrameHeadless(benchmark::State& state) {
  DrawnTrack track(RenderSystem::createHeadless(kWidth, kHeight));
  measure(state, track);
}

void BM_DrawnFrameWindow(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  SDL_Window* window = SDL_CreateWindow("draw_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_SHOWN);
  std::unique_ptr<RenderSystem> render = window != nullptr ? RenderSystem::createForWindow(window) : nullptr;
  if (!render) {
    state.SkipWithError("cannot open a window");
    for (auto _ : state) {
    }
  } else {
    DrawnTrack track(std::move(render));
    measure(state, track);
  }
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
