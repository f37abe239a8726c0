#pragma once

// Where a window run's log goes. The terminal gets only what the player must know
// (the log's notices, and the driver's own "bikegame: ..." lines) unless --verbose asks
// for all of it; every line goes to the run's log file, if it names one, which starts
// with the version and the time; the file of the run before is kept beside it as
// NAME.previous.log.

#include <filesystem>

#include "app/run_options.h"

class WindowRunLog {
 public:
  explicit WindowRunLog(const RunOptions& options);
  ~WindowRunLog();
  WindowRunLog(const WindowRunLog&) = delete;
  WindowRunLog& operator=(const WindowRunLog&) = delete;
};

// bikegame.log in the game's folder, beside the settings store; empty when there is
// no such folder (no home directory).
std::filesystem::path defaultLogFile();
