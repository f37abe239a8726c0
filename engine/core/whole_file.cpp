/*
 * Reads a whole file into a string, or replaces one by writing a partial file beside it and
 * renaming that over the target. Failures come back as nullopt, or as false with a message.
 */
#include "engine/core/whole_file.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  // A folder opens as a stream on Linux and then fails on the first read; say so
  // before trying.
  std::error_code ec;
  // The error_code overload does not throw; a missing file reads as no folder and fails at the
  // open below.
  if (std::filesystem::is_directory(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeWholeFile(const std::filesystem::path& file, std::span<const std::byte> bytes, std::string& error) {
  // Atomic, so threads of one process get different numbers: "a.json" may become
  // "a.json.512-0.partial", then "a.json.512-1.partial".
  static std::atomic<unsigned> writes{0};
  std::filesystem::path partial = file;
  partial += "." + std::to_string(::getpid()) + "-" + std::to_string(writes.fetch_add(1)) + ".partial";
  std::error_code ec;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + partial.string();
      out.close();
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    // The message is built before remove(), which overwrites ec.
    error = "cannot rename " + partial.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}
