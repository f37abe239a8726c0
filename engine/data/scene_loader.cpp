#include "engine/data/scene_loader.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/data_document.h"
#include "engine/data/data_types.h"
#include "engine/data/field_codec.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_builder.h"

namespace {

constexpr std::string_view kLevelPrefix = "Level";

SceneBuild failed(std::string error) {
  SceneBuild b;
  b.error = std::move(error);
  return b;
}

// N of "LevelN", when the rest of the name is a plain decimal number from 1.
std::optional<int> levelNumber(std::string_view sceneName) {
  if (!sceneName.starts_with(kLevelPrefix)) return std::nullopt;
  const std::string_view digits = sceneName.substr(kLevelPrefix.size());
  if (digits.empty() || digits[0] == '0') return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

bool isPlainSceneName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

struct LoadedFile {
  std::string name;
  nlohmann::json doc;
};

// Reads and parses `file` into `out`; the error line, or "".
std::string loadDocument(const std::filesystem::path& file, LoadedFile& out) {
  out.name = AssetDatabase::displayName(file);
  return loadObjectsDocument(file, out.name, out.doc);
}

SceneBuild composeLevel(std::string_view sceneName, int level) {
  char track[32];
  std::snprintf(track, sizeof track, "tracks/%02d", level);
  const std::filesystem::path templateFile = AssetDatabase::resolve("scenes/Level", {".json"});
  const std::filesystem::path trackFile = AssetDatabase::resolve(track, {".json"});
  if (templateFile.empty() || trackFile.empty()) {
    return failed("no scene file for \"" + std::string(sceneName) + "\" (scenes/" + std::string(sceneName) +
                  ".json, or scenes/Level.json with " + track + ".json)");
  }
  LoadedFile templ;
  LoadedFile trk;
  if (std::string e = loadDocument(templateFile, templ); !e.empty()) return failed(e);
  if (std::string e = loadDocument(trackFile, trk); !e.empty()) return failed(e);
  return buildSceneObjects({{templ.name, &templ.doc["objects"]}, {trk.name, &trk.doc["objects"]}});
}

}  // namespace

SceneBuild loadSceneFromText(std::string_view fileNameForMessages, std::string_view jsonText) {
  registerDataTypes();
  const std::string fileName(fileNameForMessages);
  nlohmann::json doc;
  if (std::string e = parseObjectsDocument(fileName, jsonText, doc); !e.empty()) return failed(e);
  return buildSceneObjects({{fileName, &doc["objects"]}});
}

SceneBuild loadSceneFile(std::string_view sceneName) {
  registerDataTypes();
  if (!isPlainSceneName(sceneName)) return failed("invalid scene name \"" + std::string(sceneName) + "\"");
  const std::filesystem::path file = AssetDatabase::resolve("scenes/" + std::string(sceneName), {".json"});
  if (!file.empty()) {
    LoadedFile scene;
    if (std::string e = loadDocument(file, scene); !e.empty()) return failed(e);
    return buildSceneObjects({{scene.name, &scene.doc["objects"]}});
  }
  if (const std::optional<int> level = levelNumber(sceneName)) return composeLevel(sceneName, *level);
  return failed("no scene file \"scenes/" + std::string(sceneName) + ".json\"");
}

void installSceneFiles() {
  registerDataTypes();
  SceneManager::setSceneSource(loadSceneFile);
}

GameObject* instantiatePrefab(const PrefabAsset& prefab, Transform* parent, std::string* error) {
  registerDataTypes();
  SceneBuild built = buildPrefabObjects(prefab);
  if (built.error.empty() && !Engine::exists()) built.error = prefab.fileName() + ": no engine to instantiate into";
  if (!built.error.empty()) {
    if (error != nullptr) {
      *error = built.error;
    } else {
      Log::error(built.error);
    }
    return nullptr;
  }
  GameObject* root = built.objects.front().get();
  if (parent != nullptr) root->transform()->setParent(parent, false);
  Engine::current().adopt(built.objects);
  return root;
}
