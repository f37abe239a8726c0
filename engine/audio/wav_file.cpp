/*
 * Turns RIFF/WAVE images into signed 16-bit samples and back. Decoding has two stages: scanWav()
 * walks the chunks through a caller-supplied read function and fills a WavLayout, then
 * widenSamples() converts the bytes that layout points at. decodeWav() runs both over memory,
 * while readWavLayout() and readWavSamples() split them over a file, so a layout can be had
 * without loading the samples. Encoding produces 16-bit PCM only, and writeWavFile() hands the
 * finished image to writeWholeFile().
 */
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

// WAVE numbers are stored low byte first: 0x44 0xAC reads as 0xAC44, or 44100, whatever the host's
// byte order.
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to 32 bits before its shift; as a plain int, a top byte of 128 or more
// would run into the sign bit.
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

namespace {

// Walks the chunks of a WAVE image of `size` bytes, reading them through
// `read(offset, count, into)` (false when those bytes are not there), up to the data
// chunk: its format and where its samples are. False and `error` set for what cannot
// be played; never reads past `size`.
template <class Read>
bool scanWav(std::size_t size, const Read& read, WavLayout& out, std::string& error) {
  std::uint8_t riff[12];
  if (size < 12 || !read(0, 12, riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::size_t pos = 12;
  // Chunks may come in any order; "fmt " must precede "data" to interpret it.
  while (pos + kChunkHeaderBytes <= size) {
    std::uint8_t header[kChunkHeaderBytes];
    if (!read(pos, kChunkHeaderBytes, header)) break;
    const std::uint32_t chunkSize = readU32(header + 4);
    const std::size_t body = pos + kChunkHeaderBytes;
    // Cannot wrap: the loop condition has put body at or before size.
    const std::size_t available = size - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      std::uint8_t f[kFmtMinBytes];
      // A longer chunk is accepted; only its first 16 bytes are read, and the advance below skips
      // the rest.
      if (chunkSize < kFmtMinBytes || chunkSize > available || !read(body, kFmtMinBytes, f)) {
        error = "truncated format chunk";
        return false;
      }
      const std::uint16_t format = readU16(f);
      out.channels = readU16(f + 2);
      out.sampleRate = readU32(f + 4);
      out.bits = readU16(f + 14);
      if (format != kFormatPcm && format != kFormatExtensible) {
        error = "compressed WAVE data is not supported (format " + std::to_string(format) + ")";
        return false;
      }
      if (out.channels < 1 || out.channels > 2) {
        error = "unsupported channel count " + std::to_string(out.channels);
        return false;
      }
      if (out.bits != 8 && out.bits != 16) {
        error = "unsupported sample size of " + std::to_string(out.bits) + " bits";
        return false;
      }
      // The upper limit also lets widenSamples() cast the rate to int without loss.
      if (out.sampleRate < 1000 || out.sampleRate > kMaxSampleRate) {
        error = "unsupported sample rate " + std::to_string(out.sampleRate);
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
      // The format checks leave 1, 2 or 4 here, so the division below cannot be by zero. With
      // 16-bit stereo a frame is 4 bytes, and 10 data bytes are cut to 8.
      const std::size_t frameBytes = std::size_t{out.bits} / 8u * out.channels;
      out.dataOffset = body;
      out.dataBytes = dataBytes / frameBytes * frameBytes;
      return true;
    }
    // Chunks are padded to an even size.
    const std::size_t advance = kChunkHeaderBytes + chunkSize + (chunkSize & 1u);
    // A chunk that claims more than is left ends the walk, and the error then names the chunk that
    // was not found.
    if (advance > size - pos) break;
    pos += advance;
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

// The samples of `layout`'s data, which starts at `d`.
void widenSamples(const WavLayout& layout, const std::uint8_t* d, WavData& out) {
  // Counts single samples, not frames: 8 bytes of 16-bit stereo give 4 samples, 2 for each
  // channel. bits must be 8 or 16, as scanWav() ensures.
  const std::size_t count = layout.dataBytes / (layout.bits / 8u);
  out.sampleRate = static_cast<int>(layout.sampleRate);
  out.channels = layout.channels;
  out.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (layout.bits == 16) {
      out.samples[i] = static_cast<std::int16_t>(readU16(d + 2 * i));
    } else {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      out.samples[i] = static_cast<std::int16_t>((static_cast<int>(d[i]) - 128) * 256);
    }
  }
}

}  // namespace

std::size_t WavLayout::frames() const {
  const std::size_t frameBytes = std::size_t{bits} / 8u * channels;
  return frameBytes > 0 ? dataBytes / frameBytes : 0;
}

bool decodeWav(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error) {
  const auto read = [&bytes](std::size_t offset, std::size_t count, std::uint8_t* into) {
    // Subtracting from the size, after the first test, avoids the overflow that offset + count
    // could have.
    if (offset > bytes.size() || count > bytes.size() - offset) return false;
    std::memcpy(into, bytes.data() + offset, count);
    return true;
  };
  WavLayout layout;
  // out is untouched on failure, since samples are written only once the scan has succeeded.
  if (!scanWav(bytes.size(), read, layout, error)) return false;
  widenSamples(layout, bytes.data() + layout.dataOffset, out);
  return true;
}

bool readWavFile(const std::filesystem::path& file, WavData& out, std::string& error) {
  WavLayout layout;
  return readWavLayout(file, layout, error) && readWavSamples(file, layout, out, error);
}

bool readWavLayout(const std::filesystem::path& file, WavLayout& out, std::string& error) {
  std::error_code ec;
  // The error_code overload reports a missing file through ec rather than by throwing.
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
  const auto read = [&in](std::size_t offset, std::size_t count, std::uint8_t* into) {
    // A short read sets the end and fail bits, and seekg() cannot move a failed stream, so they
    // are cleared first.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
  };
  if (!scanWav(static_cast<std::size_t>(fileSize), read, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool readWavSamples(const std::filesystem::path& file, const WavLayout& layout, WavData& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  // Holds the data chunk alone, so widenSamples() starts at its first byte rather than at
  // dataOffset.
  std::vector<std::uint8_t> bytes(layout.dataBytes);
  if (in) {
    in.seekg(static_cast<std::streamoff>(layout.dataOffset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Also catches a file that became shorter after its layout was read.
  if (!in || static_cast<std::size_t>(in.gcount()) != bytes.size()) {
    error = "cannot read the sound of " + file.string();
    return false;
  }
  widenSamples(layout, bytes.data(), out);
  return true;
}

std::vector<std::uint8_t> encodeWav(const WavData& data) {
  const auto channels = static_cast<std::uint16_t>(data.channels < 1 ? 1 : data.channels);
  const auto rate = static_cast<std::uint32_t>(data.sampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + dataBytes - 8.
  putU32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  putU16(out, kFormatPcm);
  putU16(out, channels);
  putU32(out, rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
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
