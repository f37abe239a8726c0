// Drawing cost of a typical screen with the headless renderer: a UI of 200 elements
// (rounded panels, circles, stars and labels) over a world of 2000 line vertices (a
// terrain strip), against a baseline of the raw renderer filling the same number of
// pixels-worth of plain quads in one call. BM_UiWidgetsFrame adds a loading screen's
// progress bars and a full-screen guide mask with a circular hole, widgets drawn
// through the UI extension point. Each reports heap allocations per steady-state
// frame (the goal is zero).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shape_renderers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/progress_bar/progress_bar.h"

#include "alloc_counter.h"

namespace {

// All three benchmarks render at this size, so their timings cover the same number of target
// pixels.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
// This count and kLineVertices also set the quad count in BM_RawQuads, so changing either one
// changes the baseline together with the scene.
constexpr int kUiElements = 200;
constexpr int kLineVertices = 2000;

void buildScene() {
  GameObject* cameraObject = GameObject::create("Camera");
  cameraObject->transform()->setPosition({0, 0, -30});
  cameraObject->addComponent<Camera>();

  GameObject* ground = GameObject::create("Ground");
  auto* strip = ground->addComponent<FilledStripRenderer>();
  strip->color = Color::fromRgba8(107, 142, 58);
  strip->points.reserve(kLineVertices);
  for (int i = 0; i < kLineVertices; ++i) {
    // Dividing by kLineVertices - 1 puts the first point at x = -60 and the last, i = 1999, at
    // exactly x = 60. The two sine terms keep the height between -4.3 and -1.7.
    const float x = -60.0f + 120.0f * static_cast<float>(i) / static_cast<float>(kLineVertices - 1);
    strip->points.push_back({x, -3.0f + std::sin(x * 0.7f) + 0.3f * std::sin(x * 3.1f)});
  }

  GameObject* canvasObject = GameObject::createWith<RectTransform>("Canvas");
  canvasObject->addComponent<Canvas>();
  for (int i = 0; i < kUiElements; ++i) {
    GameObject* go = GameObject::createWith<RectTransform>("E" + std::to_string(i), canvasObject->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta({140, 60});
    // The grid has 20 columns and 10 rows: i = 0 lands at (-880, -480) and i = 199, column 19 and
    // row 9, at (830, 420).
    rt->setAnchoredPosition(
        {-880.0f + 90.0f * static_cast<float>(i % 20), -480.0f + 100.0f * static_cast<float>(i / 20)});
    // Every fourth element is a label, which gives 50 labels and 50 each of rectangles, circles
    // and stars. As 20 is a multiple of 4, a grid column holds a single kind.
    if (i % 4 == 3) {
      auto* text = go->addComponent<Text>();
      // Labels alternate between plain non-ASCII text (i = 3, 11) and rich text with a bold tag (i
      // = 7, 15), so both kinds of string are in the scene.
      text->text = i % 8 == 3 ? "金币 " + std::to_string(i) : "<b>Lv</b> " + std::to_string(i);
      text->fontSize = 28;
      text->alignment = TextAnchor::MiddleCenter;
    } else {
      auto* image = go->addComponent<Image>();
      image->shape = i % 4 == 0 ? ImageShape::Rectangle : i % 4 == 1 ? ImageShape::Circle : ImageShape::Star;
      image->cornerRadius = 16;
      // The casts keep the low eight bits, so the colours cycle instead of saturating: i = 10
      // gives red 370 - 256 = 114 and green 910 - 768 = 142.
      image->color = Color::fromRgba8(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), 200, 220);
    }
  }
}

constexpr int kProgressBars = 10;

// Needs buildScene() to have run first, because the canvas is looked up by name and the result is
// dereferenced without a check.
void addWidgets() {
  GameObject* canvasObject = GameObject::find("Canvas");
  for (int i = 0; i < kProgressBars; ++i) {
    GameObject* go = GameObject::createWith<RectTransform>("Bar" + std::to_string(i), canvasObject->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta({800, 40});
    rt->setAnchoredPosition({0.0f, -450.0f + 100.0f * static_cast<float>(i)});
    auto* bar = go->addComponent<ProgressBar>();
    // The fills run from 0.1 for the first bar to 1.0 for the last, so partly filled and full bars
    // are both drawn.
    bar->value = 0.1f * static_cast<float>(i + 1);
    bar->cornerRadius = 20;
    bar->padding = 6;
  }
  GameObject* mask = GameObject::createWith<RectTransform>("GuideMask", canvasObject->transform());
  auto* rt = static_cast<RectTransform*>(mask->transform());
  // Anchors at opposite corners with a zero size delta make the mask follow the size of its parent
  // canvas, with no fixed dimensions.
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({1, 1});
  rt->setSizeDelta({});
  auto* image = mask->addComponent<Image>();
  image->color = Color{0, 0, 0, 0.6f};
  auto material = std::make_shared<Material>();
  material->shader = "GuideMask";
  material->setVector("_Center", {-300.0f, 100.0f, 0.0f, 0.0f});
  material->setFloat("_Slider", 180.0f);
  image->material = material;
}

void BM_RawQuads(benchmark::State& state) {
  auto renderer = Renderer::createHeadless(kWidth, kHeight);
  // About the triangle count of the scene below, as plain screen-filling strips.
  std::vector<RenderVertex> vertices;
  // 2000 * 2 + 200 * 20 = 8000 quads, which is 16000 triangles or 48000 vertices per frame.
  const int quads = kLineVertices * 2 + kUiElements * 20;
  for (int i = 0; i < quads; ++i) {
    // Positions wrap around the target to spread the quads: i = 1000 gives x = 40 and y = 7000 %
    // 540 = 520.
    const float x = static_cast<float>(i % kWidth);
    const float y = static_cast<float>((i * 7) % kHeight);
    const RenderVertex a{x, y, 200, 100, 50, 255, 0, 0};
    const RenderVertex b{x + 8, y, 200, 100, 50, 255, 0, 0};
    const RenderVertex c{x + 8, y + 8, 200, 100, 50, 255, 0, 0};
    const RenderVertex d{x, y + 8, 200, 100, 50, 255, 0, 0};
    // Two triangles share the diagonal from a to c. The list is built before the timed loop, so
    // only submitting and drawing it is measured.
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
  }
  for (auto _ : state) {
    renderer->beginFrame(Color::black());
    renderer->drawTriangles(vertices.data(), static_cast<int>(vertices.size()));
    renderer->endFrame();
  }
}

void BM_UiAndWorldFrame(benchmark::State& state) {
  Engine engine;
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  buildScene();
  engine.runFrames(5, 1.0 / 60.0);  // warm the text cache and the buffers
  // Read after the warm-up frames, so allocations from building the scene and first filling the
  // caches stay out of the result.
  const std::size_t before = allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.0 / 60.0);
    ++frames;
  }
  // The average covers only frames run in the timed loop; 300 allocations over 100 frames would
  // report 3. The divisor falls back to 1 if the loop never ran.
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationCount() - before) / static_cast<double>(frames == 0 ? 1 : frames);
  // Locals are destroyed in reverse order, so render goes before engine. Detaching it here keeps
  // the engine from holding a pointer to a destroyed subsystem.
  engine.removeSubsystem(render.get());
}

void BM_UiWidgetsFrame(benchmark::State& state) {
  Engine engine;
  registerRenderTypes();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  buildScene();
  // Must follow buildScene(), which creates the canvas that the bars and the mask are parented to.
  addWidgets();
  // The widgets are already in the scene here, so their first-frame work is also left out of the
  // count below.
  engine.runFrames(5, 1.0 / 60.0);
  const std::size_t before = allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationCount() - before) / static_cast<double>(frames == 0 ? 1 : frames);
  engine.removeSubsystem(render.get());
}

}  // namespace

BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiAndWorldFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiWidgetsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
