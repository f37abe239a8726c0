/*
 * Checks the WAV reader and writer against images put together byte by byte, so that wrong sizes,
 * orders and formats can be made at will. The put helpers append to a byte vector that header()
 * begins; badWavs() gathers the images that must be refused. The same list serves two tests: one
 * asks decodeWav for the reason, the other writes each image to disk and holds readWavLayout and
 * readWavSamples to what decodeWav made of it. The remaining tests send samples out and back, in
 * memory and through a file.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The tags go to bytes 0 and 8; the size field between them stays 0, so images that decode also
// show that the reader does not rely on it. Both strings need at least four characters.
std::vector<std::uint8_t> header(const char* riff, const char* wave) {
  std::vector<std::uint8_t> b(12, 0);
  std::memcpy(b.data(), riff, 4);
  std::memcpy(b.data() + 8, wave, 4);
  return b;
}

// Low byte first, as RIFF stores numbers, whatever the host's own order: 0x1234 becomes 34 12.
void putU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// Writes the tag and the declared size only. The caller appends the content, and the pad byte
// after an odd size; nothing checks that they match, which lets tests declare sizes that are not
// true.
void putChunk(std::vector<std::uint8_t>& b, const char* tag, std::uint32_t size) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
  putU32(b, size);
}
void putFormat(std::vector<std::uint8_t>& b, std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
               std::uint16_t bits) {
  putChunk(b, "fmt ", 16);
  putU16(b, format);
  putU16(b, channels);
  putU32(b, rate);
  // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
  putU32(b, rate * channels * bits / 8);
  putU16(b, static_cast<std::uint16_t>(channels * bits / 8));
  putU16(b, bits);
}

TEST(WavFile, EncodeThenDecodeGivesTheSamples) {
  WavData in;
  in.sampleRate = 22050;
  in.channels = 1;
  // Both ends of the 16-bit range and the values around zero, where a slip in sign or byte order
  // would show.
  in.samples = {0, 1, -1, 32767, -32768, 1234};
  WavData out;
  std::string error;
  ASSERT_TRUE(decodeWav(encodeWav(in), out, error)) << error;
  EXPECT_EQ(out.sampleRate, 22050);
  EXPECT_EQ(out.channels, 1);
  EXPECT_EQ(out.samples, in.samples);
}

// 8-bit samples are unsigned with silence at 128, so each becomes (value - 128) * 256: 128 gives
// 0, 255 gives 32512 and 0 gives -32768. The format is found only if the pad byte after the 3-byte
// LIST chunk is skipped as well.
TEST(WavFile, EightBitSamplesAreWidenedAndUnknownChunksSkipped) {
  std::vector<std::uint8_t> b = header("RIFF", "WAVE");
  putChunk(b, "LIST", 3);  // odd size: padded to 4
  b.insert(b.end(), {1, 2, 3, 0});
  putFormat(b, 1, 1, 8000, 8);
  putChunk(b, "data", 3);
  b.insert(b.end(), {128, 255, 0});
  WavData out;
  std::string error;
  ASSERT_TRUE(decodeWav(b, out, error)) << error;
  EXPECT_EQ(out.samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256}));
}

// The ten bytes present hold two whole frames of 4 bytes; the half frame left over is dropped,
// giving 4 samples and not 5.
TEST(WavFile, DataSizeBeyondTheFileReadsWhatIsThere) {
  std::vector<std::uint8_t> b = header("RIFF", "WAVE");
  putFormat(b, 1, 2, 44100, 16);
  putChunk(b, "data", 0xFFFFFFFFu);
  for (int i = 0; i < 5; ++i) putU16(b, static_cast<std::uint16_t>(i));  // 2.5 frames
  WavData out;
  std::string error;
  ASSERT_TRUE(decodeWav(b, out, error)) << error;
  EXPECT_EQ(out.frames(), 2u);
  EXPECT_EQ(out.samples.size(), 4u);
}

// The name labels failures; expected is a part of the error text, or null for an image that should
// decode.
struct BadWav {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* expected;
};

// Each image breaks one rule, so the reason reported can be told apart from the others.
std::vector<BadWav> badWavs() {
  std::vector<BadWav> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE file"});
  cases.push_back({"not riff", header("RIFX", "WAVE"), "not a RIFF/WAVE file"});
  {
    auto b = header("RIFF", "WAVE");
    putChunk(b, "fmt ", 16);
    // Four of the sixteen bytes the chunk declares.
    b.insert(b.end(), {1, 0, 1, 0});
    cases.push_back({"truncated format", b, "truncated format chunk"});
  }
  {
    auto b = header("RIFF", "WAVE");
    // Format tag 2, where the images that decode carry 1.
    putFormat(b, 2, 1, 22050, 16);
    cases.push_back({"compressed", b, "compressed"});
  }
  {
    auto b = header("RIFF", "WAVE");
    putFormat(b, 1, 1, 22050, 24);
    cases.push_back({"24-bit", b, "24 bits"});
  }
  {
    auto b = header("RIFF", "WAVE");
    putFormat(b, 1, 6, 22050, 16);
    cases.push_back({"six channels", b, "channel count"});
  }
  {
    auto b = header("RIFF", "WAVE");
    putFormat(b, 1, 1, 0, 16);
    cases.push_back({"zero rate", b, "sample rate"});
  }
  {
    auto b = header("RIFF", "WAVE");
    putChunk(b, "data", 2);
    putU16(b, 0);
    cases.push_back({"data first", b, "data chunk before the format chunk"});
  }
  {
    auto b = header("RIFF", "WAVE");
    putFormat(b, 1, 1, 22050, 16);
    cases.push_back({"no data", b, "no data chunk"});
  }
  {
    auto b = header("RIFF", "WAVE");
    // Declares nearly 2 GB with nothing behind it: skipping it must end at the end of the image,
    // and what is then missed is the format chunk.
    putChunk(b, "junk", 0x7FFFFFF0u);
    cases.push_back({"huge chunk", b, "no format chunk"});
  }
  return cases;
}

TEST(WavFile, BadImagesAreRefusedWithAReason) {
  for (const BadWav& c : badWavs()) {
    WavData out;
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, out, error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

// The process id keeps parallel runs apart, the tag keeps tests within one run apart.
std::filesystem::path scratchWav(const char* tag) {
  return std::filesystem::temp_directory_path() /
         ("bikegame_wav_file_test-" + std::to_string(getpid()) + "-" + tag + ".wav");
}

// Returns void because gtest's ASSERT macros need it; a failed one leaves this helper only, and
// the calling test goes on.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // An empty image still has to leave an empty file behind, so only the write is skipped.
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

// Reading a file's layout (its headers only) accepts and refuses what decoding the
// whole image does, for the same reasons, and its samples then read the same.
TEST(WavFile, TheLayoutOfAFileAgreesWithDecodingIt) {
  std::vector<BadWav> images = badWavs();
  {
    auto b = header("RIFF", "WAVE");
    putChunk(b, "LIST", 3);
    b.insert(b.end(), {1, 2, 3, 0});
    putFormat(b, 1, 1, 8000, 8);
    putChunk(b, "data", 3);
    b.insert(b.end(), {128, 255, 0});
    images.push_back({"8-bit after a chunk", b, nullptr});
  }
  {
    auto b = header("RIFF", "WAVE");
    putFormat(b, 1, 2, 44100, 16);
    putChunk(b, "data", 0xFFFFFFFFu);
    // Distinct values, so samples read from the wrong place would differ.
    for (int i = 0; i < 5; ++i) putU16(b, static_cast<std::uint16_t>(i * 1000));
    images.push_back({"oversized data", b, nullptr});
  }
  WavData stereo;
  stereo.sampleRate = 22050;
  stereo.channels = 2;
  stereo.samples = {0, 1, -1, 32767, -32768, 1234};
  images.push_back({"encoded", encodeWav(stereo), nullptr});
  const auto file = scratchWav("layout");
  for (const BadWav& c : images) {
    // The one scratch file is overwritten for every image.
    writeBytes(file, c.bytes);
    WavData decoded;
    std::string decodeError;
    // Decoding in memory sets the standard; the expected texts in the list are not used here.
    const bool decodes = decodeWav(c.bytes, decoded, decodeError);
    WavLayout layout;
    std::string layoutError;
    ASSERT_EQ(readWavLayout(file, layout, layoutError), decodes) << c.name << ": " << layoutError;
    if (!decodes) {
      // The same reason, with the file's path in front.
      EXPECT_EQ(layoutError, file.string() + ": " + decodeError) << c.name;
      continue;
    }
    EXPECT_EQ(layout.frames(), decoded.frames()) << c.name;
    EXPECT_EQ(static_cast<int>(layout.sampleRate), decoded.sampleRate) << c.name;
    EXPECT_EQ(layout.channels, decoded.channels) << c.name;
    WavData read;
    // Reads through the layout just found, so a wrong offset or size in it shows up in the
    // samples.
    ASSERT_TRUE(readWavSamples(file, layout, read, layoutError)) << c.name << ": " << layoutError;
    EXPECT_EQ(read.samples, decoded.samples) << c.name;
  }
  std::filesystem::remove(file);
  WavLayout layout;
  std::string error;
  EXPECT_FALSE(readWavLayout(file, layout, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(WavFile, WriteThenReadAFile) {
  const auto file =
      std::filesystem::temp_directory_path() / ("bikegame_wav_file_test-" + std::to_string(getpid()) + ".wav");
  WavData in;
  in.sampleRate = 44100;
  in.channels = 2;
  in.samples = {1, 2, 3, 4};
  std::string error;
  ASSERT_TRUE(writeWavFile(file, in, error)) << error;
  WavData out;
  ASSERT_TRUE(readWavFile(file, out, error)) << error;
  EXPECT_EQ(out.samples, in.samples);
  EXPECT_EQ(out.channels, 2);
  std::filesystem::remove(file);
  // The file is gone now, so the same call must fail and say why.
  EXPECT_FALSE(readWavFile(file, out, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
