#pragma once

// One recorded ride of a level: what the controls were in every frame, where every
// body of the bike and its rider stood at every physics step, and what happened
// (start, continue, crash, finish, time-out). Written compressed, with the poses
// rounded to a millimetre and checks of the exact ones (docs/replay-format.md);
// decode() checks everything it reads, so a damaged or foreign file is refused with a
// reason and never read past its end.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ReplayEvent : std::uint8_t { Start = 0, Continue = 1, Crash = 2, Finish = 3, TimeOver = 4 };
enum class ReplayOutcome : std::uint8_t { Playing = 0, Win = 1, Lose = 2, TimeOver = 3 };

const char* replayOutcomeName(ReplayOutcome outcome);

// The bike's inputs in one frame, one bit each.
namespace ReplayControls {
inline constexpr std::uint8_t kBrake = 1;
inline constexpr std::uint8_t kSpeedUp = 2;
inline constexpr std::uint8_t kRotateCW = 4;
inline constexpr std::uint8_t kRotateCCW = 8;
inline constexpr std::uint8_t kAll = 15;
}  // namespace ReplayControls

// A body's pose: world position (metres) and rotation (degrees).
struct ReplayPose {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  bool operator==(const ReplayPose&) const = default;
};

struct ReplayFrame {
  float deltaSeconds = 0.0f;  // the frame's scaled delta
  std::uint8_t controls = 0;
  bool operator==(const ReplayFrame&) const = default;
};

struct ReplayEventAt {
  std::uint32_t step = 0;
  ReplayEvent event = ReplayEvent::Start;
  bool operator==(const ReplayEventAt&) const = default;
};

struct Replay {
  static constexpr std::size_t kMaxParts = 64;
  static constexpr std::size_t kMaxPartName = 64;
  // Ten minutes of riding at 50 steps and 1000 frames a second.
  static constexpr std::size_t kMaxSteps = 30'000;
  static constexpr std::size_t kMaxFrames = 600'000;
  static constexpr std::size_t kMaxEvents = 4096;

  int level = 0;
  int bikeId = 1;
  ReplayOutcome outcome = ReplayOutcome::Playing;
  float remainTime = 0.0f;  // on the countdown when the ride ended
  float fixedStepSeconds = 0.02f;
  std::uint64_t levelHash = 0;     // of the level's scene files (levelFilesHash)
  std::vector<std::string> parts;  // body names, in the order of every step's poses
  std::vector<ReplayFrame> frames;
  std::vector<ReplayPose> poses;  // steps() × parts.size()
  std::vector<ReplayEventAt> events;
  // checksOf() the exact poses, made when the ride was recorded (the file keeps the
  // poses rounded): a ride again of the same inputs must give the same checks.
  std::vector<std::uint32_t> poseChecks;
  static constexpr std::size_t kStepsPerCheck = 10;
  // One hash (FNV-1a) of the bits of every kStepsPerCheck steps' poses.
  static std::vector<std::uint32_t> checksOf(std::span<const ReplayPose> poses, std::size_t partCount);

  std::size_t steps() const { return parts.empty() ? 0 : poses.size() / parts.size(); }
  std::span<const ReplayPose> posesAt(std::size_t step) const {
    return {poses.data() + step * parts.size(), parts.size()};
  }
  // The step of the first `event`, or nullopt.
  std::optional<std::uint32_t> stepOf(ReplayEvent event) const;
  // Seconds of riding the poses cover.
  double seconds() const { return static_cast<double>(steps()) * fixedStepSeconds; }

  std::vector<std::uint8_t> encode() const;
  // The replay in `bytes`, or nullopt with `error` set to why not.
  static std::optional<Replay> decode(std::span<const std::uint8_t> bytes, std::string& error);

  bool writeFile(const std::string& path, std::string& error) const;
  // Errors name the file: "FILE: reason".
  static std::optional<Replay> readFile(const std::string& path, std::string& error);

  bool operator==(const Replay&) const = default;
};

// A hash (FNV-1a, 64 bits) of the texts of level `level`'s scene files as the game
// loads them, so a replay can tell that the level it was made on has changed. 0 when
// the files cannot be read.
std::uint64_t levelFilesHash(int level);
