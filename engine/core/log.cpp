/*
 * Sends each line to standard error, if the echo is on, and copies it into each open capture,
 * whether or not the echo is on. A capture adds its own address to a shared list when built and
 * removes it when destroyed, so it has to stay at one address.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace {

bool echo = true;

std::vector<Log::Capture*>& captures() {
  static std::vector<Log::Capture*> list;
  return list;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  if (echo) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  for (Capture* c : captures()) c->lines_.push_back({level, std::string(line)});
}

void Log::setEchoToStderr(bool value) { echo = value; }

Log::Capture::Capture() { captures().push_back(this); }

Log::Capture::~Capture() { std::erase(captures(), this); }

std::vector<std::string> Log::Capture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const LogLine& l : lines_) out.push_back(l.text);
  return out;
}

bool Log::Capture::contains(std::string_view text) const { return count(text) > 0; }

int Log::Capture::count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}
