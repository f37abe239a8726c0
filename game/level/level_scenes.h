#pragma once

// Where the levels' scenes come from: a level "LevelN" (N a decimal number from 1,
// no leading zero) that has no scene file of its own is the template scenes/Level.json
// plus the track tracks/NN.json (N with at least two digits). The track's objects come
// after the template's and may refer to its ids.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of a level's scene, for installSceneFiles; nothing for any other name.
std::optional<std::vector<std::string>> levelSceneFiles(std::string_view sceneName);
