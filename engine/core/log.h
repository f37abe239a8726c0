#pragma once

// The engine log: UTF-8 lines, written to standard error as they come and, while a
// capture is open, also kept in order for tests and the headless report.
// Lines are stored exactly as given; the level only decides the stderr prefix.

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
  static void write(LogLevel level, std::string_view line);

  // Standard error echo; on by default. Tests that expect noisy lines may turn it off.
  static void setEchoToStderr(bool echo);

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
