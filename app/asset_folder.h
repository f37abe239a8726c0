#pragma once

// The folder of the game's assets (scenes, prefabs, configs, Resources, the generated
// sounds). Looked for, in order: the folder named by --assets; "assets" beside the
// executable (a build tree, which links it to the source and generated assets);
// "../share/bikegame" beside it (an installed game, wherever its prefix now is).

#include <filesystem>
#include <optional>
#include <string>

// The folder to use, or nullopt and `error` saying where it looked.
std::optional<std::filesystem::path> findAssetFolder(const std::optional<std::filesystem::path>& requested,
                                                     std::string& error);

// Points asset loads and resource lookups at `folder`.
void useAssetFolder(const std::filesystem::path& folder);
