/*
 * Plays constant-level clips through the silent back end and measures what its recording captured,
 * as levels over time ranges. A test starts voices, steps the engine by fixed frames and changes a
 * source between steps; the expected levels then follow by simple arithmetic. The recording can be
 * asked about the whole mix, one voice or a clip by name, so a wrong sum can be traced to its
 * voice. The fixture starts a fresh recording for each test, so times count from 0.
 */
#include "engine/audio/audio_recording.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

// One frame adds 100 samples at kRate, so the changes made between frames fall on exact sample
// positions.
constexpr double kFrame = 0.1;
constexpr int kRate = 1000;  // clips and recording: one sample per millisecond
constexpr double kTolerance = 1e-3;

// A clip holding `first` for its first half and `second` for the rest.
std::shared_ptr<AudioClip> steps(const char* name, float seconds, float first, float second) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<std::int16_t> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Levels must stay below 1.0, since 1.0 * 32768 does not fit a 16-bit sample. A level of 0.25
    // is stored as 8192.
    samples[i] = static_cast<std::int16_t>((i < frames / 2 ? first : second) * 32768.0f);
  }
  return AudioClip::fromSamples(name, std::move(samples), kRate);
}

class AudioRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The silent back end must be in use before it is asked for a recording. The engine is a
    // fixture member, so it exists before this runs and outlives TearDown.
    AudioSystem::useSilent();
    Time::setTimeScale(1.0f);
    recording = &AudioSystem::silentBackend()->startRecording(kRate);
  }
  void TearDown() override { AudioSystem::silentBackend()->stopRecording(); }

  AudioSource* source(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    // The name is read here because the next line moves the clip away.
    auto* s = GameObject::create(clip->name())->addComponent<AudioSource>();
    s->setClip(std::move(clip));
    s->setVolume(volume);
    s->setLoop(loop);
    return s;
  }

  Engine engine;
  AudioRecording* recording = nullptr;
};

TEST_F(AudioRecordingTest, VolumesScaleEachVoiceMuteSilencesItAndTheSumClipsAtFullScale) {
  AudioSource* quiet = source(steps("quiet", 1.0f, 0.4f, 0.4f), 0.5f, true);
  AudioSource* loud = source(steps("loud", 1.0f, 0.4f, 0.4f), 1.0f, true);
  quiet->play();
  loud->play();
  // Covers 0.0 to 0.2 s. The quiet voice gives 0.4 * 0.5 = 0.2 and the loud one 0.4, so the mix is
  // 0.6.
  engine.runFrames(2, kFrame);
  loud->setMute(true);
  engine.runFrames(2, kFrame);
  loud->setMute(false);
  // A third voice takes the sum to 1.2: the device clips it to full scale.
  AudioSource* extra = source(steps("extra", 1.0f, 0.6f, 0.6f), 1.0f, true);
  extra->play();
  engine.runFrames(2, kFrame);

  EXPECT_NEAR(recording->seconds(), 0.6, kTolerance);
  EXPECT_NEAR(recording->voiceLevel(quiet->voice(), 0.0, 0.6).rms, 0.2, kTolerance);
  EXPECT_NEAR(recording->mixLevel(0.0, 0.2).rms, 0.6, kTolerance);
  EXPECT_NEAR(recording->clipLevel("loud", 0.2, 0.4).peak, 0.0, kTolerance);
  EXPECT_NEAR(recording->mixLevel(0.2, 0.4).rms, 0.2, kTolerance);
  EXPECT_NEAR(recording->mixLevel(0.4, 0.6).peak, 1.0, kTolerance);
  EXPECT_NEAR(recording->mixLevel(0.4, 0.6).dc, 1.0, kTolerance);
  // The sum is over full scale only from 0.4 to 0.6 s, which is 200 frames at 1000 per second.
  EXPECT_EQ(recording->clippedFrames(), 200u);
  EXPECT_NEAR(recording->clipStart("extra"), 0.4, kTolerance);
  // A clip that was not heard has a negative start, which keeps it apart from one that began at 0.
  EXPECT_LT(recording->clipStart("never"), 0.0);
}

TEST_F(AudioRecordingTest, PauseHoldsThePlaceAndLoopsWrapToTheStart) {
  // 0.4 s: 0.2 s at 0.25, then 0.2 s at 0.75.
  AudioSource* s = source(steps("steps", 0.4f, 0.25f, 0.75f), 1.0f, true);
  s->play();
  engine.runFrames(1, kFrame);
  s->pause();
  engine.runFrames(3, kFrame);
  s->unPause();
  // These 0.5 s start 0.1 s into the clip: 0.1 s is left of the low half, then come 0.2 s of the
  // high half and, after the wrap, 0.2 s of the low half again.
  engine.runFrames(5, kFrame);

  const double at = 0.4;  // the voice went on here from 0.1 s into its clip
  EXPECT_NEAR(recording->mixLevel(0.0, 0.1).rms, 0.25, kTolerance);
  EXPECT_NEAR(recording->mixLevel(0.1, at).peak, 0.0, kTolerance);
  EXPECT_NEAR(recording->mixLevel(at, at + 0.1).rms, 0.25, kTolerance);
  EXPECT_NEAR(recording->mixLevel(at + 0.1, at + 0.3).rms, 0.75, kTolerance);
  EXPECT_NEAR(recording->mixLevel(at + 0.3, at + 0.5).rms, 0.25, kTolerance);  // wrapped
  EXPECT_NEAR(recording->voiceLevel(s->voice(), 0.1, at).peak, 0.0, kTolerance);
}

TEST_F(AudioRecordingTest, OneShotsEndWithTheirClipAndLoopOffFinishesTheCycle) {
  AudioSource* once = source(steps("once", 0.3f, 0.5f, 0.5f), 1.0f, false);
  AudioSource* loop = source(steps("loop", 0.2f, 0.1f, 0.1f), 1.0f, true);
  once->play();
  loop->play();
  engine.runFrames(3, kFrame);
  // The second cycle runs from 0.2 to 0.4 s, so the loop is heard until 0.4 s and then falls
  // silent.
  loop->setLoop(false);  // at 0.3 s, half-way through its second cycle
  engine.runFrames(4, kFrame);

  EXPECT_NEAR(recording->clipLevel("once", 0.0, 0.3).rms, 0.5, kTolerance);
  EXPECT_NEAR(recording->clipLevel("once", 0.3, 0.7).peak, 0.0, kTolerance);
  EXPECT_NEAR(recording->clipLevel("loop", 0.0, 0.4).rms, 0.1, kTolerance);
  EXPECT_NEAR(recording->clipLevel("loop", 0.4, 0.7).peak, 0.0, kTolerance);
  EXPECT_NEAR(recording->mixLevel(0.4, 0.7).peak, 0.0, kTolerance);
  EXPECT_EQ(recording->clippedFrames(), 0u);
}

}  // namespace
