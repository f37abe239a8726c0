/*
 * Mixes voices into a growing mono recording and keeps each voice's unclipped share in a track of
 * its own. render() appends one stretch at a time, reading the voice states without changing them,
 * so the caller must advance the voices between calls. The level queries turn seconds into frame
 * ranges with frameAt() and measure either the clipped mix or a fresh sum of the chosen tracks.
 */
#include "engine/audio/audio_recording.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_file.h"

namespace {
// The clip's mono sample at `seconds`, linearly interpolated between frames.
float sampleAt(const AudioClip& clip, double seconds) {
  const double at = seconds * clip.sampleRate();
  const auto frames = clip.frames();
  const auto index = static_cast<std::size_t>(at);
  if (index >= frames) return 0.0f;
  const auto channels = static_cast<std::size_t>(clip.channels());
  const std::vector<std::int16_t>& s = clip.samples();
  auto frameValue = [&](std::size_t f) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) sum += static_cast<float>(s[f * channels + c]);
    return sum / (32768.0f * static_cast<float>(channels));
  };
  const float a = frameValue(index);
  // The last frame is held as it is, not blended towards the first one, even when the voice loops.
  if (index + 1 >= frames) return a;
  // At frame position 10.25 the result is three quarters frame 10 and one quarter frame 11.
  const auto w = static_cast<float>(at - static_cast<double>(index));
  return a + (frameValue(index + 1) - a) * w;
}
}  // namespace

std::size_t AudioRecording::frameAt(double seconds) const {
  if (seconds <= 0.0) return 0;
  return std::min(mix_.size(), static_cast<std::size_t>(std::lround(seconds * sampleRate_)));
}

AudioRecording::Track& AudioRecording::trackFor(const VoiceState& voice) {
  // Voices are rendered in the order they started, so a live voice's track is near the end.
  for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it) {
    if (it->serial == voice.serial) return *it;
  }
  // Growing tracks_ may move the existing tracks, so a returned reference is good only until the
  // next new voice.
  Track& track = tracks_.emplace_back();
  track.serial = voice.serial;
  track.clip = voice.clip->name();
  // render() extends mix_ only after all voices are done, so this is still the first frame of the
  // current stretch.
  track.first = mix_.size();
  return track;
}

void AudioRecording::render(const VoiceState* voices, int count, std::size_t frames) {
  if (frames == 0) return;
  const std::size_t start = mix_.size();
  sum_.assign(frames, 0.0f);
  const double step = 1.0 / sampleRate_;
  for (int i = 0; i < count; ++i) {
    const VoiceState& v = voices[i];
    if (!v.active || v.paused) continue;
    Track& track = trackFor(v);
    const double length = v.clip->length();
    const float gain = v.effectiveVolume();
    const std::size_t offset = start - track.first;
    for (std::size_t k = 0; k < frames; ++k) {
      // Computed from the stretch's start each time, so rounding errors do not add up over the
      // frames.
      double at = v.position + static_cast<double>(k) * step;
      if (at >= length) {
        if (!v.loop || length <= 0.0) break;
        at = std::fmod(at, length);
      }
      const float s = sampleAt(*v.clip, at) * gain;
      // A paused voice adds nothing, so its track falls behind; the resize fills that gap with
      // silence. With first at 100, 50 samples played and a resume at frame 200, samples 50 to 99
      // become zero and the new one lands at 100.
      if (track.samples.size() < offset + k + 1) track.samples.resize(offset + k + 1, 0.0f);
      track.samples[offset + k] = s;
      sum_[k] += s;
    }
  }
  mix_.resize(start + frames);
  for (std::size_t k = 0; k < frames; ++k) {
    const float s = sum_[k];
    // Counted on the raw sum, since the clamp below removes the evidence.
    if (s > 1.0f || s < -1.0f) ++clippedFrames_;
    mix_[start + k] = std::clamp(s, -1.0f, 1.0f);
  }
}

AudioLevel AudioRecording::mixLevel(double from, double to) const {
  const std::size_t a = frameAt(from);
  // A window whose end lies before its start becomes empty; otherwise b - a would wrap to a huge
  // unsigned size.
  const std::size_t b = std::max(a, frameAt(to));
  return measureLevel(std::span<const float>(mix_).subspan(a, b - a));
}

AudioLevel AudioRecording::tracksLevel(const std::function<bool(const Track&)>& chosen, double from, double to) const {
  const std::size_t a = frameAt(from);
  const std::size_t b = std::max(a, frameAt(to));
  // Starts as silence, so frames where no chosen track sounds still count and lower the RMS. The
  // sum is not clipped, so its peak may exceed 1.0.
  std::vector<float> window(b - a, 0.0f);
  for (const Track& track : tracks_) {
    if (!chosen(track)) continue;
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
      const std::size_t at = track.first + i;
      if (at >= a && at < b) window[at - a] += track.samples[i];
    }
  }
  return measureLevel(window);
}

AudioLevel AudioRecording::voiceLevel(VoiceId id, double from, double to) const {
  return tracksLevel([&](const Track& t) { return id && t.serial == id.serial; }, from, to);
}

AudioLevel AudioRecording::clipLevel(std::string_view clipName, double from, double to) const {
  return tracksLevel([&](const Track& t) { return t.clip == clipName; }, from, to);
}

double AudioRecording::clipStart(std::string_view clipName) const {
  // Tracks are added in the order voices are first rendered, so the first match is the earliest.
  for (const Track& track : tracks_) {
    if (track.clip == clipName) return static_cast<double>(track.first) / sampleRate_;
  }
  return -1.0;
}

bool AudioRecording::writeWav(const std::filesystem::path& file, std::string& error) const {
  WavData data;
  data.sampleRate = sampleRate_;
  data.channels = 1;
  data.samples.resize(mix_.size());
  for (std::size_t i = 0; i < mix_.size(); ++i) {
    // Full scale 1.0 scales to 32768, one more than 16 bits can hold, so it is clamped to 32767.
    data.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix_[i] * 32768.0f, -32768.0f, 32767.0f)));
  }
  return writeWavFile(file, data, error);
}
