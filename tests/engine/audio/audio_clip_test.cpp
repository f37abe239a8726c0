#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/audio/audio_types.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"

namespace {

TEST(AudioClip, LengthFollowsFramesAndRate) {
  // Length is frames over rate: 11025 / 22050 = 0.5 s. The stereo samples are interleaved, so
  // 44100 of them make 22050 frames, again 0.5 s at 44100.
  auto mono = AudioClip::fromSamples("m", std::vector<std::int16_t>(11025), 22050, 1);
  auto stereo = AudioClip::fromSamples("s", std::vector<std::int16_t>(44100), 44100, 2);
  EXPECT_FLOAT_EQ(mono->length(), 0.5f);
  EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
  EXPECT_EQ(mono->name(), "m");
  EXPECT_NEAR(AudioClip::silence("x", 1.25f)->length(), 1.25f, 1e-4f);
}

// The build synthesises the sound table; each clip loads by its scene-data path.
TEST(AudioClip, GeneratedSoundTableLoadsByAssetPath) {
  registerAudioTypes();
  const char* names[] = {"00_bkmusic",     "01_click",       "02_countdown", "03_chime",     "04_fail",
                         "05_engine",      "06_reward_step", "07_time_over", "08_level_won", "09_crash_thud",
                         "10_crash_clank", "11_crash_smash", "12_flip",      "13_in_the_air"};
  for (const char* name : names) {
    std::string error;
    auto clip = AssetDatabase::load<AudioClip>(std::string("Audio/") + name, error);
    ASSERT_TRUE(clip) << name << ": " << error;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.0f) << name;
    EXPECT_LT(clip->length(), 20.0f) << name;
  }
  std::string error;
  auto music = AssetDatabase::load<AudioClip>("Audio/00_bkmusic", error);
  EXPECT_GE(music->length(), 8.0f);
  EXPECT_LE(music->length(), 16.0f);
  // One tick per second when it loops.
  EXPECT_NEAR(AssetDatabase::load<AudioClip>("Audio/02_countdown", error)->length(), 1.0f, 1e-3f);
  // The engine loop is seamless: its last sample leads smoothly into its first.
  auto engineLoop = AssetDatabase::load<AudioClip>("Audio/05_engine", error);
  const auto& s = engineLoop->samples();
  // The samples are promoted to int before the subtraction, so the difference cannot overflow 16
  // bits. A step of 600 is under 2% of full scale.
  EXPECT_LT(std::abs(s.front() - s.back()), 600);
}

// A loaded clip knows its length from the file's header; the samples are read when
// first asked for, and ones that can no longer be read play as silence of that length.
TEST(AudioClip, SamplesAreReadWhenFirstAskedFor) {
  const auto dir = std::filesystem::temp_directory_path() / ("bikegame_audio_clip_test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WavData tone;
  tone.sampleRate = 8000;
  tone.channels = 2;
  tone.samples = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string error;
  for (const bool removed : {false, true}) {
    const auto file = dir / (removed ? "gone.wav" : "kept.wav");
    ASSERT_TRUE(writeWavFile(file, tone, error)) << error;
    auto clip = AudioClip::loadWav(file, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frames(), 4u);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
    if (removed) std::filesystem::remove(file);
    const Log::Capture log;
    EXPECT_EQ(clip->samples(), removed ? std::vector<std::int16_t>(8, 0) : tone.samples);
    const std::vector<std::string> lines = log.texts();
    EXPECT_EQ(lines.size(), removed ? 1u : 0u);
    if (removed && !lines.empty()) {
      EXPECT_NE(lines[0].find("gone.wav; it plays as silence"), std::string::npos) << lines[0];
    }
    EXPECT_EQ(&clip->samples(), &clip->samples());  // read once
    EXPECT_EQ(clip->frames(), 4u);
  }
  std::filesystem::remove_all(dir);
}

// readPendingSamples reads what loaded clips still owe, so a file removed afterwards
// (or a first play during a ride) no longer needs the file; clips already freed are passed by.
TEST(AudioClip, PendingSamplesAreReadInOneGo) {
  const auto dir = std::filesystem::temp_directory_path() / ("bikegame_audio_pending_test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WavData tone;
  tone.sampleRate = 8000;
  tone.samples = {9, -9, 9, -9};
  std::string error;
  ASSERT_TRUE(writeWavFile(dir / "a.wav", tone, error)) << error;
  ASSERT_TRUE(writeWavFile(dir / "b.wav", tone, error)) << error;
  auto kept = AudioClip::loadWav(dir / "a.wav", error);
  auto freed = AudioClip::loadWav(dir / "b.wav", error);
  ASSERT_TRUE(kept && freed) << error;
  freed.reset();
  AudioClip::readPendingSamples();
  std::filesystem::remove_all(dir);
  const Log::Capture log;
  EXPECT_EQ(kept->samples(), tone.samples);
  EXPECT_TRUE(log.texts().empty());
  AudioClip::readPendingSamples();  // nothing left to read
}

TEST(AudioClip, MissingClipIsALoadError) {
  registerAudioTypes();
  std::string error;
  EXPECT_FALSE(AssetDatabase::load<AudioClip>("Audio/no_such_clip", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
