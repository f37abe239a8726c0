// The WAV decoder on arbitrary bytes: it refuses what it cannot play and never reads
// past the image; what it accepts survives an encode and a second decode unchanged.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/wav_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that ASan sees any read past the end.
  const std::vector<std::uint8_t> bytes(data, data + size);
  WavData wav;
  std::string error;
  if (!decodeWav(bytes, wav, error)) {
    fuzz::check(!error.empty(), "a refused WAV image has an error text");
    return 0;
  }
  fuzz::check(wav.channels == 1 || wav.channels == 2, "decoded channels are 1 or 2");
  fuzz::check(wav.sampleRate > 0, "decoded sample rate is positive");
  fuzz::check(wav.samples.size() % static_cast<std::size_t>(wav.channels) == 0, "whole sample frames");
  WavData again;
  fuzz::check(decodeWav(encodeWav(wav), again, error), "an encoded image decodes");
  fuzz::check(again.sampleRate == wav.sampleRate && again.channels == wav.channels && again.samples == wav.samples,
              "encode then decode keeps the samples");
  return 0;
}
