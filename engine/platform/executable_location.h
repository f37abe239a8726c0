#pragma once

// Where the running program lives, so that it can find the data installed beside it
// wherever the program was built, moved or installed.

#include <filesystem>

/// The folder of the running executable (from /proc/self/exe); the current folder when
/// that cannot be read.
std::filesystem::path executableDirectory();

/// The "assets" folder beside the executable: the default asset root. A build tree
/// links it to the source assets and the generated ones.
std::filesystem::path assetsBesideExecutable();
