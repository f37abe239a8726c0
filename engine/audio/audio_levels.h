#pragma once

// Loudness figures of a stretch of sound, for tests and content tools.
//
// Samples are floats at full scale 1.0 (a 16-bit sample s reads as s / 32768). Levels
// in decibels are relative to full scale (dBFS); silence reads as kSilenceDb.

#include <cstddef>
#include <span>

class AudioClip;

struct AudioLevel {
  static constexpr double kSilenceDb = -120.0;

  double rms = 0.0;
  double peak = 0.0;  // largest absolute sample
  double dc = 0.0;    // mean sample
  std::size_t frames = 0;

  double rmsDb() const;
  double peakDb() const;
};

// 20 log10(amplitude), kSilenceDb at or below 1e-6.
double amplitudeToDb(double amplitude);

AudioLevel measureLevel(std::span<const float> samples);

// A clip's frames as mono floats (channels averaged).
void clipToMono(const AudioClip& clip, std::span<float> out);
AudioLevel measureClip(const AudioClip& clip);

// How a clip joins end to start when it loops: the step from its last frame to its
// first against the steps between neighbouring frames inside it.
struct LoopSeam {
  double first = 0.0;        // the first and last samples: a source starting or
  double last = 0.0;         // stopping the loop steps from or to silence by these
  double seamStep = 0.0;     // |first - last|
  double largestStep = 0.0;  // largest |x[i+1] - x[i]| inside the clip
  double stepRms = 0.0;      // RMS of the inside steps
};
LoopSeam measureLoopSeam(const AudioClip& clip);
