#include "engine/core/whole_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  // A folder opens as a stream on Linux and then fails on the first read; say so
  // before trying.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}
