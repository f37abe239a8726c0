/*
 * Rides a recorded run again in a headless game session and compares the poses it gives with the
 * checks stored in the replay. runReplayHeadless reads the file, starts a session on its level,
 * lets rideAgain feed the frames, hands both rides to firstDifference and prints a JSON report.
 * The inputs travel through global flags, written before each engine frame.
 */
#include "app/replay_runner.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "engine/core/log.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"
#include "game/replay/replay.h"
#include "game/replay/ride_recorder.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

// Writes all four flags each time, so a control whose bit is clear is let go.
void applyControls(std::uint8_t controls) {
  G::IsBraking = (controls & ReplayControls::kBrake) != 0;
  G::isSpeedUp = (controls & ReplayControls::kSpeedUp) != 0;
  G::IsRotatingCW = (controls & ReplayControls::kRotateCW) != 0;
  G::IsRotatingCCW = (controls & ReplayControls::kRotateCCW) != 0;
}

}  // namespace

// Compares the parts first, then the pose checks, then the step counts. A mismatch in check i is
// given as i * kStepsPerCheck, so the result is as coarse as the checks: check 3 gives 3 *
// kStepsPerCheck.
std::optional<std::size_t> firstDifference(const Replay& recorded, const Replay& ridden) {
  if (recorded.parts != ridden.parts) return 0;
  const std::vector<std::uint32_t> checks = Replay::checksOf(ridden.poses, ridden.parts.size());
  const std::size_t common = std::min(checks.size(), recorded.poseChecks.size());
  for (std::size_t i = 0; i < common; ++i)
    if (checks[i] != recorded.poseChecks[i]) return i * Replay::kStepsPerCheck;
  if (recorded.steps() != ridden.steps()) return std::min(recorded.steps(), ridden.steps());
  return std::nullopt;
}

// Looks the recorder up again on each pass, since it may appear during a frame. The cap on passes
// ends the loop even if the ride is never over.
std::optional<Replay> rideAgain(GameSession& session, const Replay& replay) {
  const std::vector<ReplayFrame>& frames = replay.frames;
  // Frames before the ride's recorder starts take the first frame's time.
  const std::size_t limit = frames.size() + 8;
  for (std::size_t fed = 0; fed < limit && !frames.empty() && !session.engine().quitRequested(); ++fed) {
    const RideRecorder* recorder = RideRecorder::current();
    if (recorder != nullptr && recorder->over()) break;
    // The frame that ended the ride was not recorded (the ride was over before its
    // end): it takes the last one's time and inputs.
    if (recorder != nullptr && recorder->framesRecorded() > frames.size()) break;
    // The index follows what the recorder has taken, not `fed`, so frames run before recording use
    // up no input. With 100 frames in the replay and 100 recorded, the index stays at 99.
    const ReplayFrame& frame = frames[recorder ? std::min(recorder->framesRecorded(), frames.size() - 1) : 0];
    applyControls(frame.controls);
    WebRequestSystem::completeInFlight();
    session.engine().frame(frame.deltaSeconds);
  }
  if (const RideRecorder* recorder = RideRecorder::current()) return recorder->replay();
  return std::nullopt;
}

int runReplayHeadless(const RunOptions& options) {
  Log::Capture capture;
  std::string error;
  const std::optional<Replay> replay = Replay::readFile(options.replay->string(), error);
  if (!replay) {
    std::cerr << "bikegame: " << error << "\n";
    return 1;
  }
  RunOptions ride = options;
  ride.level = replay->level;
  ride.record.reset();
  RideRecorder::offersBestRuns = false;
  GameSession session(ride, error);
  if (!error.empty()) {
    std::cerr << "bikegame: " << error << "\n";
    return 1;
  }
  const std::uint64_t levelHash = levelFilesHash(replay->level);
  const std::optional<Replay> ridden = rideAgain(session, *replay);
  nlohmann::ordered_json report;
  report["replay"] = options.replay->string();
  report["level"] = replay->level;
  report["bike"] = replay->bikeId;
  report["outcome"] = replayOutcomeName(replay->outcome);
  report["remainTime"] = replay->remainTime;
  report["seconds"] = replay->seconds();
  report["frames"] = replay->frames.size();
  report["steps"] = replay->steps();
  // A hash of 0 counts as no match, even when the replay holds 0 too.
  report["levelFilesMatch"] = levelHash != 0 && levelHash == replay->levelHash;
  // Starts as step 0, so a run in which no ride began is reported as a mismatch; only a comparison
  // that finds no difference clears it.
  std::optional<std::size_t> difference = 0;
  if (ridden) {
    difference = firstDifference(*replay, *ridden);
    report["rideOutcome"] = replayOutcomeName(ridden->outcome);
    report["rideRemainTime"] = ridden->remainTime;
  }
  report["posesMatch"] = !difference.has_value();
  if (difference) report["firstDifferentStep"] = *difference;
  RideRecorder::offersBestRuns = true;
  session.end();
  std::cout << report.dump(2) << std::endl;
  if (difference || !report["levelFilesMatch"].get<bool>()) {
    std::cerr << "bikegame: " << options.replay->string() << ": the level "
              << (report["levelFilesMatch"].get<bool>() ? "rides differently from the replay"
                                                        : "is not the one the replay was made on")
              << "\n";
    return 1;
  }
  return 0;
}
