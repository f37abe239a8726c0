/*
 * Sets up the log for the length of a window run and restores it afterwards. The constructor
 * quiets stderr and opens the file, moving an earlier one aside; the destructor closes it and
 * lifts the quiet.
 */
#include "app/window_run_log.h"

#include <chrono>
#include <ctime>
#include <string>

#include "app/desktop_identity.h"
#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace fs = std::filesystem;

namespace {

std::string utcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

void openLogFile(const fs::path& file) {
  std::error_code ec;
  // Errors collected in ec are ignored here and below; only a failure to open the file is
  // reported, and the run goes on without it.
  fs::create_directories(file.parent_path(), ec);
  if (fs::exists(file, ec)) {
    fs::path previous = file;
    previous.replace_extension(".previous.log");
    // Replaces the file kept from an earlier run, so one old log remains.
    fs::rename(file, previous, ec);
  }
  std::string error;
  if (!Log::openFile(file, error)) {
    Log::notice(error);
    return;
  }
  Log::writeFileOnly(versionLine() + ", started " + utcNow() + "\n");
}

}  // namespace

WindowRunLog::WindowRunLog(const RunOptions& options) {
  Log::setQuietStderr(!options.verbose);
  if (options.logFile && !options.logFile->empty()) openLogFile(*options.logFile);
}

WindowRunLog::~WindowRunLog() {
  Log::closeFile();
  Log::setQuietStderr(false);
}

fs::path defaultLogFile() {
  const fs::path store = SettingsStore::defaultPath(kAppFolder);
  return store.empty() ? fs::path() : store.parent_path() / "bikegame.log";
}
