#pragma once

// Reads a file into memory in one piece: the one reader behind scene data, asset
// records, text resources and the stand-ins' configuration files. Writes one whole:
// the writer behind replays and generated sounds.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// The bytes of `file`, or nullopt when it cannot be opened or read to its end (a
// missing file, a folder, a read error).
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Writes `bytes` to a file beside `file` and renames it over `file`, so a crash never
// leaves half a file and a reader sees the old bytes or the new ones. The file beside
// has a name no other writer uses (this process's id and a count), so two games saving
// the same file at once each write whole and the last rename wins. False, with what
// failed in `error`, when the file cannot be written or renamed; `file` is then as it was.
bool writeWholeFile(const std::filesystem::path& file, std::span<const std::byte> bytes, std::string& error);
