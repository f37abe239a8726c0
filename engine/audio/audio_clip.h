#pragma once

// A sound: decoded 16-bit PCM samples and where they came from.
//
// Clips are assets: scene data names them "asset:Audio/NAME", which loads
// Audio/NAME.wav from the asset roots once and shares it (the loader is added by
// registerAudioTypes()). Code and tests may also make clips from samples directly.
// A clip never changes after it was made, so back ends may cache device copies of it.
//
// A file's header is read when the clip is loaded (a file that cannot be played is a
// load error then); its samples when they are first asked for, or at the latest by
// readPendingSamples(), which the audio system calls from the second frame on: the
// first frame is shown without reading a sound, and no ride reads one from a file the
// first time it plays. Samples that cannot be read then (the file went away or
// changed) are logged and play as silence of the clip's length.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"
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
  // Reads the samples of every loaded clip still alive that has not read them yet.
  // Cheap when there is none (the usual frame).
  static void readPendingSamples();

  // The file name without extension, or the name given to fromSamples().
  const std::string& name() const { return name_; }
  // Empty for clips made from samples.
  const std::filesystem::path& filePath() const { return filePath_; }

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  // Seconds of sound.
  float length() const;
  // Interleaved samples, frames() * channels() of them; read from the file on the
  // first call for a loaded clip.
  const std::vector<std::int16_t>& samples() const {
    if (!samplesRead_) readSamples();
    return samples_;
  }

 private:
  void readSamples() const;

  std::string name_;
  std::filesystem::path filePath_;
  int sampleRate_ = 22050;
  int channels_ = 1;
  std::size_t frames_ = 0;
  WavLayout fileLayout_;  // where a loaded clip's samples are in its file
  mutable bool samplesRead_ = true;
  mutable std::vector<std::int16_t> samples_;
};
