/*
 * Turns scene names, scene text and prefabs into detached object batches. A scene goes from name
 * to file to parsed JSON, whose "objects" list reaches the builder by pointer, so the document has
 * to live until the build returns. Failures come back as a line in SceneBuild::error. Only a
 * prefab instance is also handed to the engine here; scenes are left for the caller to adopt.
 */
#include "engine/data/scene_loader.h"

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

SceneBuild failed(std::string error) {
  SceneBuild b;
  b.error = std::move(error);
  return b;
}

// The name is pasted into the path "scenes/NAME", so one that could lead to another folder is
// refused: "a/b" and ".." fail, "level.1" passes.
bool isPlainSceneName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

// nlohmann::json's constructors and moves check its invariant, which clang-tidy takes for a throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct LoadedFile {
  LoadedFile() = default;  // NOLINT(bugprone-exception-escape)
  LoadedFile(const LoadedFile&) = delete;
  LoadedFile& operator=(const LoadedFile&) = delete;
  // Hands the tree to releaseDataJson() on every way out of a scope, early error returns included.
  ~LoadedFile() { releaseDataJson(doc); }

  std::string name;
  nlohmann::json doc;
};

// Reads and parses `file` into `out`; the error line, or "".
std::string loadDocument(const std::filesystem::path& file, LoadedFile& out) {
  out.name = AssetDatabase::displayName(file);
  return loadObjectsDocument(file, out.name, out.doc);
}

SceneBuild composeScene(std::string_view sceneName, const std::vector<std::string>& parts) {
  std::vector<std::filesystem::path> files;
  std::string wanted;
  // An empty list counts as missing, so it ends in the error below and not in a build without
  // sources.
  bool missing = parts.empty();
  for (const std::string& part : parts) {
    // Parts "a" and "b" read "a.json with b.json" in the error.
    wanted += (wanted.empty() ? "" : " with ") + part + ".json";
    files.push_back(AssetDatabase::resolve(part, {".json"}));
    missing = missing || files.back().empty();
  }
  if (missing) {
    return failed("no scene file for \"" + std::string(sceneName) + "\" (scenes/" + std::string(sceneName) +
                  ".json, or " + wanted + ")");
  }
  // Sized once and never grown, because `sources` keeps pointers into these elements.
  std::vector<LoadedFile> loaded(files.size());
  std::vector<SceneSource> sources;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (std::string e = loadDocument(files[i], loaded[i]); !e.empty()) return failed(e);
    sources.push_back({loaded[i].name, &loaded[i].doc["objects"]});
  }
  return buildSceneObjects(sources);
}

}  // namespace

SceneBuild loadSceneFromText(std::string_view fileNameForMessages, std::string_view jsonText) {
  registerDataTypes();
  const std::string fileName(fileNameForMessages);
  nlohmann::json doc;
  if (std::string e = parseObjectsDocument(fileName, jsonText, doc); !e.empty()) return failed(e);
  SceneBuild built = buildSceneObjects({{fileName, &doc["objects"]}});
  releaseDataJson(doc);
  return built;
}

SceneBuild loadSceneFile(std::string_view sceneName, const SceneComposer& composer) {
  registerDataTypes();
  if (!isPlainSceneName(sceneName)) return failed("invalid scene name \"" + std::string(sceneName) + "\"");
  const std::filesystem::path file = AssetDatabase::resolve("scenes/" + std::string(sceneName), {".json"});
  if (!file.empty()) {
    LoadedFile scene;
    if (std::string e = loadDocument(file, scene); !e.empty()) return failed(e);
    return buildSceneObjects({{scene.name, &scene.doc["objects"]}});
  }
  if (composer) {
    // An empty optional falls through to the plain error below, while a list, even one without
    // entries, is settled by composeScene().
    if (const std::optional<std::vector<std::string>> parts = composer(sceneName))
      return composeScene(sceneName, *parts);
  }
  return failed("no scene file \"scenes/" + std::string(sceneName) + ".json\"");
}

void installSceneFiles(SceneComposer composer) {
  registerDataTypes();
  SceneManager::setSceneSource(
      [composer = std::move(composer)](std::string_view sceneName) { return loadSceneFile(sceneName, composer); });
}

GameObject* instantiatePrefab(const PrefabAsset& prefab, Transform* parent, std::string* error) {
  registerDataTypes();
  SceneBuild built = buildPrefabObjects(prefab);
  // A build error takes precedence over a missing engine.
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
  // Attached before adopt(), so awake() and onEnable() already run under the parent.
  if (parent != nullptr) root->transform()->setParent(parent, false);
  Engine::current().adopt(built.objects);
  return root;
}
