/*
 * Builds clips from samples, silence or a WAVE file. All three ways end in fromSamples(), which
 * replaces an unusable rate with 22050 and treats any channel count but 2 as mono.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/wav_file.h"

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                  int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
  clip->channels_ = channels == 2 ? 2 : 1;
  clip->samples_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
  // Adding 0.5 before the cast rounds to the nearest frame. Zero or negative seconds give a clip
  // without frames, which AudioBackend::play() refuses.
  const auto frames = static_cast<std::size_t>(seconds > 0.0f ? seconds * static_cast<float>(sampleRate) + 0.5f : 0.0f);
  return fromSamples(std::move(name), std::vector<std::int16_t>(frames, 0), sampleRate, 1);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::filesystem::path& file, std::string& error) {
  WavData data;
  if (!readWavFile(file, data, error)) return nullptr;
  auto clip = fromSamples(file.stem().string(), std::move(data.samples), data.sampleRate, data.channels);
  clip->filePath_ = file;
  return clip;
}

float AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate_) : 0.0f;
}
