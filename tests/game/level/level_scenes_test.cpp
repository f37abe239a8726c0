#include "game/level/level_scenes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LevelScenes, ALevelIsTheTemplateAndItsTrack) {
  using Files = std::optional<std::vector<std::string>>;
  struct Case {
    const char* scene;
    Files files;
  };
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

}  // namespace
