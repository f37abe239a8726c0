/*
 * Turns a recorded ride into a compact byte block and back, and reads and writes it as a file.
 * encode builds a payload of frames, poses, pose checks and events, packs it with zlib and puts a
 * header with magic, version, size and checksum before it. decode reads the same fields in the
 * same order and checks counts and sizes before it allocates or reads by them, so a change to the
 * layout must be made in both, with a new kVersion. levelFilesHash separately fingerprints a
 * level's scene files.
 */
#include "game/replay/replay.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/whole_file.h"
#include "engine/data/asset.h"
#include "game/level/level_scenes.h"
#include "game/state/global_values_manager.h"

namespace {
constexpr char kMagic[8] = {'B', 'K', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint32_t kVersion = 1;
// The magic's 8 bytes, then version, payload size and CRC of 4 each: 20 bytes that stay
// uncompressed.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 4 + 4;
// Far more than the largest replay the limits allow, far less than a damaged size
// field could ask for.
constexpr std::uint32_t kMaxPayloadBytes = 64u << 20;

void putU8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
// Low byte first on every machine: 0x1234 is stored as 34 12, as Reader::u16 expects. putU32 and
// putU64 go the same way.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putF32(std::vector<std::uint8_t>& out, float v) { putU32(out, std::bit_cast<std::uint32_t>(v)); }

// The guess of a column's next bit pattern from the two before it: the motion of a
// body goes on as it went (the bit patterns of floats of one sign and binade are
// linear in the value).
std::uint32_t predicted(const std::uint32_t* column, std::size_t i) {
  if (i == 0) return 0;
  if (i == 1) return column[0];
  // After 100 and 103 the guess is 2 * 103 - 100 = 106. The unsigned arithmetic may wrap; writer
  // and reader wrap alike, so the difference still restores the exact value.
  return 2 * column[i - 1] - column[i - 2];
}

// Small differences of either sign as small numbers: 0, -1, 1, -2 … as 0, 1, 2, 3 ….
std::uint32_t zigzag(std::uint32_t v) { return (v << 1) ^ (0u - (v >> 31)); }
// Undoes zigzag: 1 gives 0 ^ 0xffffffff, which is -1, and 2 gives 1 ^ 0, which is 1.
std::uint32_t unzigzag(std::uint32_t v) { return (v >> 1) ^ (0u - (v & 1u)); }

// A column of 32-bit values as four byte planes of the differences from predicted():
// the high bytes of smoothly changing floats become runs of zeros for zlib.
void putColumn(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& column) {
  const std::size_t n = column.size();
  const std::size_t base = out.size();
  out.resize(base + 4 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t delta = zigzag(column[i] - predicted(column.data(), i));
    // Byte b of value i goes to b * n + i: with n = 3, value 1 lands at offsets 1, 4, 7 and 10.
    for (int b = 0; b < 4; ++b) out[base + b * n + i] = static_cast<std::uint8_t>(delta >> (8 * b));
  }
}

// A cursor over bytes it does not own, which must outlive it. A read that does not fit returns
// false and leaves the position where it was.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // The subtraction cannot wrap, since at_ never passes the end, while at_ + n could overflow for
  // a huge n.
  bool has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  bool u8(std::uint8_t& v) {
    if (!has(1)) return false;
    v = bytes_[at_++];
    return true;
  }
  bool u16(std::uint16_t& v) {
    if (!has(2)) return false;
    v = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return true;
  }
  bool u32(std::uint32_t& v) {
    if (!has(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
    at_ += 4;
    return true;
  }
  bool u64(std::uint64_t& v) {
    if (!has(8)) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += 8;
    return true;
  }
  bool f32(float& v) {
    std::uint32_t bits = 0;
    if (!u32(bits)) return false;
    v = std::bit_cast<float>(bits);
    return true;
  }
  bool text(std::string& v, std::size_t length) {
    if (!has(length)) return false;
    v.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return true;
  }
  bool column(std::vector<std::uint32_t>& out, std::size_t n) {
    // Dividing what is left avoids overflow in 4 * n, and the test precedes assign so that a
    // damaged count cannot ask for more memory than the data could fill.
    if (n > (bytes_.size() - at_) / 4) return false;
    out.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t delta = 0;
      for (int b = 0; b < 4; ++b) delta |= static_cast<std::uint32_t>(bytes_[at_ + b * n + i]) << (8 * b);
      // Values must be restored in order: predicted reads the two before i from out itself.
      out[i] = predicted(out.data(), i) + unzigzag(delta);
    }
    at_ += 4 * n;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// NaN differs from itself, and infinity minus infinity is NaN, so both fail.
bool finite(float v) { return v == v && v - v == 0.0f; }

// Poses are kept to a millimetre and a sixty-fourth of a degree: a ghost drawn from
// them cannot be told from the ride, and a 40 s run stays near 40 KB. The exact poses
// are checked through poseChecks.
constexpr float kPositionSteps = 1024.0f;
constexpr float kAngleSteps = 64.0f;
// Whole numbers up to 2^24 are exact in a float, so a decoded pose encodes the same.
constexpr float kLargestQuantized = 16777216.0f;

std::int32_t quantize(float v, float steps) {
  const float q = std::round(v * steps);
  // The clamp comes before the cast because a float outside the int32 range has no defined
  // conversion. An angle of 10.3 becomes round(659.2) = 659 and is read back as 659 / 64 =
  // 10.296875.
  return static_cast<std::int32_t>(std::clamp(q, -kLargestQuantized, kLargestQuantized));
}
}  // namespace

const char* replayOutcomeName(ReplayOutcome outcome) {
  switch (outcome) {
    case ReplayOutcome::Win: return "win";
    case ReplayOutcome::Lose: return "lose";
    case ReplayOutcome::TimeOver: return "timeout";
    case ReplayOutcome::Playing: break;
  }
  return "playing";
}

std::optional<std::uint32_t> Replay::stepOf(ReplayEvent event) const {
  for (const ReplayEventAt& e : events)
    if (e.event == event) return e.step;
  return std::nullopt;
}

// Makes one FNV-1a hash per kStepsPerCheck steps, over the exact bits of x, y and angle, low byte
// first. Hashing the unrounded floats shows differences that quantized poses would hide, and the
// first check that differs tells in which block they begin. The last block may be shorter; poses
// past the last whole step are left out.
std::vector<std::uint32_t> Replay::checksOf(std::span<const ReplayPose> poses, std::size_t partCount) {
  std::vector<std::uint32_t> checks;
  if (partCount == 0) return checks;
  const std::size_t steps = poses.size() / partCount;
  for (std::size_t first = 0; first < steps; first += kStepsPerCheck) {
    std::uint32_t hash = 2166136261u;
    const std::size_t end = std::min(steps, first + kStepsPerCheck) * partCount;
    for (std::size_t i = first * partCount; i < end; ++i) {
      for (const float v : {poses[i].x, poses[i].y, poses[i].angle}) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) {
          hash ^= (bits >> (8 * b)) & 0xffu;
          hash *= 16777619u;
        }
      }
    }
    checks.push_back(hash);
  }
  return checks;
}

std::vector<std::uint8_t> Replay::encode() const {
  std::vector<std::uint8_t> payload;
  putU16(payload, static_cast<std::uint16_t>(level));
  putU8(payload, static_cast<std::uint8_t>(bikeId));
  putU8(payload, static_cast<std::uint8_t>(outcome));
  putF32(payload, remainTime);
  putF32(payload, fixedStepSeconds);
  putU64(payload, levelHash);
  putU16(payload, static_cast<std::uint16_t>(parts.size()));
  for (const std::string& name : parts) {
    putU8(payload, static_cast<std::uint8_t>(name.size()));
    payload.insert(payload.end(), name.begin(), name.end());
  }
  putU32(payload, static_cast<std::uint32_t>(frames.size()));
  std::vector<std::uint32_t> column;
  // One buffer serves the frame times and each pose column, so it is reserved for the longer.
  column.reserve(std::max(frames.size(), steps()));
  for (const ReplayFrame& f : frames) column.push_back(std::bit_cast<std::uint32_t>(f.deltaSeconds));
  putColumn(payload, column);
  for (const ReplayFrame& f : frames) putU8(payload, f.controls);
  const std::size_t stepCount = steps();
  putU32(payload, static_cast<std::uint32_t>(stepCount));
  // One column per body and coordinate, so each follows one smooth motion.
  for (std::size_t part = 0; part < parts.size(); ++part) {
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
      column.clear();
      for (std::size_t step = 0; step < stepCount; ++step) {
        // Poses lie step by step: with 3 parts, part 1 of step 2 is poses[2 * 3 + 1] = poses[7].
        const ReplayPose& p = poses[step * parts.size() + part];
        // Negative numbers wrap into the unsigned column, and decode casts them back to signed.
        column.push_back(static_cast<std::uint32_t>(quantize(coordinate == 0   ? p.x
                                                             : coordinate == 1 ? p.y
                                                                               : p.angle,
                                                             coordinate == 2 ? kAngleSteps : kPositionSteps)));
      }
      putColumn(payload, column);
    }
  }
  putU32(payload, static_cast<std::uint32_t>(poseChecks.size()));
  for (const std::uint32_t check : poseChecks) putU32(payload, check);
  putU16(payload, static_cast<std::uint16_t>(events.size()));
  for (const ReplayEventAt& e : events) {
    putU32(payload, e.step);
    putU8(payload, static_cast<std::uint8_t>(e.event));
  }

  // compressBound gives the worst case, so the packed data fits; compress2 then sets packedSize to
  // the size used and the resize cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
  std::vector<std::uint8_t> out(kHeaderBytes + packedSize);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  std::vector<std::uint8_t> header;
  putU32(header, kVersion);
  putU32(header, static_cast<std::uint32_t>(payload.size()));
  // Taken over the unpacked payload, so decode can check it only after unpacking.
  putU32(header, static_cast<std::uint32_t>(crc32(0, payload.data(), static_cast<uInt>(payload.size()))));
  std::memcpy(out.data() + sizeof kMagic, header.data(), header.size());
  compress2(out.data() + kHeaderBytes, &packedSize, payload.data(), static_cast<uLong>(payload.size()), 9);
  out.resize(kHeaderBytes + packedSize);
  return out;
}

std::optional<Replay> Replay::decode(std::span<const std::uint8_t> bytes, std::string& error) {
  // The size test comes first: it keeps memcmp and the subspans below inside the bytes.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a replay";
    return std::nullopt;
  }
  Reader header(bytes.subspan(sizeof kMagic, 12));
  std::uint32_t version = 0, payloadSize = 0, crc = 0;
  // The span holds exactly these three numbers, so the reads cannot fail.
  header.u32(version);
  header.u32(payloadSize);
  header.u32(crc);
  if (version != kVersion) {
    error = "replay version " + std::to_string(version) + " is not " + std::to_string(kVersion);
    return std::nullopt;
  }
  // Tested before the payload is allocated, since the size is taken straight from the file.
  if (payloadSize > kMaxPayloadBytes) {
    error = "damaged replay (size " + std::to_string(payloadSize) + ")";
    return std::nullopt;
  }
  std::vector<std::uint8_t> payload(payloadSize);
  uLongf unpacked = payloadSize;
  const std::span<const std::uint8_t> packed = bytes.subspan(kHeaderBytes);
  // unpacked goes in as the room available and comes back as the bytes written; a shorter result
  // fails the size test even when zlib reports success.
  if (uncompress(payload.data(), &unpacked, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      unpacked != payloadSize ||
      crc32(0, payload.data(), static_cast<uInt>(payload.size())) != static_cast<uLong>(crc)) {
    error = "damaged replay (its data does not unpack or check)";
    return std::nullopt;
  }

  Reader in(payload);
  Replay r;
  std::uint16_t level = 0, partCount = 0, eventCount = 0;
  std::uint8_t bike = 0, outcome = 0;
  std::uint32_t frameCount = 0, stepCount = 0;
  const auto damaged = [&](const char* what) {
    error = std::string("damaged replay (") + what + ")";
    return std::nullopt;
  };
  if (!in.u16(level) || !in.u8(bike) || !in.u8(outcome) || !in.f32(r.remainTime) || !in.f32(r.fixedStepSeconds) ||
      !in.u64(r.levelHash) || !in.u16(partCount))
    return damaged("header");
  // The fixed step is tested as a negated range, so NaN, which compares false with both bounds, is
  // refused too.
  if (level < 1 || bike < 1 || outcome > static_cast<std::uint8_t>(ReplayOutcome::TimeOver) || !finite(r.remainTime) ||
      !(r.fixedStepSeconds > 0.0f && r.fixedStepSeconds <= 1.0f))
    return damaged("header values");
  r.level = level;
  r.bikeId = bike;
  r.outcome = static_cast<ReplayOutcome>(outcome);
  if (partCount == 0 || partCount > kMaxParts) return damaged("body count");
  for (std::uint16_t i = 0; i < partCount; ++i) {
    std::uint8_t length = 0;
    std::string name;
    if (!in.u8(length) || length == 0 || length > kMaxPartName || !in.text(name, length)) return damaged("body names");
    r.parts.push_back(std::move(name));
  }
  if (!in.u32(frameCount) || frameCount > kMaxFrames) return damaged("frame count");
  std::vector<std::uint32_t> column;
  // has(frameCount) covers the control bytes, one a frame, so the reads in the loop below need no
  // test.
  if (!in.column(column, frameCount) || !in.has(frameCount)) return damaged("frames");
  r.frames.resize(frameCount);
  for (std::uint32_t i = 0; i < frameCount; ++i) {
    r.frames[i].deltaSeconds = std::bit_cast<float>(column[i]);
    in.u8(r.frames[i].controls);
    if (!finite(r.frames[i].deltaSeconds) || r.frames[i].deltaSeconds < 0.0f || r.frames[i].deltaSeconds > 1.0f ||
        (r.frames[i].controls & ~ReplayControls::kAll) != 0)
      return damaged("frame values");
  }
  if (!in.u32(stepCount) || stepCount > kMaxSteps) return damaged("step count");
  // kMaxSteps and kMaxParts bound this product, and it is widened first so it is not worked out in
  // 32 bits.
  r.poses.resize(static_cast<std::size_t>(stepCount) * partCount);
  for (std::size_t part = 0; part < partCount; ++part) {
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
      if (!in.column(column, stepCount)) return damaged("poses");
      const float steps = coordinate == 2 ? kAngleSteps : kPositionSteps;
      for (std::size_t step = 0; step < stepCount; ++step) {
        const auto q = static_cast<std::int32_t>(column[step]);
        if (q > static_cast<std::int32_t>(kLargestQuantized) || q < -static_cast<std::int32_t>(kLargestQuantized))
          return damaged("pose values");
        const float v = static_cast<float>(q) / steps;
        ReplayPose& p = r.poses[step * partCount + part];
        (coordinate == 0 ? p.x : coordinate == 1 ? p.y : p.angle) = v;
      }
    }
  }
  std::uint32_t checkCount = 0;
  // Rounds up: one step more than kStepsPerCheck needs 2 checks, and no steps need none. The
  // number must match what checksOf makes for these steps.
  if (!in.u32(checkCount) || checkCount != (stepCount + kStepsPerCheck - 1) / kStepsPerCheck ||
      !in.has(4 * static_cast<std::size_t>(checkCount)))
    return damaged("pose checks");
  r.poseChecks.resize(checkCount);
  for (std::uint32_t& check : r.poseChecks) in.u32(check);
  if (!in.u16(eventCount) || eventCount > kMaxEvents) return damaged("event count");
  for (std::uint16_t i = 0; i < eventCount; ++i) {
    ReplayEventAt e;
    std::uint8_t kind = 0;
    if (!in.u32(e.step) || !in.u8(kind)) return damaged("events");
    // A step equal to stepCount is allowed, one past the last pose's index.
    if (kind > static_cast<std::uint8_t>(ReplayEvent::TimeOver) || e.step > stepCount) return damaged("event values");
    e.event = static_cast<ReplayEvent>(kind);
    r.events.push_back(e);
  }
  // Leftover bytes mean the counts and the data disagree, so the whole replay is refused.
  if (!in.atEnd()) return damaged("trailing data");
  return r;
}

bool Replay::writeFile(const std::string& path, std::string& error) const {
  const std::vector<std::uint8_t> bytes = encode();
  std::string reason;
  if (!writeWholeFile(path, std::as_bytes(std::span(bytes)), reason)) {
    error = path + ": cannot write the replay (" + reason + ")";
    return false;
  }
  return true;
}

std::optional<Replay> Replay::readFile(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes) {
    error = path + ": cannot read the replay";
    return std::nullopt;
  }
  std::string reason;
  auto replay = decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, reason);
  if (!replay) error = path + ": " + reason;
  return replay;
}

// A 64-bit FNV-1a hash over the text of the level's scene files, in the order of the list;
// whitespace counts as well. One missing or unreadable file makes the whole result 0, so 0 stands
// for no hash, not for a partial one.
std::uint64_t levelFilesHash(int level) {
  const auto files = levelSceneFiles(SceneNames::LevelPrefix + std::to_string(level));
  if (!files) return 0;
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string& name : *files) {
    const std::filesystem::path file = AssetDatabase::resolve(name, {".json"});
    const std::optional<std::string> text = file.empty() ? std::nullopt : readWholeFile(file);
    if (!text) return 0;
    for (const char c : *text) {
      hash ^= static_cast<std::uint8_t>(c);
      hash *= 1099511628211ull;
    }
  }
  return hash;
}
