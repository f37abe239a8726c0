/*
 * Makes clips from samples in memory, or from a WAVE file by reading only its layout and leaving
 * the samples for later. A clip from a file also goes on a process-wide list of weak references.
 * Either a pass over that list or the first request for samples fills it, and both end in the same
 * read.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace {

// Loaded clips whose samples were not read when they were made (main thread only).
std::vector<std::weak_ptr<const AudioClip>>& pendingClips() {
  static std::vector<std::weak_ptr<const AudioClip>> pending;
  return pending;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                  int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
  clip->channels_ = channels == 2 ? 2 : 1;
  clip->samples_ = std::move(samples);
  // A frame is one sample per channel: 44100 stereo samples make 22050 frames, one second at 22050
  // Hz.
  clip->frames_ = clip->samples_.size() / static_cast<std::size_t>(clip->channels_);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
  // Adding 0.5 before the cast rounds to the nearest frame; a zero or negative length gives no
  // frames.
  const auto frames = static_cast<std::size_t>(seconds > 0.0f ? seconds * static_cast<float>(sampleRate) + 0.5f : 0.0f);
  return fromSamples(std::move(name), std::vector<std::int16_t>(frames, 0), sampleRate, 1);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::filesystem::path& file, std::string& error) {
  WavLayout layout;
  if (!readWavLayout(file, layout, error)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = file.stem().string();
  clip->filePath_ = file;
  clip->sampleRate_ = static_cast<int>(layout.sampleRate);
  clip->channels_ = layout.channels;
  clip->frames_ = layout.frames();
  clip->fileLayout_ = layout;
  clip->samplesRead_ = false;
  pendingClips().push_back(clip);
  return clip;
}

void AudioClip::readPendingSamples() {
  std::vector<std::weak_ptr<const AudioClip>>& pending = pendingClips();
  if (pending.empty()) return;
  for (const std::weak_ptr<const AudioClip>& weak : pending) {
    // The lock keeps the clip alive during the read; a clip that was already read returns at once.
    if (const std::shared_ptr<const AudioClip> clip = weak.lock()) clip->samples();
  }
  pending.clear();
}

void AudioClip::readSamples() const {
  // Set before the read, so a failure is logged once and the file is not tried again on every
  // call.
  samplesRead_ = true;
  WavData data;
  std::string error;
  if (readWavSamples(filePath_, fileLayout_, data, error)) {
    samples_ = std::move(data.samples);
    return;
  }
  Log::error(error + "; it plays as silence");
  samples_.assign(frames_ * static_cast<std::size_t>(channels_), 0);
}

float AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate_) : 0.0f;
}
