#pragma once

// The bikegame command line.
//
//   bikegame [--headless] [--scene NAME | --level N] [--seconds S | --frames N] [--fps F]
//            [--input SPEC] [--store FILE] [--platform player|editor|android-sim|minigame-sim]
//            [--screenshot FILE] [--assets DIR] [--record FILE] [--replay FILE]
//            [--verbose] [--version] [--help]

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/application.h"

// Bounds that keep every run's frame count (seconds times fps) well inside an int. The
// input script's times keep to the same bound, since a run lasts until its script ends.
inline constexpr double kMaxRunSeconds = 1'000'000;
inline constexpr double kMaxRunFps = 1000;

struct RunOptions {
  bool headless = false;
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<double> seconds;
  std::optional<int> frames;
  double fps = 60.0;
  std::string input;  // the SPEC text, parsed by InputScript
  std::optional<std::filesystem::path> store;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> assets;  // the asset folder, instead of looking for it
  std::optional<std::filesystem::path> record;  // --record FILE
  std::optional<std::filesystem::path> replay;  // --replay FILE
  bool help = false;
  bool version = false;
  // A window run also echoes its whole log to the terminal (it always goes to the log file).
  bool verbose = false;
  // Where a window run writes its log; not a command-line option (the game's own file,
  // defaultLogFile(), for the executable; none for tests).
  std::optional<std::filesystem::path> logFile;
  // Whether the window's focus, minimise and hide events reach the game (the player
  // leaving the window pauses a ride). Not on the command line: tests that share one
  // virtual display, where focus moves between their windows, turn it off.
  bool followWindowFocus = true;

  // The scene to go to after the start-up scene, if any ("Level7" for --level 7).
  std::optional<std::string> targetScene() const;
};

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// The usage, the options and the keys, for --help and a bad command line.
const char* runOptionsUsage();

// The whole of `text` as a finite decimal number; false for anything else ("", "1x",
// "abc", " 60", "+1", "0x20", "inf", "nan", "1e400").
bool parseNumberText(const std::string& text, double& out);
