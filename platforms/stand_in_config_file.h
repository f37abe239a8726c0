#pragma once

#include <filesystem>
#include <string_view>

// A stand-in's settings file, installed with the game's assets under "platforms/"
// (`path` without extension, e.g. "platforms/android/java_side_config"): the first
// <root>/<path>.json of the asset roots, or the one under the first root when none
// exists, so that the warning about a missing file names where it was looked for.
std::filesystem::path standInConfigFile(std::string_view path);
