#pragma once

// A sound: decoded 16-bit PCM samples and where they came from.
//
// Clips are assets: scene data names them "asset:Audio/NAME", which loads
// Audio/NAME.wav from the asset roots once and shares it (the loader is added by
// registerAudioTypes()). Code and tests may also make clips from samples directly.
// A clip never changes after it was made, so back ends may cache device copies of it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset.h"

class AudioClip : public Asset {
 public:
  AudioClip() = default;

  // A clip of interleaved samples; `sampleRate` in Hz, `channels` 1 or 2.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                int channels = 1);
  // A silent clip `seconds` long (tests and placeholders).
  static std::shared_ptr<AudioClip> silence(std::string name, float seconds, int sampleRate = 22050);
  // The WAVE file at `file`; nullptr and `error` set when it cannot be read.
  static std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string& error);

  // The file name without extension, or the name given to fromSamples().
  const std::string& name() const { return name_; }
  // Empty for clips made from samples.
  const std::filesystem::path& filePath() const { return filePath_; }

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Seconds of sound.
  float length() const;
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  std::filesystem::path filePath_;
  int sampleRate_ = 22050;
  int channels_ = 1;
  std::vector<std::int16_t> samples_;
};
