/*
 * Turns prefab text into a shared PrefabAsset and hooks that up as the asset loader for .json
 * files. The loader reads the file and passes its text to fromText, so both ways in share the same
 * checks and report failure through `error` and a null result.
 */
#include "engine/data/prefab_asset.h"

#include <optional>

#include "engine/core/whole_file.h"
#include "engine/data/data_document.h"
#include "engine/data/field_codec.h"

PrefabAsset::~PrefabAsset() { releaseDataJson(root_); }

std::shared_ptr<PrefabAsset> PrefabAsset::fromText(std::string fileName, std::string_view text, std::string& error) {
  nlohmann::json doc;
  if (std::string e = parseObjectsDocument(fileName, text, doc); !e.empty()) {
    error = std::move(e);
    return nullptr;
  }
  const auto objects = doc.find("objects");
  // An empty list, two roots or a root that is not an object all stop here, so root() of a prefab
  // made by fromText is an object.
  if (objects->size() != 1 || !(*objects)[0].is_object()) {
    error = fileName + ": objects: a prefab holds exactly one root object, got " + describeJsonKind(*objects);
    return nullptr;
  }
  auto prefab = std::make_shared<PrefabAsset>();
  prefab->root_ = std::move((*objects)[0]);
  prefab->fileName_ = std::move(fileName);
  return prefab;
}

void PrefabAsset::registerLoader() {
  AssetDatabase::addLoader(std::type_index(typeid(PrefabAsset)), {".json"},
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                             const std::string name = AssetDatabase::displayName(file);
                             const std::optional<std::string> text = readWholeFile(file);
                             if (!text) {
                               error = name + ": cannot be read";
                               return nullptr;
                             }
                             return fromText(name, *text, error);
                           });
}
