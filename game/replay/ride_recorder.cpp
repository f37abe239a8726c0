/*
 * Records a ride into a Replay while it is being ridden. begin() fixes the body list and its
 * order, fixedUpdate() appends one pose per body, lateUpdate() appends the frame's delta and
 * controls, and note() adds events and keeps the outcome up to date. A finish closes the recording
 * at once; any other ending leaves it open until the component is destroyed. Both ways go through
 * finish(), which saves the ride one time.
 */
#include "game/replay/ride_recorder.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "game/replay/best_runs.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;
}

void RideRecorder::note(ReplayEvent event) {
  RideRecorder* recorder = current();
  if (recorder == nullptr || recorder->written_ || recorder->replay_.events.size() >= Replay::kMaxEvents) return;
  Replay& r = recorder->replay_;
  if (event == ReplayEvent::Finish) {
    // The pose the finish was seen in (after its step), so the run ends on the line.
    recorder->recordPoses();
    r.outcome = ReplayOutcome::Win;
  } else if (event == ReplayEvent::Crash) {
    r.outcome = ReplayOutcome::Lose;
  } else if (event == ReplayEvent::TimeOver) {
    r.outcome = ReplayOutcome::TimeOver;
  } else if (event == ReplayEvent::Continue) {
    r.outcome = ReplayOutcome::Playing;
  }
  // The step is the count of steps recorded so far, so it points one past the latest pose: a
  // finish seen after 100 steps adds its own pose and is noted at 101.
  r.events.push_back({static_cast<std::uint32_t>(r.steps()), event});
  r.remainTime = G::remainTime;
  if (event == ReplayEvent::Finish) {
    recorder->over_ = true;
    recorder->finish();
  }
}

void RideRecorder::begin(BikeAndCharacter& ride, int level) {
  ride_ = &ride;
  current_ = this;
  bodies_.clear();
  std::vector<Rigidbody2D*> found;
  ride.gameObject()->getComponentsInChildren<Rigidbody2D>(found, true);
  for (Rigidbody2D* body : found) {
    // Bodies past the limit are left out of both the parts and the poses, which keeps the two
    // lists in step.
    if (bodies_.size() == Replay::kMaxParts) break;
    bodies_.emplace_back(body);
  }
  replay_ = Replay{};
  replay_.level = level;
  replay_.bikeId = G::isTrySkin ? G::tryBikeId : G::choseBike;
  replay_.fixedStepSeconds = Time::fixedDeltaTime();
  replay_.levelHash = levelFilesHash(level);
  for (const Ref<Rigidbody2D>& body : bodies_) {
    std::string name = body.get()->gameObject()->name().substr(0, Replay::kMaxPartName);
    replay_.parts.push_back(name.empty() ? "body" : name);
  }
  maxSteps_ = static_cast<std::size_t>(std::ceil(kMaxSeconds / replay_.fixedStepSeconds));
  maxFrames_ = static_cast<std::size_t>(kMaxSeconds * kMaxFramesPerSecond);
  // Room for the longest ride is set aside now, so appending poses does not reallocate in the
  // middle of riding.
  replay_.poses.reserve(maxSteps_ * bodies_.size() + bodies_.size());
  replay_.frames.reserve(maxFrames_);
  replay_.events.reserve(Replay::kMaxEvents);
  replay_.events.push_back({0, ReplayEvent::Start});
  over_ = false;
  written_ = false;
}

void RideRecorder::recordPoses() {
  if (bodies_.empty() || replay_.steps() >= maxSteps_) return;
  for (const Ref<Rigidbody2D>& ref : bodies_) {
    const Rigidbody2D* body = ref.get();
    // A body that is gone still gets a zero pose, because posesAt() finds a step by multiplying by
    // the part count and a gap would shift everything after it.
    const Vec2 p = body ? body->position() : Vec2{};
    replay_.poses.push_back({p.x, p.y, body ? body->rotation() : 0.0f});
  }
}

void RideRecorder::fixedUpdate() {
  if (!over_ && ride_.get()) recordPoses();
}

void RideRecorder::lateUpdate() {
  if (over_ || replay_.frames.size() >= maxFrames_) return;
  const BikeAndCharacter* ride = ride_.get();
  const Bike* bike = ride ? ride->Bike.get() : nullptr;
  if (bike == nullptr) return;
  // The inputs combine as bits: braking while rotating clockwise is 1 + 4 = 5.
  std::uint8_t controls = 0;
  if (bike->IsBraking()) controls |= ReplayControls::kBrake;
  if (bike->IsSpeedingUp()) controls |= ReplayControls::kSpeedUp;
  if (bike->IsRotatingCW()) controls |= ReplayControls::kRotateCW;
  if (bike->IsRotatingCCW()) controls |= ReplayControls::kRotateCCW;
  replay_.frames.push_back({Time::deltaTime(), controls});
}

void RideRecorder::finish() {
  if (written_) return;
  written_ = true;
  // Made from the exact poses and before the file is written, so the checks go out with it.
  replay_.poseChecks = Replay::checksOf(replay_.poses, replay_.parts.size());
  if (recordFile_) {
    std::string error;
    if (replay_.writeFile(recordFile_->string(), error)) {
      Log::info("replay written to " + recordFile_->string());
    } else {
      Log::warning(error);
    }
  }
  if (replay_.outcome == ReplayOutcome::Win && offersBestRuns) BestRuns::offer(replay_);
}

void RideRecorder::onDestroy() {
  // Saves a ride that was left before its finish. Empty parts mean there was no ride or no bodies
  // to record, so nothing is written.
  if (!replay_.parts.empty()) finish();
  if (current_.get() == this) current_ = nullptr;
}
