// The WAV decoder on arbitrary bytes: it refuses what it cannot play and never reads
// past the image; what it accepts survives an encode and a second decode unchanged.
// The same bytes as a file: reading only its layout accepts and refuses alike, and
// its samples then read as the decoder's.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/audio/wav_file.h"
#include "fuzz_support.h"

namespace {
namespace fs = std::filesystem;

// In memory-backed /dev/shm where there is one.
const fs::path& imageFile() {
  static const fs::path file = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                               ("bikegame-fuzz-wav-" + std::to_string(getpid()) + ".wav");
  return file;
}

void writeImage(const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(imageFile().c_str(), "wb");
  fuzz::check(f != nullptr, "the scratch file opens");
  if (!bytes.empty()) fuzz::check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "the image is written");
  std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that ASan sees any read past the end.
  const std::vector<std::uint8_t> bytes(data, data + size);
  WavData wav;
  std::string error;
  const bool decodes = decodeWav(bytes, wav, error);
  writeImage(bytes);
  WavLayout layout;
  std::string layoutError;
  fuzz::check(readWavLayout(imageFile(), layout, layoutError) == decodes, "the file's layout agrees with decoding");
  if (!decodes) {
    fuzz::check(!error.empty(), "a refused WAV image has an error text");
    fuzz::check(layoutError == imageFile().string() + ": " + error, "the layout refuses it for the same reason");
    return 0;
  }
  fuzz::check(wav.channels == 1 || wav.channels == 2, "decoded channels are 1 or 2");
  fuzz::check(wav.sampleRate > 0, "decoded sample rate is positive");
  fuzz::check(wav.samples.size() % static_cast<std::size_t>(wav.channels) == 0, "whole sample frames");
  fuzz::check(layout.frames() == wav.frames() && layout.channels == wav.channels &&
                  static_cast<int>(layout.sampleRate) == wav.sampleRate,
              "the layout gives the decoded format and length");
  WavData read;
  fuzz::check(readWavSamples(imageFile(), layout, read, layoutError) && read.samples == wav.samples,
              "the samples read from the file are the decoded ones");
  WavData again;
  fuzz::check(decodeWav(encodeWav(wav), again, error), "an encoded image decodes");
  fuzz::check(again.sampleRate == wav.sampleRate && again.channels == wav.channels && again.samples == wav.samples,
              "encode then decode keeps the samples");
  return 0;
}
