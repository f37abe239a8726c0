/*
 * Sends each log line to up to three places: standard error, an open file and the live captures.
 * The notice function and the level helpers go through write, which alone decides who gets the
 * line, while writeFileOnly bypasses the other two. The switches, the file handle and the capture
 * list are shared by the whole process.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool echo = true;
bool quiet = false;
std::FILE* file = nullptr;

const char* prefixOf(LogLevel level) {
  return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

// Built on first use, so a capture made during static initialization finds a ready list.
std::vector<Log::Capture*>& captures() {
  static std::vector<Log::Capture*> list;
  return list;
}

}  // namespace

void Log::notice(std::string_view line, LogLevel level) { write(level, line, true); }

void Log::write(LogLevel level, std::string_view line, bool forPlayer) {
  const int size = static_cast<int>(line.size());
  // The explicit length is needed because a string_view need not end in a null character.
  if (echo && (!quiet || forPlayer)) std::fprintf(stderr, "%s%.*s\n", prefixOf(level), size, line.data());
  if (file != nullptr) {
    std::fprintf(file, "%s%.*s\n", prefixOf(level), size, line.data());
    std::fflush(file);  // a crash keeps every line before it
  }
  for (Capture* c : captures()) c->lines_.push_back({level, std::string(line)});
}

void Log::setEchoToStderr(bool value) { echo = value; }

void Log::setQuietStderr(bool value) { quiet = value; }

bool Log::openFile(const std::filesystem::path& path, std::string& error) {
  // Closing first means a failed open leaves no log file at all, not the previous one.
  closeFile();
  file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write the log file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void Log::writeFileOnly(std::string_view text) {
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
}

void Log::closeFile() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

Log::Capture::Capture() { captures().push_back(this); }

// Removes by address, so captures may end in any order.
Log::Capture::~Capture() { std::erase(captures(), this); }

std::vector<std::string> Log::Capture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const LogLine& l : lines_) out.push_back(l.text);
  return out;
}

bool Log::Capture::contains(std::string_view text) const { return count(text) > 0; }

// Compares whole lines without the level prefix, so a part of a line does not count.
int Log::Capture::count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}
