#pragma once

// The best run of every level: the won ride with the most time left. Its time is in
// the settings store ("BestTime" + N, seconds left) together with the name of its
// replay file ("BestRun" + N), which lives in the folder "replays" beside the store's
// file. A store kept in memory keeps the times and the replays of this process only.
// A best run's file that is missing, damaged or not of its level is set aside (renamed
// with ".bad"), the store forgets it, and a warning says so; nothing else is lost.
//
// Each shipped level also has a ghost of its solution, made at build time into the
// asset folder as ghosts/NN.replay; it is raced until the player has a best run.

#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/replay.h"

class BestRuns {
 public:
  // The folder of the best runs' files; empty for a store in memory.
  static std::filesystem::path folder();
  // The best time (seconds left) of `level`, or nullopt.
  static std::optional<float> bestTime(int level);
  // Keeps `run` (a win) when its level has no best run or it left more time than the
  // best one; true when it did.
  static bool offer(const Replay& run);
  // The best run of `level`, read again from its file.
  static std::optional<Replay> load(int level);
  // The ghost of `level`'s shipped solution, or nullopt.
  static std::optional<Replay> shippedGhost(int level);
  // What a ride of `level` races: its best run, else the shipped solution's ghost.
  static std::optional<Replay> ghostFor(int level);

  // The last offer of this process (for the win screen).
  struct Offer {
    int level = 0;
    float time = 0.0f;
    std::optional<float> previousBest;
    bool newBest = false;
  };
  static const std::optional<Offer>& lastOffer() { return lastOffer_; }
  static void forgetLastOffer() { lastOffer_.reset(); }

  // "best 28.47"
  static std::string bestText(float seconds);
  static constexpr const char* kNewBestText = "new best!";

  // Settings switch of the ghosts (key "GhostsOn", on unless 0).
  static bool ghostsOn();
  static void setGhostsOn(bool on);

  // Drops the runs kept in memory (tests).
  static void reset();

 private:
  static inline std::optional<Offer> lastOffer_;
};
