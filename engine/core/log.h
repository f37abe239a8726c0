#pragma once

// The engine log: UTF-8 lines, written to standard error as they come, to the log
// file while one is open, and, while a capture is open, also kept in order for tests
// and the headless report. Lines are stored exactly as given; the level only decides
// the prefix on standard error and in the file.
//
// Notices are the lines a player must know (no sound, progress set aside, no text):
// a quiet standard error (a window run without --verbose) gets only those, while the
// file and the captures get every line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }
  // A line for the player: echoed to standard error even while it is quiet.
  static void notice(std::string_view line, LogLevel level = LogLevel::Warning);
  static void write(LogLevel level, std::string_view line, bool forPlayer = false);

  // Standard error echo; on by default. Tests that expect noisy lines may turn it off.
  static void setEchoToStderr(bool echo);
  // While quiet, standard error gets the notices only.
  static void setQuietStderr(bool quiet);

  // Writes every later line to `file` too, from its start, each flushed as it comes;
  // false (and `error` set) when it cannot be opened. Replaces an open file.
  static bool openFile(const std::filesystem::path& file, std::string& error);
  // Writes `text` (a header of the run, say) to the open file only.
  static void writeFileOnly(std::string_view text);
  static void closeFile();

  // Keeps every line written while it lives. Captures nest; each sees the lines
  // written during its own lifetime.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;
    // Lines equal to `text`.
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

   private:
    friend class Log;
    std::vector<LogLine> lines_;
  };
};
