/*
 * Measures loudness and loop joins on mono float samples. The clip functions first average the
 * channels with clipToMono() and then work on that copy, so opposite signals in two channels
 * cancel out.
 */
#include "engine/audio/audio_levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"

double amplitudeToDb(double amplitude) {
  // Half amplitude gives about -6 dB. At 1e-6 the formula itself reaches -120, so the floor joins
  // without a jump and log10 never sees zero.
  return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : AudioLevel::kSilenceDb;
}

double AudioLevel::rmsDb() const { return amplitudeToDb(rms); }
double AudioLevel::peakDb() const { return amplitudeToDb(peak); }

AudioLevel measureLevel(std::span<const float> samples) {
  AudioLevel level;
  level.frames = samples.size();
  if (samples.empty()) return level;
  double sum = 0.0;
  double squares = 0.0;
  for (float s : samples) {
    sum += s;
    squares += static_cast<double>(s) * s;
    level.peak = std::max(level.peak, static_cast<double>(std::fabs(s)));
  }
  const auto n = static_cast<double>(samples.size());
  level.dc = sum / n;
  level.rms = std::sqrt(squares / n);
  return level;
}

void clipToMono(const AudioClip& clip, std::span<float> out) {
  const auto channels = static_cast<std::size_t>(clip.channels());
  const std::vector<std::int16_t>& samples = clip.samples();
  // Stops at the shorter of the two; entries of out beyond the clip's end are left as they were.
  const std::size_t frames = std::min(out.size(), clip.frames());
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) sum += static_cast<float>(samples[f * channels + c]);
    // Stereo samples 16384 and 0 give 16384 / 65536 = 0.25.
    out[f] = sum / (32768.0f * static_cast<float>(channels));
  }
}

AudioLevel measureClip(const AudioClip& clip) {
  std::vector<float> mono(clip.frames());
  clipToMono(clip, mono);
  return measureLevel(mono);
}

LoopSeam measureLoopSeam(const AudioClip& clip) {
  LoopSeam seam;
  std::vector<float> mono(clip.frames());
  clipToMono(clip, mono);
  // A single frame has no step, and the division by size - 1 below needs at least two.
  if (mono.size() < 2) return seam;
  double squares = 0.0;
  for (std::size_t i = 1; i < mono.size(); ++i) {
    const double step = std::fabs(static_cast<double>(mono[i]) - mono[i - 1]);
    seam.largestStep = std::max(seam.largestStep, step);
    squares += step * step;
  }
  seam.stepRms = std::sqrt(squares / static_cast<double>(mono.size() - 1));
  seam.first = mono.front();
  seam.last = mono.back();
  // For the frames 0, 0.1, 0.2 the seam step is 0.2 against a largest inside step of 0.1, so the
  // loop jumps harder than the sound itself does.
  seam.seamStep = std::fabs(seam.first - seam.last);
  return seam;
}
