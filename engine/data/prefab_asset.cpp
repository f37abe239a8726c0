#include "engine/data/prefab_asset.h"

#include <fstream>
#include <iterator>

#include "engine/data/field_codec.h"

std::shared_ptr<PrefabAsset> PrefabAsset::fromText(std::string fileName, std::string_view text, std::string& error) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = fileName + ": " + describeParseError(e);
    return nullptr;
  }
  if (!doc.is_object()) {
    error = fileName + ": expected an object with \"objects\", got " + describeJsonKind(doc);
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects") {
      error = fileName + ": " + it.key() + ": unknown key";
      return nullptr;
    }
  }
  const auto objects = doc.find("objects");
  if (objects == doc.end()) {
    error = fileName + ": objects: missing";
    return nullptr;
  }
  if (!objects->is_array() || objects->size() != 1 || !(*objects)[0].is_object()) {
    error = fileName + ": objects: a prefab holds exactly one root object, got " + describeJsonKind(*objects);
    return nullptr;
  }
  auto prefab = std::make_shared<PrefabAsset>();
  prefab->root_ = std::move((*objects)[0]);
  prefab->fileName_ = std::move(fileName);
  return prefab;
}

void PrefabAsset::registerLoader() {
  AssetDatabase::addLoader(
      std::type_index(typeid(PrefabAsset)), {".json"},
      [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        const std::string name = AssetDatabase::displayName(file);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
          error = name + ": cannot be read";
          return nullptr;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return fromText(name, text, error);
      });
}
