#pragma once

// RIFF/WAVE encoding and decoding of PCM sample data.
//
// Self-contained (standard library only) so that build-time tools can compile it on
// its own, before the engine library exists.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  // Interleaved signed 16-bit samples; 8-bit files are widened on decode.
  std::vector<std::int16_t> samples;

  // Sample frames (one sample per channel).
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Where the samples of a WAVE file are and how to read them.
struct WavLayout {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bits = 0;
  std::size_t dataOffset = 0;
  std::size_t dataBytes = 0;  // whole sample frames only

  std::size_t frames() const;
};

// Decodes an uncompressed PCM WAVE image (8 or 16 bits, 1 or 2 channels). Returns
// false and sets `error` for anything else, for truncated data and for absurd headers;
// never reads past `bytes`.
bool decodeWav(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error);
// What decodeWav would accept or refuse (with the same reason, after the file's name),
// from the file's chunk headers alone, and where the samples are.
bool readWavLayout(const std::filesystem::path& file, WavLayout& out, std::string& error);
// The samples `layout` (from readWavLayout) found; false when they cannot be read.
bool readWavSamples(const std::filesystem::path& file, const WavLayout& layout, WavData& out, std::string& error);
// The whole file: its layout, then its samples.
bool readWavFile(const std::filesystem::path& file, WavData& out, std::string& error);

// A canonical 44-byte-header 16-bit PCM WAVE image of `data`.
std::vector<std::uint8_t> encodeWav(const WavData& data);
bool writeWavFile(const std::filesystem::path& file, const WavData& data, std::string& error);
