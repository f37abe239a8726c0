// The scene and prefab loaders on arbitrary text: every failure is one error line that
// names the file, and nothing throws past the loader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_loader.h"
#include "fuzz_support.h"

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text(data, size);
  Engine engine;
  registerAllTypes();

  // The same text goes to both loaders, and a scene that fails does not stop the prefab checks.
  const SceneBuild scene = loadSceneFromText("fuzz.json", text);
  if (!scene.error.empty()) {
    fuzz::check(startsWith(scene.error, "fuzz.json: "), "a scene error line starts with the file: " + scene.error);
    // A failure part-way through must not leave the caller with half a scene.
    fuzz::check(scene.objects.empty(), "a failed scene build hands back no objects");
  }

  std::string error;
  const auto prefab = PrefabAsset::fromText("fuzz_prefab.json", text, error);
  if (!prefab) {
    fuzz::check(startsWith(error, "fuzz_prefab.json: "), "a prefab error line starts with the file: " + error);
    // Refused text gives no prefab to instantiate, so the input is done.
    return 0;
  }
  // Cleared so that the checks below see only what instantiation reports.
  error.clear();
  GameObject* root = instantiatePrefab(*prefab, nullptr, &error);
  if (root == nullptr) {
    fuzz::check(startsWith(error, "fuzz_prefab.json: "), "a prefab build error starts with the file: " + error);
  } else {
    fuzz::check(error.empty(), "a built prefab reports no error");
  }
  return 0;
}
