/*
 * Turns a scene name such as "Level7" into the files that make it up, a template and "tracks/07".
 * The name is parsed strictly first, and only a valid level number leads to the lookup of the
 * optional record that can name another template.
 */
#include "game/level/level_scenes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"
#include "game/state/global_values_manager.h"

namespace {

std::string templateOfLevel(int level) {
  // A missing record is a normal setup and stays silent; only one that exists but does not load
  // reaches the error log.
  if (AssetDatabase::resolve(LevelScenes::kAssetPath, {".json"}).empty()) return LevelScenes::kDefaultTemplate;
  std::string error;
  const std::shared_ptr<LevelScenes> scenes = AssetDatabase::load<LevelScenes>(LevelScenes::kAssetPath, error);
  if (!scenes) {
    if (error.empty()) error = std::string(LevelScenes::kAssetPath) + ".json: not a LevelScenes record";
    Log::error(error + "; level " + std::to_string(level) + " uses " + LevelScenes::kDefaultTemplate);
    return LevelScenes::kDefaultTemplate;
  }
  return scenes->templateFor(level);
}

}  // namespace

const std::string& LevelScenes::templateFor(int level) const {
  // A listed level still gets levelTemplate while longTemplate is empty.
  const bool isLong = !longTemplate.empty() && std::find(longLevels.begin(), longLevels.end(), level) != longLevels.end();
  return isLong ? longTemplate : levelTemplate;
}

std::optional<std::vector<std::string>> levelSceneFiles(std::string_view sceneName) {
  const std::string_view prefix = SceneNames::LevelPrefix;
  if (!sceneName.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = sceneName.substr(prefix.size());
  // Turns away "Level", "Level0" and "Level07" before parsing. The check after from_chars rejects
  // "Level7b" and numbers too large for an int.
  if (digits.empty() || digits[0] < '1' || digits[0] > '9') return std::nullopt;
  int level = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  char track[32];
  std::snprintf(track, sizeof track, "tracks/%02d", level);
  return std::vector<std::string>{templateOfLevel(level), track};
}
