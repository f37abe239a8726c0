// Synthesises the game's sound clips as 16-bit mono WAVE files.
//
//   sound_synth OUTPUT_DIR
//
// Writes OUTPUT_DIR/NN_name.wav for every clip of the sound table (ids 0..13), so
// scene data can name them "asset:Audio/NN_name". Everything is computed from fixed
// parameters and a fixed seed: the same build always makes the same files.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;
constexpr double kHalfTurn = kTau / 2.0;

// Peak levels, full scale 1.0. The game plays the engine loop at full volume under every
// effect, and the music at 0.35 and the reward step at 0.3 of full, so the clips carry
// the balance: the engine and the music sit about 12 dB (RMS) below the effects, and an
// effect over both beds still stays under full scale.
constexpr double kEffectPeak = 0.7;
constexpr double kRewardStepPeak = 0.9;  // played at 0.3
constexpr double kMusicPeak = 0.5;       // played at 0.35
constexpr double kEnginePeak = 0.14;

using Buffer = std::vector<double>;

// A small deterministic noise source (xorshift), so files never change between builds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The band-limiting correction of a unit step at phase 0 (polyBLEP), for a wave of `hz`.
double polyBlep(double phase, double hz) {
  const double dt = hz / kRate;
  if (phase < dt) {
    const double x = phase / dt;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - dt) {
    const double x = (phase - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// A pulse wave of `hz` at `phase` (in cycles), its edges band-limited so its upper
// harmonics do not fold back below the Nyquist frequency, and its mean taken out: a
// narrow pulse would otherwise carry a DC offset of 2 * duty - 1.
double square(double phase, double duty, double hz) {
  const double p = phase - std::floor(phase);
  const double falling = p - duty + (p < duty ? 1.0 : 0.0);
  return (p < duty ? 1.0 : -1.0) + polyBlep(p, hz) - polyBlep(falling, hz) + 1.0 - 2.0 * duty;
}
double triangle(double phase) {
  const double p = phase - std::floor(phase);
  return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

// Cycles played by time `t` of a tone of `hz` with a vibrato of `depth` (relative) at
// `rateHz`: the frequency integrated over time, so the pitch swings by `depth` however
// long the note is (hz * vibrato(t) * t would swing wider and wider).
double vibratoPhase(double hz, double t, double depth, double rateHz) {
  const double w = kTau * rateHz;
  return hz * (t + depth * (1.0 - std::cos(w * t)) / w);
}

// Attack/decay/sustain/release envelope of a note `length` seconds long (release after).
double adsr(double t, double length, double attack, double decay, double sustain, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
  if (t < length) return sustain;
  const double r = t - length;
  return r < release ? sustain * (1.0 - r / release) : 0.0;
}

// Adds `voice(t)` for t in [0, seconds) at `start`; with `wrap`, samples past the end
// continue at the start of the buffer (seamless loops).
void mix(Buffer& out, double start, double seconds, const std::function<double(double)>& voice, bool wrap = false) {
  const std::size_t first = samplesFor(start);
  const std::size_t count = samplesFor(seconds);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap || out.empty()) break;
      at %= out.size();
    }
    out[at] += voice(static_cast<double>(i) / kRate);
  }
}

// One-pole low-pass; with `circular`, run twice around the buffer so a loop has no seam.
void lowPass(Buffer& b, double cutoffHz, bool circular = false) {
  const double a = 1.0 - std::exp(-kTau * cutoffHz / kRate);
  double y = 0.0;
  const int passes = circular ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (double& x : b) {
      y += a * (x - y);
      if (pass == passes - 1) x = y;
    }
  }
}

// Turns a loop so it begins (and, being seamless, ends) where it crosses zero: a source
// that starts or stops the loop then starts or stops on silence instead of on a step.
// Of the crossings in the first 50 ms, the one where the wave moves least is taken.
void startAtZeroCrossing(Buffer& b) {
  const std::size_t limit = std::min(b.size(), samplesFor(0.05));
  std::size_t best = 0;
  double bestStep = 0.0;
  for (std::size_t i = 1; i < limit; ++i) {
    if ((b[i - 1] < 0.0) == (b[i] < 0.0)) continue;
    const double step = std::fabs(b[i] - b[i - 1]);
    if (best == 0 || step < bestStep) {
      best = std::fabs(b[i - 1]) < std::fabs(b[i]) ? i - 1 : i;
      bestStep = step;
    }
  }
  std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(best), b.end());
}

void highPass(Buffer& b, double cutoffHz) {
  Buffer low = b;
  lowPass(low, cutoffHz);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] -= low[i];
}

// Scales to `peak` and fades the very ends so one-shots start and stop without a click.
void finish(Buffer& b, double peak, bool fadeEnds) {
  double maxAbs = 0.0;
  for (double x : b) maxAbs = std::max(maxAbs, std::fabs(x));
  if (maxAbs > 0.0) {
    for (double& x : b) x *= peak / maxAbs;
  }
  if (!fadeEnds) return;
  const std::size_t fade = std::min(b.size() / 2, samplesFor(0.004));
  for (std::size_t i = 0; i < fade; ++i) {
    const double g = static_cast<double>(i) / static_cast<double>(fade);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

// --- the clips ---------------------------------------------------------------

// 0: a cheerful 8-bar chiptune loop in C major at 120 bpm (16 s): square lead, triangle
// bass, a soft pulse arpeggio and noise drums. Note tails wrap around, so it loops
// without a seam.
Buffer backgroundMusic() {
  constexpr double kBeat = 0.5;
  constexpr double kEighth = kBeat / 2.0;
  constexpr double kSixteenth = kBeat / 4.0;
  constexpr int kBars = 8;
  Buffer b(samplesFor(kBars * 4 * kBeat), 0.0);
  const int R = -1;  // rest
  // Lead, in eighths, MIDI notes.
  const std::array<int, 64> lead = {
      76, 79, 84, 79, 76, 79, 81, 79,  // C
      74, 79, 83, 79, 74, 79, 83, 86,  // G
      84, 83, 81, 76, 81, 83, 84, 88,  // Am
      86, 84, 81, 77, 81, 84, 86, R,   // F
      88, R,  86, 84, 79, R,  76, 79,  // C
      86, R,  83, 79, 74, 79, 83, R,   // G
      84, 88, 86, 84, 83, 81, 76, 81,  // Am
      77, 81, 84, 81, 79, 83, 86, 83,  // F -> G
  };
  const std::array<int, kBars> roots = {48, 43, 45, 41, 48, 43, 45, 41};
  const std::array<std::array<int, 3>, kBars> chords = {
      {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {59, 62, 67}}};
  for (std::size_t i = 0; i < lead.size(); ++i) {
    if (lead[i] == R) continue;
    const double hz = midiToHz(lead[i]);
    const double len = kEighth * 0.85;
    mix(
        b, static_cast<double>(i) * kEighth, len + 0.06,
        [=](double t) {
          // The vibrato fades in over the first 0.1 s.
          const double phase = hz * t + (vibratoPhase(hz, t, 0.004, 5.5) - hz * t) * std::min(1.0, t / 0.1);
          return 0.30 * square(phase, 0.25, hz) * adsr(t, len, 0.005, 0.05, 0.6, 0.06);
        },
        true);
  }
  for (int bar = 0; bar < kBars; ++bar) {
    // Bass: root, root, fifth, root in eighths, twice per bar.
    const std::array<int, 8> pattern = {0, 0, 7, 0, 0, 12, 7, 0};
    for (int e = 0; e < 8; ++e) {
      const double hz = midiToHz(roots[static_cast<std::size_t>(bar)] + pattern[static_cast<std::size_t>(e)]);
      const double start = (bar * 4 + e * 0.5) * kBeat;
      const double len = kEighth * 0.8;
      mix(
          b, start, len + 0.03,
          [=](double t) { return 0.42 * triangle(hz * t) * adsr(t, len, 0.004, 0.04, 0.8, 0.03); }, true);
    }
    // Arpeggio: quiet 12.5% pulse in sixteenths over the chord.
    for (int s = 0; s < 16; ++s) {
      const auto& chord = chords[static_cast<std::size_t>(bar)];
      const double hz = midiToHz(chord[static_cast<std::size_t>(s % 3)] + 12);
      const double start = bar * 4 * kBeat + s * kSixteenth;
      mix(
          b, start, kSixteenth, [=](double t) { return 0.07 * square(hz * t, 0.125, hz) * std::exp(-t * 18.0); }, true);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, closed hats on the off-beats.
    for (int beat = 0; beat < 4; ++beat) {
      const double at = (bar * 4 + beat) * kBeat;
      if (beat % 2 == 0) {
        mix(
            b, at, 0.18,
            [](double t) {
              const double phase = 50.0 * t + (110.0 / 30.0) * (1.0 - std::exp(-30.0 * t));
              return 0.55 * std::sin(kTau * phase) * std::exp(-t * 14.0);
            },
            true);
      } else {
        Noise n(static_cast<std::uint32_t>(1000 + bar * 4 + beat));
        mix(
            b, at, 0.14,
            [n](double t) mutable {
              return 0.16 * n.next() * std::exp(-t * 24.0) + 0.10 * std::sin(kTau * 190.0 * t) * std::exp(-t * 30.0);
            },
            true);
      }
      Noise hat(static_cast<std::uint32_t>(5000 + bar * 4 + beat));
      double prev = 0.0;
      mix(
          b, at + kEighth, 0.05,
          [hat, prev](double t) mutable {
            const double x = hat.next();
            const double y = x - prev;  // crude high-pass: only the hiss
            prev = x;
            return 0.05 * y * std::exp(-t * 60.0);
          },
          true);
    }
  }
  startAtZeroCrossing(b);
  finish(b, kMusicPeak, false);
  return b;
}

// 1: a short, bright click.
Buffer click() {
  Buffer b(samplesFor(0.06), 0.0);
  mix(b, 0.0, 0.06, [](double t) {
    const double hz = 1800.0 - 6000.0 * t;
    return std::sin(kTau * hz * t) * std::exp(-t * 60.0) + 0.3 * std::sin(kTau * 3600.0 * t) * std::exp(-t * 120.0);
  });
  finish(b, kEffectPeak, true);
  return b;
}

// 2: one wood-block tick followed by silence: the clip is one second long, so a looping
// source ticks once a second.
Buffer countdownTick() {
  Buffer b(samplesFor(1.0), 0.0);
  mix(b, 0.0, 0.2, [](double t) {
    return std::sin(kTau * 1250.0 * t) * std::exp(-t * 25.0) + 0.5 * std::sin(kTau * 2720.0 * t) * std::exp(-t * 60.0);
  });
  finish(b, kEffectPeak, true);
  return b;
}

// 3: a soft two-note chime (no caller plays it).
Buffer chime() {
  Buffer b(samplesFor(0.6), 0.0);
  for (int k = 0; k < 2; ++k) {
    const double hz = midiToHz(k == 0 ? 79 : 84);
    mix(b, k * 0.12, 0.45, [=](double t) {
      return (std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * 2.0 * hz * t)) * std::exp(-t * 7.0);
    });
  }
  finish(b, kEffectPeak, true);
  return b;
}

// 4: the fail sound: three sinking "wah" notes, the last one long with vibrato.
Buffer fail() {
  Buffer b(samplesFor(1.5), 0.0);
  const std::array<int, 3> notes = {67, 66, 65};
  for (int k = 0; k < 3; ++k) {
    const double hz = midiToHz(notes[static_cast<std::size_t>(k)]);
    const double len = k < 2 ? 0.26 : 0.75;
    mix(b, k * 0.3, len + 0.12, [=](double t) {
      // The last note bends down by 6% over its length, with a vibrato.
      constexpr double kBend = 0.06;
      const double bent = k < 2 ? 0.0 : (t < len ? kBend * t * t / (2.0 * len) : kBend * (t - len / 2.0));
      const double phase = k < 2 ? hz * t : vibratoPhase(hz, t, 0.012, 6.0) - hz * bent;
      const double f = hz * (1.0 - (k < 2 ? 0.0 : kBend * std::min(1.0, t / len)));
      const double wah = 0.5 + 0.5 * std::sin(kTau * (k < 2 ? 3.0 : 2.0) * t - 1.5);
      return (square(phase, 0.5, f) * (0.35 + 0.3 * wah) + 0.3 * triangle(phase)) * adsr(t, len, 0.01, 0.08, 0.8, 0.12);
    });
  }
  lowPass(b, 2400.0);
  finish(b, kEffectPeak, true);
  return b;
}

// 5: the engine loop: a 60 Hz buzz with firing pulses at 20 Hz and rumble. Every part
// is periodic within the clip's one second, so it loops without a seam.
Buffer engineLoop() {
  Buffer b(samplesFor(1.0), 0.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double tone = 0.0;
    for (int k = 1; k <= 10; ++k) tone += std::sin(kTau * 60.0 * k * t + 0.7 * k) / k;
    const double pulse = 0.55 + 0.45 * std::pow(0.5 + 0.5 * std::sin(kTau * 20.0 * t), 3.0);
    b[i] = tone * pulse;
  }
  Buffer rumble(b.size(), 0.0);
  Noise n(77);
  for (double& x : rumble) x = n.next();
  lowPass(rumble, 180.0, true);
  lowPass(rumble, 180.0, true);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += 2.5 * rumble[i];
  lowPass(b, 1400.0, true);
  startAtZeroCrossing(b);
  finish(b, kEnginePeak, false);
  return b;
}

// 6: the reward step: a quick two-note coin blip.
Buffer rewardStep() {
  Buffer b(samplesFor(0.3), 0.0);
  // Each note fades in and out over 3 ms, so the change of note does not click.
  const auto note = [](int midi, double length, double decay) {
    const double hz = midiToHz(midi);
    return [=](double t) {
      const double edges = std::min({1.0, t / 0.003, (length - t) / 0.003});
      return square(hz * t, 0.5, hz) * 0.8 * std::exp(-t * decay) * std::max(0.0, edges);
    };
  };
  mix(b, 0.0, 0.07, note(83, 0.07, 8.0));
  mix(b, 0.07, 0.23, note(88, 0.23, 11.0));
  lowPass(b, 5000.0);
  finish(b, kRewardStepPeak, true);
  return b;
}

// 7: time over: three alarm beeps and a low closing buzz.
Buffer timeOver() {
  Buffer b(samplesFor(1.4), 0.0);
  for (int k = 0; k < 3; ++k) {
    mix(b, k * 0.22, 0.16, [](double t) {
      return (square(880.0 * t, 0.5, 880.0) * 0.5 + std::sin(kTau * 1760.0 * t) * 0.3) *
             adsr(t, 0.14, 0.005, 0.02, 0.9, 0.02);
    });
  }
  mix(b, 0.7, 0.7, [](double t) {
    return (square(220.0 * t, 0.5, 220.0) * 0.5 + square(221.5 * t, 0.5, 221.5) * 0.4) *
           adsr(t, 0.5, 0.01, 0.1, 0.8, 0.2);
  });
  lowPass(b, 3000.0);
  finish(b, kEffectPeak, true);
  return b;
}

// 8: level won: a rising arpeggio into a held major chord with a little sparkle.
Buffer levelWon() {
  Buffer b(samplesFor(1.9), 0.0);
  const std::array<int, 4> run = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    const double hz = midiToHz(run[static_cast<std::size_t>(k)]);
    mix(b, k * 0.11, 0.2,
        [=](double t) { return square(hz * t, 0.25, hz) * 0.5 * adsr(t, 0.1, 0.005, 0.03, 0.7, 0.08); });
  }
  const std::array<int, 4> chord = {72, 76, 79, 84};
  for (int note : chord) {
    const double hz = midiToHz(note);
    mix(b, 0.46, 1.4, [=](double t) {
      return (square(vibratoPhase(hz, t, 0.003, 5.0), 0.5, hz) * 0.18 + triangle(hz * t) * 0.2) *
             adsr(t, 0.9, 0.01, 0.2, 0.7, 0.5);
    });
  }
  for (int k = 0; k < 6; ++k) {
    const double hz = midiToHz(96 + (k % 3) * 4);
    mix(b, 0.5 + k * 0.09, 0.25, [=](double t) { return std::sin(kTau * hz * t) * 0.2 * std::exp(-t * 14.0); });
  }
  lowPass(b, 6000.0);
  finish(b, kEffectPeak, true);
  return b;
}

// 9: crash, a heavy thud: a sinking low thump under a burst of dark noise.
Buffer crashThud() {
  Buffer b(samplesFor(0.7), 0.0);
  mix(b, 0.0, 0.7, [](double t) {
    const double phase = 45.0 * t + (90.0 / 12.0) * (1.0 - std::exp(-12.0 * t));
    return std::sin(kTau * phase) * std::exp(-t * 7.0);
  });
  Buffer noise(b.size(), 0.0);
  Noise n(9);
  mix(noise, 0.0, 0.7, [&n](double t) { return n.next() * std::exp(-t * 9.0); });
  lowPass(noise, 500.0);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += 2.2 * noise[i];
  finish(b, kEffectPeak, true);
  return b;
}

// 10: crash, a metallic clank: inharmonic ringing partials over a noise hit.
Buffer crashClank() {
  Buffer b(samplesFor(0.9), 0.0);
  const std::array<double, 5> partials = {523.0, 811.0, 1297.0, 1913.0, 2671.0};
  for (std::size_t k = 0; k < partials.size(); ++k) {
    const double hz = partials[k];
    const double decay = 5.0 + 3.0 * static_cast<double>(k);
    mix(b, 0.0, 0.9, [=](double t) {
      return std::sin(kTau * hz * t + static_cast<double>(k)) * std::exp(-t * decay) / (1.0 + 0.4 * k);
    });
  }
  Noise n(10);
  mix(b, 0.0, 0.08, [&n](double t) { return 0.8 * n.next() * std::exp(-t * 50.0); });
  finish(b, kEffectPeak, true);
  return b;
}

// 11: crash, a crunchy smash: several noise impacts in quick succession.
Buffer crashSmash() {
  Buffer b(samplesFor(0.85), 0.0);
  Noise n(11);
  const std::array<double, 5> hits = {0.0, 0.07, 0.16, 0.27, 0.41};
  for (std::size_t k = 0; k < hits.size(); ++k) {
    const double gain = 1.0 / (1.0 + 0.5 * static_cast<double>(k));
    mix(b, hits[k], 0.4, [&n, gain](double t) { return gain * n.next() * std::exp(-t * 16.0); });
  }
  Buffer body = b;
  lowPass(body, 900.0);
  highPass(b, 1500.0);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0.6 * b[i] + 1.6 * body[i];
  mix(b, 0.0, 0.3,
      [](double t) { return 0.5 * std::sin(kTau * (70.0 + 60.0 * std::exp(-20.0 * t)) * t) * std::exp(-t * 10.0); });
  finish(b, kEffectPeak, true);
  return b;
}

// 12: flip: a whoosh, noise swept up and back down through a resonant band.
Buffer flip() {
  const double seconds = 0.7;
  Buffer b(samplesFor(seconds), 0.0);
  Noise n(12);
  double low = 0.0;
  double band = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / seconds;
    const double centre = 300.0 + 2200.0 * std::sin(kHalfTurn * u);
    // Chamberlin state-variable band-pass.
    const double f = 2.0 * std::sin(kTau * 0.5 * centre / kRate);
    const double q = 0.35;
    const double high = n.next() - low - q * band;
    band += f * high;
    low += f * band;
    b[i] = band * std::sin(kHalfTurn * u);
  }
  finish(b, kEffectPeak, true);
  return b;
}

// 13: in the air: a rising, wobbling "wheee".
Buffer inTheAir() {
  const double seconds = 0.9;
  Buffer b(samplesFor(seconds), 0.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / seconds;
    const double hz = (420.0 + 520.0 * u * u * (3.0 - 2.0 * u)) * (1.0 + 0.025 * std::sin(kTau * 7.0 * t));
    phase += hz / kRate;
    const double env = std::min(1.0, t / 0.05) * (1.0 - u) * (1.0 - u * 0.3);
    // Pure partials: a triangle's upper harmonics would fold back below the Nyquist
    // frequency as the pitch rises.
    b[i] = (std::sin(kTau * phase) + 0.35 * std::sin(2.0 * kTau * phase) + 0.15 * std::sin(3.0 * kTau * phase)) * env;
  }
  finish(b, kEffectPeak, true);
  return b;
}

struct ClipSpec {
  const char* file;
  Buffer (*make)();
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "sound_synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  const std::array<ClipSpec, 14> clips = {{
      {"00_bkmusic.wav", backgroundMusic},
      {"01_click.wav", click},
      {"02_countdown.wav", countdownTick},
      {"03_chime.wav", chime},
      {"04_fail.wav", fail},
      {"05_engine.wav", engineLoop},
      {"06_reward_step.wav", rewardStep},
      {"07_time_over.wav", timeOver},
      {"08_level_won.wav", levelWon},
      {"09_crash_thud.wav", crashThud},
      {"10_crash_clank.wav", crashClank},
      {"11_crash_smash.wav", crashSmash},
      {"12_flip.wav", flip},
      {"13_in_the_air.wav", inTheAir},
  }};
  for (const ClipSpec& spec : clips) {
    const Buffer samples = spec.make();
    WavData data;
    data.sampleRate = kRate;
    data.channels = 1;
    data.samples.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double s = std::clamp(samples[i], -1.0, 1.0);
      data.samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
    }
    std::string error;
    if (!writeWavFile(dir / spec.file, data, error)) {
      std::fprintf(stderr, "sound_synth: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
