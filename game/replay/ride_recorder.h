#pragma once

// Records the level ride it is attached to: every frame the inputs the bike got and
// the frame's scaled delta (after all frame updates, so they are the inputs the next
// physics steps use), every physics step the poses of every body of the bike and its
// rider, and the events the level controller reports. Its buffers are reserved when
// the ride begins, so recording allocates nothing per frame; a ride longer than
// kMaxSeconds keeps its first kMaxSeconds.
//
// When the ride ends (finish, crash, time over, or the level is left) the replay is
// written to the file named by setRecordFile, if any, and a win is offered to the
// best runs (BestRuns).

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/replay/replay.h"

class BikeAndCharacter;
class Rigidbody2D;

class RideRecorder : public Behaviour {
 public:
  static constexpr double kMaxSeconds = 300.0;
  static constexpr double kMaxFramesPerSecond = 240.0;

  // The recorder of the ride under way, or nullptr.
  static RideRecorder* current() { return current_.get(); }
  // The level controller's events of the current ride; nothing without one.
  static void note(ReplayEvent event);

  // --record FILE: where every ride's replay is written (nullopt: nowhere).
  static void setRecordFile(std::optional<std::filesystem::path> file) { recordFile_ = std::move(file); }
  // A ride begins recording only while this is true (tests and benchmarks turn it off).
  static inline bool enabled = true;
  // Whether a won ride is offered to the best runs (not while a replay is checked).
  static inline bool offersBestRuns = true;

  // Starts recording `ride` on level `level`.
  void begin(BikeAndCharacter& ride, int level);
  // The replay so far.
  const Replay& replay() const { return replay_; }
  // Frames recorded so far: the index of the frame under way.
  std::size_t framesRecorded() const { return replay_.frames.size(); }
  std::size_t stepsRecorded() const { return replay_.steps(); }
  // The ride was won: nothing more is recorded.
  bool over() const { return over_; }
  // The bodies recorded, in the replay's order.
  const std::vector<Ref<Rigidbody2D>>& bodies() const { return bodies_; }

 protected:
  void fixedUpdate() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  void recordPoses();
  void finish();

  static inline Ref<RideRecorder> current_;
  static inline std::optional<std::filesystem::path> recordFile_;

  Ref<BikeAndCharacter> ride_;
  std::vector<Ref<Rigidbody2D>> bodies_;
  Replay replay_;
  std::size_t maxSteps_ = 0;
  std::size_t maxFrames_ = 0;
  bool over_ = false;     // won: nothing more is recorded
  bool written_ = false;  // the replay of this ride went out
};
