#pragma once

// Shared by the fuzz targets: the input as text, splitting it into parts, and a check
// that stops the run with a message when an input breaks a promise of the code.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_report.h"
#include "engine/core/log.h"

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// `text` cut at every `separator`; n separators give n + 1 parts.
inline std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The part before the first newline and the rest.
inline std::pair<std::string, std::string> firstLineAndRest(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return {std::string(text), std::string()};
  return {std::string(text.substr(0, end)), std::string(text.substr(end + 1))};
}

// Aborts (a finding for libFuzzer) when `ok` is false.
inline void check(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// Logging without the echo on stderr, which would slow every run down; the variable
// BIKEGAME_FUZZ_LOG=1 keeps it, to see what one input does.
inline void quietLog() {
  const char* keep = std::getenv("BIKEGAME_FUZZ_LOG");
  Log::setEchoToStderr(keep != nullptr && std::string_view(keep) == "1");
}

// The report a headless run prints over `log`, the current Engine and the active store:
// whatever bytes they hold, it prints.
inline void printRunReport(const std::vector<LogLine>& log) {
  const std::string report = runReportText(buildRunReport(0, 0.0, RunOutcome::Playing, log));
  check(!report.empty(), "the run report prints");
}

}  // namespace fuzz
