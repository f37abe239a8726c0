#pragma once

// Reads a file into memory in one piece: the one reader behind scene data, asset
// records, text resources and the stand-ins' configuration files.

#include <filesystem>
#include <optional>
#include <string>

// The bytes of `file`, or nullopt when it cannot be opened or read to its end (a
// missing file, a folder, a read error).
std::optional<std::string> readWholeFile(const std::filesystem::path& file);
