/*
 * Picks the directory the game loads from by probing candidates for the start-up scene's JSON
 * file, and separately points the asset and resource loaders at the folder the caller passes on.
 */
#include "app/asset_folder.h"

#include <system_error>
#include <vector>

#include "app/game_session.h"
#include "engine/data/asset.h"
#include "engine/platform/executable_location.h"
#include "engine/platform/resources.h"

namespace fs = std::filesystem;

namespace {

// A folder holds the game's assets when the start-up scene is there.
bool holdsTheGame(const fs::path& folder) {
  // The error_code overload makes a missing or unreadable path count as false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(folder / "scenes" / (std::string(kStartScene) + ".json"), ec);
}

}  // namespace

std::optional<fs::path> findAssetFolder(const std::optional<fs::path>& requested, std::string& error) {
  const std::string startScene = "scenes/" + std::string(kStartScene) + ".json";
  // A requested folder that fails the test ends the search, so a mistyped --assets is reported
  // rather than silently replaced by a default folder.
  if (requested) {
    if (holdsTheGame(*requested)) return *requested;
    error = "--assets " + requested->string() + ": no game assets there (no " + startScene + ")";
    return std::nullopt;
  }
  const fs::path beside = executableDirectory();
  const fs::path candidates[] = {beside / "assets", beside.parent_path() / "share" / "bikegame"};
  for (const fs::path& folder : candidates) {
    if (holdsTheGame(folder)) return folder;
  }
  error = "no game assets (" + startScene + ") in " + candidates[0].string() + " or " + candidates[1].string() +
          "; name the folder with --assets DIR";
  return std::nullopt;
}

void useAssetFolder(const fs::path& folder) {
  AssetDatabase::setRoots({folder});
  Resources::setRoots({folder / "Resources"});
}
