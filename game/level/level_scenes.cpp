#include "game/level/level_scenes.h"

#include <charconv>
#include <cstdio>

#include "game/state/global_values_manager.h"

std::optional<std::vector<std::string>> levelSceneFiles(std::string_view sceneName) {
  const std::string_view prefix = SceneNames::LevelPrefix;
  if (!sceneName.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = sceneName.substr(prefix.size());
  if (digits.empty() || digits[0] < '1' || digits[0] > '9') return std::nullopt;
  int level = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  char track[32];
  std::snprintf(track, sizeof track, "tracks/%02d", level);
  return std::vector<std::string>{"scenes/Level", track};
}
