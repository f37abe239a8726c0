// The shipped scene data must name as many levels as there are level tracks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

// Returns the level limit of the first manager component found in the loading scene. The fallback
// of -1 can never equal a file count, so a scene without the component fails the test.
int maxLevelInLoadingScene() {
  std::ifstream file(std::string(BIKEGAME_ASSET_DIR) + "/scenes/Loading.json");
  const auto scene = nlohmann::json::parse(file);
  for (const auto& object : scene["objects"]) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component["type"] == "GlobalValuesManager") return component["MaxLevel"].get<int>();
    }
  }
  return -1;
}

TEST(MaxLevelTest, EqualsTheNumberOfLevelTracks) {
  const std::filesystem::path tracks = std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks";
  int count = 0;
  // Iterating a directory that does not exist would throw; here it simply counts as zero tracks.
  if (std::filesystem::exists(tracks)) {
    for (const auto& entry : std::filesystem::directory_iterator(tracks)) {
      if (entry.path().extension() == ".json") ++count;
    }
  }
  EXPECT_EQ(maxLevelInLoadingScene(), count);
}

}  // namespace
