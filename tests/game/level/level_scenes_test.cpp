/*
 * Tests how a scene name becomes the pair of files, template and track, that make up a level. The
 * fixture points the asset database at a private temporary folder, so a test decides whether a
 * LevelScenes.json exists there and what it says. Lookups go through the asset cache, which is why
 * writing the record also clears it. The roots are global and are put back when the fixture ends.
 */
#include "game/level/level_scenes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "game/level/level_types.h"

namespace {

using Files = std::optional<std::vector<std::string>>;

// An engine with the level types and a fresh asset root holding only what a test writes.
class LevelScenesTest : public ::testing::Test {
 protected:
  // The old roots are saved in the initializer list, before the body replaces them. Process id and
  // fixture address make up the folder name, which keeps test processes running side by side
  // apart.
  LevelScenesTest() : savedRoots_(AssetDatabase::roots()) {
    registerLevelTypes();
    root_ = std::filesystem::temp_directory_path() / ("level_scenes_test_" + std::to_string(getpid()) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root_ / "configs");
    AssetDatabase::setRoots({root_});
    AssetDatabase::clearCache();
  }
  ~LevelScenesTest() override {
    AssetDatabase::clearCache();
    AssetDatabase::setRoots(savedRoots_);
    std::filesystem::remove_all(root_);
  }

  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // cache is cleared and the next lookup reads the new record. A second call replaces the first
  // record.
  void writeRecord(const std::string& json) {
    std::ofstream(root_ / "configs" / "LevelScenes.json") << json;
    AssetDatabase::clearCache();
  }

  Engine engine_;
  std::vector<std::filesystem::path> savedRoots_;
  std::filesystem::path root_;
};

TEST_F(LevelScenesTest, ALevelIsTheTemplateAndItsTrack) {
  struct Case {
    const char* scene;
    Files files;
  };
  // No record is written here, so these are the results without a scene list. Track numbers are
  // padded to two digits and longer ones stay whole. Names with a zero, a leading zero, a sign,
  // trailing letters, the wrong case or a number too large for a 32-bit int give no files.
  const Case cases[] = {
      {"Level1", std::vector<std::string>{"scenes/Level", "tracks/01"}},
      {"Level12", std::vector<std::string>{"scenes/Level", "tracks/12"}},
      {"Level123", std::vector<std::string>{"scenes/Level", "tracks/123"}},
      {"Level0", std::nullopt},
      {"Level03", std::nullopt},
      {"Level", std::nullopt},
      {"Level1x", std::nullopt},
      {"Level-1", std::nullopt},
      {"Level99999999999", std::nullopt},
      {"Main", std::nullopt},
      {"level1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(levelSceneFiles(c.scene), c.files) << c.scene;
}

TEST_F(LevelScenesTest, TheSceneListPicksTheLongTemplateForTheLevelsThatAskForIt) {
  writeRecord(R"({"type": "LevelScenes", "levelTemplate": "scenes/Level", "longTemplate": "scenes/LevelLong",
                  "longLevels": [2, 17]})");
  EXPECT_EQ(levelSceneFiles("Level1"), (Files{{"scenes/Level", "tracks/01"}}));
  EXPECT_EQ(levelSceneFiles("Level2"), (Files{{"scenes/LevelLong", "tracks/02"}}));
  EXPECT_EQ(levelSceneFiles("Level17"), (Files{{"scenes/LevelLong", "tracks/17"}}));
  // 170 begins with the listed 17 but is a different level, so the whole number must match.
  EXPECT_EQ(levelSceneFiles("Level170"), (Files{{"scenes/Level", "tracks/170"}}));

  // Levels listed without a long template stay on the ordinary one.
  writeRecord(R"({"type": "LevelScenes", "longLevels": [17]})");
  EXPECT_EQ(levelSceneFiles("Level17"), (Files{{"scenes/Level", "tracks/17"}}));
}

TEST_F(LevelScenesTest, ADamagedSceneListIsLoggedAndEveryLevelUsesTheOrdinaryTemplate) {
  // In order: JSON cut off in the middle, a string where the list belongs, a record of another
  // type, and a bare array in place of an object.
  const char* damaged[] = {
      R"({"type": "LevelScenes", "longTemplate": "scenes/LevelLong", "longLevels": [17)",
      R"({"type": "LevelScenes", "longTemplate": "scenes/LevelLong", "longLevels": "17"})",
      R"({"type": "BikeConfig", "longLevels": [17]})",
      R"([17])",
  };
  Log::setEchoToStderr(false);
  for (const char* json : damaged) {
    writeRecord(json);
    // A new capture for each record, so the count of one line below belongs to this record alone.
    Log::Capture log;
    EXPECT_EQ(levelSceneFiles("Level17"), (Files{{"scenes/Level", "tracks/17"}})) << json;
    // Stops the test here if the count is wrong, since the next lines index the first entry.
    ASSERT_EQ(log.lines().size(), 1u) << json;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("LevelScenes.json"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("level 17 uses scenes/Level"), std::string::npos) << log.lines()[0].text;
  }
  Log::setEchoToStderr(true);
}

}  // namespace
