#pragma once

// What the silent back end would have played: the mix and each voice's share of it,
// as mono floats at full scale 1.0.
//
// The mix follows the device's rules: each voice's samples times its volume (0 while
// muted), nothing while paused, looping voices wrapping to their start and one-shots
// ending with their clip; the voices are summed and the sum clipped to full scale, as
// the device clips. Times are seconds since the recording started.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_levels.h"

class AudioRecording {
 public:
  explicit AudioRecording(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 22050) {}

  int sampleRate() const { return sampleRate_; }
  double seconds() const { return static_cast<double>(mix_.size()) / sampleRate_; }
  // The clipped mix.
  const std::vector<float>& mix() const { return mix_; }
  // Frames at which the sum of the voices went past full scale.
  std::size_t clippedFrames() const { return clippedFrames_; }

  // Levels over [from, to) seconds; the part of the window past the end of the
  // recording counts as not recorded (it is left out).
  AudioLevel mixLevel(double from, double to) const;
  // One voice's share, silence where it did not sound.
  AudioLevel voiceLevel(VoiceId id, double from, double to) const;
  // The summed share of every voice that played the clip named `clipName`.
  AudioLevel clipLevel(std::string_view clipName, double from, double to) const;
  // When the first voice of `clipName` started, or a negative value if none did.
  double clipStart(std::string_view clipName) const;

  // The clipped mix as a 16-bit mono WAVE file (to look at or listen to).
  bool writeWav(const std::filesystem::path& file, std::string& error) const;

  // Mixes `frames` more frames of `voices` (their state before this stretch plays).
  void render(const VoiceState* voices, int count, std::size_t frames);

 private:
  struct Track {
    std::uint32_t serial = 0;
    std::string clip;
    std::size_t first = 0;  // recording frame of samples[0]
    std::vector<float> samples;
  };

  std::size_t frameAt(double seconds) const;
  Track& trackFor(const VoiceState& voice);
  AudioLevel tracksLevel(const std::function<bool(const Track&)>& chosen, double from, double to) const;

  int sampleRate_;
  std::vector<float> mix_;
  std::vector<float> sum_;  // scratch: this stretch's unclipped sum
  std::vector<Track> tracks_;
  std::size_t clippedFrames_ = 0;
};
