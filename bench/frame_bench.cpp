// Frame overhead of the engine loop: a scene of N objects, each with one behaviour
// that does a little work in update(), against the same work done in a plain loop.
// Also reports heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"

namespace {

float sink = 0.0f;

class Spinner : public Behaviour {
 public:
  float angle = 0.0f;

 protected:
  void update() override { angle += 1.0f; }
};

void BM_PlainLoop(benchmark::State& state) {
  std::vector<float> angles(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (float& a : angles) a += 1.0f;
    benchmark::DoNotOptimize(angles.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    GameObject* o = GameObject::create("Spinner");
    o->addComponent<Spinner>();
  }
  engine.runFrames(3, 1.0 / 60.0);  // past the first-frame calls
  const std::size_t before = allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.0 / 60.0);
    ++frames;
  }
  const std::size_t allocations = allocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
  sink += 1.0f;
}

}  // namespace

BENCHMARK(BM_PlainLoop)->Arg(1000);
BENCHMARK(BM_EngineFrame)->Arg(1000);
BENCHMARK_MAIN();
