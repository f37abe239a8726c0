/*
 * Checks which log lines reach standard error, an open log file and an in-memory capture. The main
 * case points the process's stderr at a file while it logs, then compares all three results. The
 * other asks for a log file in a folder that does not exist and expects an error text.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What standard error receives while it lives.
class StderrCatcher {
 public:
  explicit StderrCatcher(fs::path file) : file_(std::move(file)) {
    // Flushed before the descriptor is swapped, so text still buffered goes to the old target and
    // not into the catcher's file.
    std::fflush(stderr);
    saved_ = dup(fileno(stderr));
    FILE* target = std::fopen(file_.c_str(), "w");
    dup2(fileno(target), fileno(stderr));
    std::fclose(target);
  }
  ~StderrCatcher() { restore(); }
  std::string text() {
    restore();
    return readAll(file_);
  }

 private:
  void restore() {
    // text() restores first so that the file is complete when read; the destructor then finds -1
    // and does nothing.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, fileno(stderr));
    close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

TEST(LogTest, AQuietTerminalGetsTheNoticesWhileTheFileAndCapturesGetEveryLine) {
  const fs::path dir = fs::temp_directory_path() / ("bikegame-log-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(Log::openFile(dir / "run.log", error)) << error;
  Log::writeFileOnly("header\n");
  Log::Capture capture;
  std::string terminal;
  {
    StderrCatcher catcher(dir / "stderr.txt");
    Log::setQuietStderr(true);
    Log::info("[QmCommon]:start-up");
    Log::error("[QmCommon]:erro internal");
    Log::notice("audio: no sound device");
    Log::notice("settings store set aside", LogLevel::Error);
    Log::setQuietStderr(false);
    Log::info("loud again");
    terminal = catcher.text();
  }
  Log::closeFile();
  Log::info("after the file closed");

  EXPECT_EQ(terminal, "warning: audio: no sound device\nerror: settings store set aside\nloud again\n");
  EXPECT_EQ(readAll(dir / "run.log"),
            "header\n[QmCommon]:start-up\nerror: [QmCommon]:erro internal\nwarning: audio: no sound device\n"
            "error: settings store set aside\nloud again\n");
  // Five lines from the quiet and loud stretch plus the one after closeFile(); the header was
  // written before the capture existed. Index 3 is the notice given LogLevel::Error.
  EXPECT_EQ(capture.lines().size(), 6u);
  EXPECT_EQ(capture.lines()[3].level, LogLevel::Error);
  fs::remove_all(dir);
}

TEST(LogTest, AFileThatCannotBeOpenedIsReported) {
  std::string error;
  EXPECT_FALSE(Log::openFile("/nonexistent-folder/run.log", error));
  EXPECT_NE(error.find("cannot write the log file /nonexistent-folder/run.log"), std::string::npos) << error;
}

}  // namespace
