// The game's sound as a player hears it: a level moment played through the real
// MusicManager with the shipped clips, measured from what the silent back end mixes.
//
// Each effect is measured over its loudest 0.2 s (about the time over which the ear
// sums loudness; shorter clips over their length) against the engine loop and the music
// in the same stretch. An effect must stand 6 dB above each of them, four times their
// power: with less, a short cue over a steady bed in the same band reads as part of
// the bed. Set BIKEGAME_PRINT_LEVELS=1 to print the measured table, and
// BIKEGAME_MIX_WAV=FILE to keep the ride's mix as a WAVE file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_levels.h"
#include "engine/audio/audio_recording.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/asset.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kEffectWindow = 0.2;
constexpr double kEffectOverBedDb = 6.0;

const char* const kClipNames[] = {"00_bkmusic",     "01_click",       "02_countdown", "03_chime",     "04_fail",
                                  "05_engine",      "06_reward_step", "07_time_over", "08_level_won", "09_crash_thud",
                                  "10_crash_clank", "11_crash_smash", "12_flip",      "13_in_the_air"};

AudioSource* lastSourceOn(const char* objectName) {
  GameObject* o = GameObject::find(objectName);
  if (o == nullptr) return nullptr;
  std::vector<AudioSource*> all;
  o->getComponents(all);
  return all.empty() ? nullptr : all.back();
}

class SoundMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::useSilent();
    Time::setTimeScale(1.0f);
    GlobalValuesManager::soundOn = true;
    GlobalValuesManager::musicOn = true;
    GlobalValuesManager::isOverPanelShow = false;
    MusicManager::hasLoudSound = false;
    SceneManager::registerScene("Level1", [](std::string_view) { return SceneBuild{}; });
    SceneManager::loadSceneNow("Level1");
    registerAudioTypes();

    auto object = std::make_unique<GameObject>("MusicManager");
    manager = object->addComponent<MusicManager>();
    for (const char* name : kClipNames) {
      std::string error;
      auto clip = AssetDatabase::load<AudioClip>(std::string("Audio/") + name, error);
      ASSERT_TRUE(clip) << name << ": " << error;
      manager->clipList.push_back(clip);
    }
    std::vector<std::unique_ptr<GameObject>> batch;
    batch.push_back(std::move(object));
    engine.adopt(batch);
    // The music starts by itself a second after the manager.
    runFor(MusicManager::kMusicStartDelaySeconds + 0.05);
    ASSERT_TRUE(manager->bkMusic && manager->bkMusic->isPlaying());
    recording = &AudioSystem::silentBackend()->startRecording();
  }
  void TearDown() override {
    AudioSystem::silentBackend()->stopRecording();
    Random::seed(1);
  }

  double now() const { return recording != nullptr ? recording->seconds() : 0.0; }
  void runFor(double seconds) { engine.runFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  // The loudest stretch of kEffectWindow (in 10 ms steps) of `voice` within [from, to).
  std::pair<double, double> loudestWindow(VoiceId voice, double from, double to) const {
    const double window = std::min(kEffectWindow, to - from);
    double best = -1.0;
    double bestAt = from;
    for (double at = from; at + window <= to + 1e-9; at += 0.01) {
      const double rms = recording->voiceLevel(voice, at, at + window).rms;
      if (rms > best) {
        best = rms;
        bestAt = at;
      }
    }
    return {bestAt, bestAt + window};
  }

  struct Effect {
    std::string clip;
    VoiceId voice;
    double start = 0.0;
    double end = 0.0;
  };
  // Runs `play`, then notes the voice it started on `objectName`'s newest source.
  void effect(const char* objectName, const std::function<void()>& play) {
    play();
    AudioSource* source = lastSourceOn(objectName);
    ASSERT_NE(source, nullptr) << objectName;
    ASSERT_TRUE(source->isPlaying()) << objectName;
    const double length = source->clip()->length();
    effects.push_back({source->clip()->name(), source->voice(), now(), now() + length});
  }

  // The crash call as the game makes it, with the draw fixed to `clipId` (9 to 11).
  void crash(int clipId) {
    std::uint32_t seed = 1;
    for (;; ++seed) {
      Random::seed(seed);
      if (Random::range(9, 12) == clipId) break;
    }
    Random::seed(seed);
    effect("Sound", [this] { manager->PlaySound(9, false); });
  }

  Engine engine;
  MusicManager* manager = nullptr;
  AudioRecording* recording = nullptr;
  std::vector<Effect> effects;
};

TEST_F(SoundMixTest, EffectsStandAboveTheEngineLoopAndTheMusicAndTheMixNeverClips) {
  // A ride with the accelerator held throughout and the music on: every effect the game
  // can play over it. The reward count and the result sounds come while the engine's
  // last cycle still plays out after the control panel hides, so they meet it too.
  manager->PlayEngineSound();
  AudioSource* music = manager->bkMusic.get();
  AudioSource* engineLoop = manager->engineObj->getComponent<AudioSource>();
  runFor(1.0);
  effect("ClickSound", [this] { manager->PlayClickSound(); });
  runFor(0.5);
  effect("CharacterSoundObj", [this] { manager->PlayLoudSound(13, false); });
  runFor(1.6);
  effect("CharacterSoundObj", [this] { manager->PlayLoudSound(12, false); });
  runFor(1.6);
  effect("TimeCounterSound", [this] { manager->PlayCountingSound(); });
  runFor(1.0);
  effects.push_back({"02_countdown", effects.back().voice, now(), now() + 1.0});  // the second tick
  runFor(1.0);
  manager->PauseCountingSound();
  runFor(1.0);
  for (int clipId = 9; clipId <= 11; ++clipId) {
    crash(clipId);
    runFor(1.0);
  }
  effect("Sound", [this] { manager->PlaySound(4, false); });
  runFor(1.6);
  effect("Sound", [this] { manager->PlaySound(7, false); });
  runFor(1.5);
  effect("Sound", [this] { manager->PlaySound(8, false); });
  runFor(2.0);
  for (int step = 0; step < 3; ++step) {
    effect("Sound", [this] { manager->PlaySound(6, false); });
    runFor(0.35);
  }
  ASSERT_TRUE(engineLoop->isPlaying());
  ASSERT_TRUE(music->isPlaying());

  const bool print = std::getenv("BIKEGAME_PRINT_LEVELS") != nullptr;
  if (print) std::printf("%-16s %8s %8s %8s %8s %8s\n", "effect", "at s", "rms dB", "engine", "music", "peak dB");
  std::vector<std::string> heard;
  for (const Effect& e : effects) {
    const auto [from, to] = loudestWindow(e.voice, e.start, e.end);
    const AudioLevel level = recording->voiceLevel(e.voice, from, to);
    const double engineDb = recording->voiceLevel(engineLoop->voice(), from, to).rmsDb();
    const double musicDb = recording->voiceLevel(music->voice(), from, to).rmsDb();
    if (print) {
      std::printf("%-16s %8.2f %8.1f %8.1f %8.1f %8.1f\n", e.clip.c_str(), from, level.rmsDb(), engineDb, musicDb,
                  level.peakDb());
    }
    EXPECT_GE(level.rmsDb() - engineDb, kEffectOverBedDb) << e.clip << " at " << e.start << " s";
    EXPECT_GE(level.rmsDb() - musicDb, kEffectOverBedDb) << e.clip << " at " << e.start << " s";
    heard.push_back(e.clip);
  }
  // Every clip a caller plays took part (all but the unused chime).
  std::sort(heard.begin(), heard.end());
  heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
  EXPECT_EQ(heard.size(), 11u);

  const AudioLevel bed = recording->mixLevel(0.0, 1.0);
  const double engineDb = recording->voiceLevel(engineLoop->voice(), 0.0, 1.0).rmsDb();
  const double musicDb = recording->voiceLevel(music->voice(), 0.0, 1.0).rmsDb();
  if (print) {
    std::printf("bed: engine %.1f dB, music %.1f dB, mix %.1f dB rms, peak %.1f dB; whole mix peak %.1f dB\n", engineDb,
                musicDb, bed.rmsDb(), bed.peakDb(), recording->mixLevel(0.0, now()).peakDb());
  }
  if (const char* file = std::getenv("BIKEGAME_MIX_WAV")) {
    std::string error;
    EXPECT_TRUE(recording->writeWav(file, error)) << error;
  }
  // The bed is heard, not a whisper under the cues.
  EXPECT_GT(engineDb, -36.0);
  EXPECT_GT(musicDb, -36.0);
  EXPECT_EQ(recording->clippedFrames(), 0u);
}

TEST_F(SoundMixTest, AMutedTickingAndPausedMusicAddNothingToTheMix) {
  manager->PlayEngineSound();
  manager->PlayCountingSound();
  AudioSource* music = manager->bkMusic.get();
  AudioSource* engineLoop = manager->engineObj->getComponent<AudioSource>();
  AudioSource* ticking = manager->timeCounterObj->getComponent<AudioSource>();
  runFor(1.0);
  // The pause screen: ticking muted; the music paused as PauseBKMusic does.
  manager->MuteCounterSound();
  manager->PauseBKMusic();
  const double from = now();
  runFor(2.0);
  const double to = now();
  EXPECT_TRUE(ticking->isPlaying());
  EXPECT_TRUE(music->isPaused());
  EXPECT_EQ(recording->voiceLevel(ticking->voice(), from, to).peak, 0.0);
  EXPECT_EQ(recording->voiceLevel(music->voice(), from, to).peak, 0.0);
  const AudioLevel engineOnly = recording->voiceLevel(engineLoop->voice(), from, to);
  EXPECT_GT(engineOnly.rms, 0.0);
  EXPECT_NEAR(recording->mixLevel(from, to).rms, engineOnly.rms, 1e-6);

  // Unmuted and resumed, both are heard again.
  manager->recoveyCounterSound();
  music->unPause();
  const double again = now();
  runFor(1.0);
  EXPECT_GT(recording->voiceLevel(ticking->voice(), again, now()).rms, 0.0);
  EXPECT_GT(recording->voiceLevel(music->voice(), again, now()).rms, 0.0);
}

// Every shipped clip, as a player's speaker gets it: sounding, with headroom below full
// scale, centred on zero, and the looping ones (music, ticking, engine) joining end to
// start without a click (the step across the seam is no larger than the steps inside)
// and starting and ending near zero, since a source starts and stops them at any time.
TEST(ShippedSoundClips, SoundWithHeadroomNoOffsetAndSeamlessLoops) {
  registerAudioTypes();
  for (const char* name : kClipNames) {
    std::string error;
    auto clip = AssetDatabase::load<AudioClip>(std::string("Audio/") + name, error);
    ASSERT_TRUE(clip) << name << ": " << error;
    const AudioLevel level = measureClip(*clip);
    EXPECT_GT(level.rmsDb(), -40.0) << name;
    EXPECT_LT(level.peak, 0.95) << name;
    EXPECT_LT(std::abs(level.dc), 0.005) << name;
  }
  for (const char* name : {"00_bkmusic", "02_countdown", "05_engine"}) {
    std::string error;
    const LoopSeam seam = measureLoopSeam(*AssetDatabase::load<AudioClip>(std::string("Audio/") + name, error));
    EXPECT_LE(seam.seamStep, 4.0 * seam.stepRms) << name;
    EXPECT_LE(seam.seamStep, seam.largestStep) << name;
    EXPECT_LE(std::abs(seam.first), seam.stepRms) << name;
    EXPECT_LE(std::abs(seam.last), seam.stepRms) << name;
  }
}

}  // namespace
