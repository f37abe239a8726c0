/*
 * Turns an extensionless settings path into a file path, looking through the asset roots first.
 */
#include "platforms/stand_in_config_file.h"

#include <string>

#include "engine/data/asset.h"

std::filesystem::path standInConfigFile(std::string_view path) {
  std::filesystem::path found = AssetDatabase::resolve(path, {".json"});
  if (!found.empty()) return found;
  const std::string file = std::string(path) + ".json";
  const auto& roots = AssetDatabase::roots();
  // Without asset roots the path stays relative, and so depends on the working directory.
  return roots.empty() ? std::filesystem::path(file) : roots.front() / file;
}
