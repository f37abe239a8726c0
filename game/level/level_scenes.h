#pragma once

// Where the levels' scenes come from: a level "LevelN" (N a decimal number from 1,
// no leading zero) that has no scene file of its own is a template plus the track
// tracks/NN.json (N with at least two digits). The track's objects come after the
// template's and may refer to its ids.
//
// The template is scenes/Level.json unless the record configs/LevelScenes.json names
// another for the level: the levels listed in `longLevels` use `longTemplate` (a
// template whose control panel has a minute on the clock). Without that record, or
// when it cannot be read (the error is logged), every level uses scenes/Level.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset.h"

class LevelScenes : public Asset {
 public:
  static constexpr const char* kAssetPath = "configs/LevelScenes";
  static constexpr const char* kDefaultTemplate = "scenes/Level";

  std::string levelTemplate = kDefaultTemplate;
  std::string longTemplate;
  std::vector<int> longLevels;

  // The template of level `level`.
  const std::string& templateFor(int level) const;
};

// The files of a level's scene, for installSceneFiles; nothing for any other name.
std::optional<std::vector<std::string>> levelSceneFiles(std::string_view sceneName);
