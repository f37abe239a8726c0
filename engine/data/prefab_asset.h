#pragma once

// A prefab file (assets/prefabs/NAME.json) parsed once and shared: the same shape as
// a scene file with exactly one root object. Scene files instantiate it with
// "prefab": "prefabs/NAME"; fields may hold it as std::shared_ptr<PrefabAsset> through
// "asset:prefabs/NAME"; game code spawns it with instantiatePrefab (scene_loader.h).
//
// Only the file's shape is checked here; types, fields and references are checked each
// time it is built, because what they name depends on the scene it is built into.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/asset.h"

class PrefabAsset : public Asset {
 public:
  PrefabAsset() = default;
  PrefabAsset(const PrefabAsset&) = delete;
  PrefabAsset& operator=(const PrefabAsset&) = delete;
  ~PrefabAsset() override;

  // The root object as written in the file.
  const nlohmann::json& root() const { return root_; }
  // The file, for messages ("assets/prefabs/Bike.json").
  const std::string& fileName() const { return fileName_; }

  // Parses prefab text; nullptr and `error` ("FILE: reason") when it is not a prefab.
  static std::shared_ptr<PrefabAsset> fromText(std::string fileName, std::string_view text, std::string& error);

  // Makes AssetDatabase load PrefabAsset from .json files. Called by registerDataTypes.
  static void registerLoader();

 private:
  nlohmann::json root_;
  std::string fileName_;
};
