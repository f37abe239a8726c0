/*
 * Checks how audio sources drive their voices: how a clip plays, loops, pauses, mutes and ends,
 * and what happens when no voice or no device can be had. The fixture's tests run on a silent back
 * end and move sound on by running engine frames of a set length, so positions can be foretold
 * without sound hardware. The mixer tests put the SDL mixer in its place, on SDL's dummy driver or
 * on a made-up device folder. Back end and time scale are process-wide, so the fixture sets both
 * before each of its tests.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {

// Seconds per frame, so a frame count gives the time played: 3 frames are 0.3 s, and 5 frames fill
// a 0.5 s clip.
constexpr double kFrame = 0.1;

// The engine member is built before SetUp() and outlives TearDown(), so objects made in a test
// body always have an engine to belong to.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::useSilent();
    Time::setTimeScale(1.0f);
  }
  void TearDown() override { Time::setTimeScale(1.0f); }

  // The source is ready but silent until play(). Its game object owns it, so the pointer is good
  // only while that object lives.
  AudioSource* makeSource(float clipSeconds, bool loop = false) {
    GameObject* o = GameObject::create("Speaker");
    auto* source = o->addComponent<AudioSource>();
    source->setClip(AudioClip::silence("clip", clipSeconds));
    source->setLoop(loop);
    return source;
  }
  // Looks the voice up by the handle the source holds. Callers dereference the result unchecked,
  // so ask only while the source has a voice, after play().
  const VoiceState* voiceOf(const AudioSource* s) { return AudioSystem::backend().voice(s->voice()); }

  Engine engine;
};

// Three frames bring the position to 0.3 s although scaled time stands still. Two more reach the
// clip's 0.5 s: the source stops by itself, its position reads 0 again and its voice is given
// back.
TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthOnRealTime) {
  AudioSource* s = makeSource(0.5f);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  // Time scale 0 does not hold sounds.
  Time::setTimeScale(0.0f);
  engine.runFrames(3, kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
  engine.runFrames(2, kFrame);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_EQ(AudioSystem::backend().activeVoiceCount(), 0);
}

// Seven frames are 0.7 s of a 0.5 s clip: the position wraps to 0.2 s while playedSeconds() goes
// on counting. With looping off, two frames reach 0.4 s and still sound; the third reaches the
// clip's end and stops.
TEST_F(AudioSourceTest, LoopWrapsAndTurningItOffFinishesTheCurrentCycle) {
  AudioSource* s = makeSource(0.5f, true);
  s->play();
  engine.runFrames(7, kFrame);
  ASSERT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  EXPECT_NEAR(s->playedSeconds(), 0.7f, 1e-4f);
  s->setLoop(false);
  engine.runFrames(2, kFrame);
  EXPECT_TRUE(s->isPlaying()) << "the cycle that plays is not cut off";
  engine.runFrames(1, kFrame);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndPlayRestarts) {
  AudioSource* s = makeSource(1.0f);
  s->play();
  engine.runFrames(3, kFrame);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // Two seconds pass here, twice the clip's length, so a pause that let the position run on would
  // have ended the sound.
  engine.runFrames(20, kFrame);
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
  s->unPause();
  engine.runFrames(2, kFrame);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  // Playing again while already playing starts over on a single voice; the count below would be 2
  // if the old one were left running.
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_EQ(AudioSystem::backend().activeVoiceCount(), 1);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
}

// No frame runs between the setters and the checks: volume and mute must reach a playing voice at
// once, not at the next update.
TEST_F(AudioSourceTest, MuteIsVolumeZeroOnTheVoiceAndVolumeIsClamped) {
  AudioSource* s = makeSource(1.0f);
  s->setVolume(0.35f);
  s->play();
  EXPECT_FLOAT_EQ(voiceOf(s)->effectiveVolume(), 0.35f);
  s->setMute(true);
  EXPECT_FLOAT_EQ(voiceOf(s)->effectiveVolume(), 0.0f);
  EXPECT_TRUE(s->isPlaying()) << "a muted source goes on playing";
  s->setMute(false);
  s->setVolume(3.0f);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  EXPECT_FLOAT_EQ(voiceOf(s)->effectiveVolume(), 1.0f);
}

// Each source loses its sound another way: its object is destroyed, the component is disabled, or
// its object is made inactive.
TEST_F(AudioSourceTest, SoundsStopWithTheirObjectOrComponent) {
  AudioSource* a = makeSource(5.0f);
  AudioSource* b = makeSource(5.0f);
  AudioSource* c = makeSource(5.0f);
  a->play();
  b->play();
  c->play();
  GameObject::destroy(a->gameObject());
  b->setEnabled(false);
  c->gameObject()->setActive(false);
  // Destruction takes effect at the end of a frame, so one has to run before the voices are
  // counted.
  engine.frame(kFrame);
  EXPECT_EQ(AudioSystem::backend().activeVoiceCount(), 0);
}

// The second half starts from a stopped source: play() without a clip must neither fail nor mark
// it as playing.
TEST_F(AudioSourceTest, ANewClipStopsTheSoundAndNoClipPlaysNothing) {
  AudioSource* s = makeSource(1.0f);
  s->play();
  s->setClip(AudioClip::silence("other", 1.0f));
  EXPECT_FALSE(s->isPlaying());
  s->setClip(nullptr);
  s->play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
  AudioSource* s = makeSource(1.0f);
  s->setEnabled(false);
  // The capture has to exist before play(), which writes the message. The name in brackets is the
  // game object's, so the log tells which source refused.
  Log::Capture capture;
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(capture.contains("audio: cannot play a disabled audio source (Speaker)"));
}

TEST_F(AudioSourceTest, ApplicationPausePausesPlayingSourcesOnly) {
  AudioSource* playing = makeSource(2.0f);
  AudioSource* paused = makeSource(2.0f);
  playing->play();
  paused->play();
  paused->pause();
  engine.setApplicationPaused(true);
  EXPECT_TRUE(playing->isPaused());
  engine.runFrames(5, kFrame);
  engine.setApplicationPaused(false);
  EXPECT_TRUE(playing->isPlaying());
  // No frame ran before the pause, and the five during it must not count, so the position is still
  // 0.
  EXPECT_FLOAT_EQ(playing->time(), 0.0f);
  EXPECT_TRUE(paused->isPaused()) << "a source the game paused stays paused";
}

// The object is built outside the engine so that the flag is set before awake runs; on an object
// already live, awake would run inside addComponent, too early to see it. Adopting the batch
// starts the sound without a frame.
TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  auto object = std::make_unique<GameObject>("Jingle");
  auto* s = object->addComponent<AudioSource>();
  s->setClip(AudioClip::silence("jingle", 1.0f));
  s->setPlayOnAwake(true);
  std::vector<std::unique_ptr<GameObject>> batch;
  batch.push_back(std::move(object));
  engine.adopt(batch);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VoicesRunOutGracefully) {
  auto clip = AudioClip::silence("c", 10.0f);
  GameObject* o = GameObject::create("Many");
  std::vector<AudioSource*> sources;
  // Two sources over the limit, so that one log line for both refusals can be told from one line
  // for each.
  for (int i = 0; i < AudioBackend::kMaxVoices + 2; ++i) {
    auto* s = o->addComponent<AudioSource>();
    s->setClip(clip);
    sources.push_back(s);
  }
  Log::Capture capture;
  // Voices go out in the order of play(), so the sources at the end of the list are the ones left
  // without.
  for (AudioSource* s : sources) s->play();
  EXPECT_EQ(AudioSystem::backend().activeVoiceCount(), AudioBackend::kMaxVoices);
  EXPECT_FALSE(sources.back()->isPlaying());
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(AudioMixerBackend, PlaysOnADeviceAndFallsBackWhenThereIsNone) {
  // SDL's dummy driver: a real mixer without sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  if (!AudioSystem::useMixer()) GTEST_SKIP() << "no SDL dummy audio driver";
  EXPECT_FALSE(AudioSystem::silent());
  GameObject* o = GameObject::create("Speaker");
  auto* s = o->addComponent<AudioSource>();
  // 2205 samples at 22050 per second are 0.1 s. The three frames below make 0.15 s, so the loop
  // has wrapped once before looping is turned off, and the next 0.15 s outlast what is left of the
  // cycle.
  s->setClip(AudioClip::fromSamples("tone", std::vector<std::int16_t>(2205, 1000), 22050));
  s->setLoop(true);
  s->play();
  engine.runFrames(3, 0.05);
  s->setLoop(false);
  s->pause();
  s->unPause();
  s->setMute(true);
  engine.runFrames(3, 0.05);
  EXPECT_FALSE(s->isPlaying());
  AudioSystem::useSilent();
  EXPECT_TRUE(AudioSystem::silent());
  unsetenv("SDL_AUDIODRIVER");
}

// The device is looked for only once asked for, then opens on another thread while
// frames run; a looping voice started before it opened is sounding on it afterwards,
// and the table never stopped tracking it.
TEST(AudioMixerBackend, OpensInTheBackgroundAndStartsWhatIsStillPlaying) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  AudioSystem::useMixerInBackground();
  GameObject* o = GameObject::create("Speaker");
  auto* s = o->addComponent<AudioSource>();
  s->setClip(AudioClip::fromSamples("tone", std::vector<std::int16_t>(2205, 1000), 22050));
  s->setLoop(true);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  // The mixer is the back end from the start, before it has a device; the cast gives access to
  // deviceOpen().
  auto* mixer = dynamic_cast<MixerAudioBackend*>(&AudioSystem::backend());
  ASSERT_NE(mixer, nullptr);
  // Frames and a short sleep give a search begun too early the chance to show itself.
  engine.runFrames(3, 0.01);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  engine.runFrames(1, 0.01);
  EXPECT_FALSE(mixer->deviceOpen());
  EXPECT_TRUE(s->isPlaying());
  AudioSystem::openMixerDevice();
  AudioSystem::openMixerDevice();  // once started, asking again changes nothing
  // Waits at least 2 s in all (200 turns of 10 ms) before giving up, with frames running as they
  // would in a game.
  for (int i = 0; i < 200 && !mixer->deviceOpen(); ++i) {
    engine.runFrames(1, 0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!mixer->deviceOpen()) {
    AudioSystem::useSilent();
    unsetenv("SDL_AUDIODRIVER");
    GTEST_SKIP() << "no SDL dummy audio driver";
  }
  EXPECT_TRUE(s->isPlaying());
  // Channel -1 asks SDL_mixer for the number of channels playing, so this looks at the device's
  // side and not at the voice table.
  EXPECT_GT(Mix_Playing(-1), 0);
  s->stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
  AudioSystem::useSilent();
  unsetenv("SDL_AUDIODRIVER");
}

// Without a sound card or a sound server nothing is looked for: the back end is silent
// at once (and leaving the game does not wait for a search).
TEST(AudioMixerBackend, LooksForADeviceOnlyWhereOneCouldBe) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time apart; the folder is cleared first in case an
  // earlier run left one.
  const fs::path root = fs::temp_directory_path() / ("bikegame-sound-probe-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "snd");
  fs::create_directories(root / "run");
  // Every place to look is pointed into the scratch folder, so the machine's own sound hardware
  // cannot decide the result.
  MixerAudioBackend::OutputProbe probe;
  probe.devSnd = (root / "snd").string();
  probe.runtimeDir = (root / "run").string();
  probe.files = {(root / "asound.conf").string()};
  EXPECT_FALSE(MixerAudioBackend::outputMayExist(probe));

  // A control node and a capture device are no output, so the answer must stay no.
  std::ofstream(root / "snd" / "controlC0").put('x');
  std::ofstream(root / "snd" / "pcmC0D0c").put('x');  // capture only
  EXPECT_FALSE(MixerAudioBackend::outputMayExist(probe));

  struct Case {
    const char* what;
    fs::path file;
  };
  // Each file is put there alone and taken away again, which shows that any one of them is enough
  // by itself.
  for (const Case& c :
       {Case{"playback device", root / "snd" / "pcmC0D0p"}, Case{"pulse socket", root / "run" / "pulse" / "native"},
        Case{"pipewire socket", root / "run" / "pipewire-0"}, Case{"ALSA configuration", root / "asound.conf"}}) {
    fs::create_directories(c.file.parent_path());
    std::ofstream(c.file).put('x');
    EXPECT_TRUE(MixerAudioBackend::outputMayExist(probe)) << c.what;
    fs::remove(c.file);
  }
  // The four files are gone by now, so a yes can come only from the named driver.
  probe.driverNamed = true;
  EXPECT_TRUE(MixerAudioBackend::outputMayExist(probe));
  fs::remove_all(root);
}

}  // namespace
