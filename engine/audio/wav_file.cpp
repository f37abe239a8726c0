#include "engine/audio/wav_file.h"

#include <cstring>
#include <fstream>

#include "engine/core/whole_file.h"

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFmtMinBytes = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;
// Larger files are not sound effects; refusing them keeps a bad header from asking
// for gigabytes.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} * 1024 * 1024;

std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

bool decodeWav(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error) {
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bits = 0;
  std::size_t pos = 12;
  // Chunks may come in any order; "fmt " must precede "data" to interpret it.
  while (pos + kChunkHeaderBytes <= size) {
    const std::uint8_t* header = bytes.data() + pos;
    const std::uint32_t chunkSize = readU32(header + 4);
    const std::size_t body = pos + kChunkHeaderBytes;
    const std::size_t available = size - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (chunkSize < kFmtMinBytes || chunkSize > available) {
        error = "truncated format chunk";
        return false;
      }
      const std::uint8_t* f = bytes.data() + body;
      const std::uint16_t format = readU16(f);
      channels = readU16(f + 2);
      sampleRate = readU32(f + 4);
      bits = readU16(f + 14);
      if (format != kFormatPcm && format != kFormatExtensible) {
        error = "compressed WAVE data is not supported (format " + std::to_string(format) + ")";
        return false;
      }
      if (channels < 1 || channels > 2) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
      }
      if (bits != 8 && bits != 16) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits";
        return false;
      }
      if (sampleRate < 1000 || sampleRate > kMaxSampleRate) {
        error = "unsupported sample rate " + std::to_string(sampleRate);
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return false;
      }
      // Writers that stream sometimes leave the size at its maximum: take what is there.
      const std::size_t dataBytes = chunkSize > available ? available : chunkSize;
      const std::size_t bytesPerSample = bits / 8u;
      const std::size_t frameBytes = bytesPerSample * channels;
      const std::size_t count = (dataBytes / frameBytes) * channels;
      const std::uint8_t* d = bytes.data() + body;
      out.sampleRate = static_cast<int>(sampleRate);
      out.channels = channels;
      out.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        if (bits == 16) {
          out.samples[i] = static_cast<std::int16_t>(readU16(d + 2 * i));
        } else {
          out.samples[i] = static_cast<std::int16_t>((static_cast<int>(d[i]) - 128) * 256);
        }
      }
      return true;
    }
    // Chunks are padded to an even size.
    const std::size_t advance = kChunkHeaderBytes + chunkSize + (chunkSize & 1u);
    if (advance > size - pos) break;
    pos += advance;
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

bool readWavFile(const std::filesystem::path& file, WavData& out, std::string& error) {
  std::error_code ec;
  const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read " + file.string() + ": " + ec.message();
    return false;
  }
  if (fileSize > kMaxFileBytes) {
    error = file.string() + " is too large for a sound clip";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != fileSize) {
    error = "cannot read " + file.string();
    return false;
  }
  if (!decodeWav(bytes, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

std::vector<std::uint8_t> encodeWav(const WavData& data) {
  const auto channels = static_cast<std::uint16_t>(data.channels < 1 ? 1 : data.channels);
  const auto rate = static_cast<std::uint32_t>(data.sampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  putU32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  putU16(out, kFormatPcm);
  putU16(out, channels);
  putU32(out, rate);
  putU32(out, rate * channels * 2);
  putU16(out, static_cast<std::uint16_t>(channels * 2));
  putU16(out, 16);
  putTag(out, "data");
  putU32(out, dataBytes);
  for (const std::int16_t s : data.samples) putU16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool writeWavFile(const std::filesystem::path& file, const WavData& data, std::string& error) {
  const std::vector<std::uint8_t> bytes = encodeWav(data);
  return writeWholeFile(file, std::as_bytes(std::span(bytes)), error);
}
