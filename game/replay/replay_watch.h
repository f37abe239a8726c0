#pragma once

// Watching a recorded run: Watch(level) opens the level with the run of its best ride
// (or its shipped solution's ghost) in place of a ride. The bike and rider are posed
// from the run every frame (weightless, with no speed of their own), the follow camera
// follows as in a ride, no outcome can open, and the watch panel offers pause, ±5 s and
// the speeds 0.5×, 1× and 2×. Back or Escape returns to the menu.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/replay/replay.h"

class BikeAndCharacter;
class GameObject;
class Rigidbody2D;
class Text;

class ReplayWatch : public Behaviour {
 public:
  static constexpr double kSkipSeconds = 5.0;
  static constexpr float kSpeeds[3] = {0.5f, 1.0f, 2.0f};

  // Opens level `level` to watch its best run; false (nothing happens) without one.
  static bool Watch(int level);
  // Watches `run` when its level next loads (--replay FILE in a window).
  static void setPending(Replay run) { pending_ = std::move(run); }
  // The run waiting for its level to load, taken by takePending().
  static std::optional<Replay> takePending();
  static ReplayWatch* current() { return current_.get(); }

  // Starts showing `run` with `ride`'s bodies, and the scene's watch panel.
  void begin(BikeAndCharacter& ride, Replay run);
  double seconds() const { return seconds_; }
  double length() const { return run_.seconds(); }
  bool paused() const { return paused_; }
  float speed() const { return kSpeeds[speedIndex_]; }

  void TogglePause();
  void Back5();
  void Forward5();
  // 0.5× → 1× → 2× → 0.5×.
  void NextSpeed();
  void Back();

 protected:
  void update() override;
  void onDestroy() override;
  // Leaving the window pauses the watch, as it pauses a ride.
  void onApplicationPause(bool paused) override {
    if (paused) paused_ = true;
  }
  void onApplicationFocus(bool focused) override {
    if (!focused) paused_ = true;
  }

 private:
  void pose();

  static inline Ref<ReplayWatch> current_;
  static inline std::optional<Replay> pending_;
  Replay run_;
  std::vector<Ref<Rigidbody2D>> bodies_;
  double seconds_ = 0.0;
  bool paused_ = false;
  int speedIndex_ = 1;
  std::optional<std::pair<bool, bool>> heldGuides_;  // the tutorial markers, while watching
};

// The watch panel's buttons and its line ("12.3 / 28.5 s  1x"); they act on the
// watch under way.
class WatchPanel : public Behaviour {
 public:
  Ref<::Text> statusText;
  Ref<GameObject> bar;  // the buttons and the line, shown while watching
  void TogglePause();
  void Back5();
  void Forward5();
  void NextSpeed();
  void Back();

 protected:
  void update() override;

 private:
  std::string shown_;
};

// A Watch button: watches the best run of `level` (0: the level being played).
class WatchLauncher : public Behaviour {
 public:
  int level = 0;
  void Watch();
};
