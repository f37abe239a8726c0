// Cost of running tweens and playing sources in the frame loop: a scene of N objects
// with one long local-move tween, one text count-up and one looping source each,
// against the same scene with nothing running. Both report heap allocations per
// steady-state frame, which should be 0.

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace {

class Counter : public Behaviour {
 public:
  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }

 private:
  std::string text_ = "<color=#ff0>0</color>";
};

void runFrames(benchmark::State& state, Engine& engine, int count) {
  engine.runFrames(3, 1.0 / 60.0);
  const std::size_t before = allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - before) / static_cast<double>(frames);
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameWithIdleObjects(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) GameObject::create("Idle")->addComponent<Counter>();
  runFrames(state, engine, count);
}

void BM_FrameWithTweensAndSounds(benchmark::State& state) {
  AudioSystem::useSilent();
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  auto clip = AudioClip::silence("loop", 1.0f);
  for (int i = 0; i < count; ++i) {
    GameObject* o = GameObject::create("Busy");
    auto* counter = o->addComponent<Counter>();
    Tween::moveLocal(o->transform(), {1000.0f, 0.0f, 0.0f}, 1.0e6f).setEase(Ease::Linear);
    Tween::countText(counter, "<color=#ff0>1000000000</color>", 1.0e5f).setEase(Ease::Linear);
    // The voice table holds a fixed number of voices; the rest stay silent.
    auto* source = o->addComponent<AudioSource>();
    source->setClip(clip);
    source->setLoop(true);
    if (i < AudioBackend::kMaxVoices) source->play();
  }
  runFrames(state, engine, count);
}

}  // namespace

BENCHMARK(BM_FrameWithIdleObjects)->Arg(200);
BENCHMARK(BM_FrameWithTweensAndSounds)->Arg(200);
BENCHMARK_MAIN();
