// Every shipped scene, level and prefab laid out with its rectangles' layout held
// while fields bind gives the same floats as laying out at every field.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/run_options.h"
#include "engine/render/render_system.h"
#include "engine/data/asset.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_builder.h"
#include "engine/data/scene_loader.h"
#include "game/level/level_scenes.h"
#include "tests/engine/data/same_layout.h"

namespace {

TEST(ShippedSceneLayoutTest, HeldLayoutGivesTheSameFloatsInEveryShippedScene) {
  RunOptions options;
  options.headless = true;
  std::string error;
  GameSession session(options, error);
  ASSERT_EQ(error, "") << error;
  std::size_t objects = 0;
  for (const char* scene : {"Main", "Loading", "TestTrack", "UiShowcase"}) {
    objects += data_test::expectSameLayoutEitherWay(scene, [scene] { return loadSceneFile(scene); });
  }
  for (int level = 1; level <= 20; ++level) {
    const std::string scene = "Level" + std::to_string(level);
    objects += data_test::expectSameLayoutEitherWay(scene, [&scene] { return loadSceneFile(scene, levelSceneFiles); });
  }
  const std::filesystem::path prefabs = std::filesystem::path(BIKEGAME_ASSET_DIR) / "prefabs";
  for (const auto& entry : std::filesystem::directory_iterator(prefabs)) {
    const std::string name = "prefabs/" + entry.path().stem().string();
    const auto prefab = AssetDatabase::load<PrefabAsset>(name, error);
    ASSERT_NE(prefab, nullptr) << error;
    objects += data_test::expectSameLayoutEitherWay(name, [&prefab] { return buildPrefabObjects(*prefab); });
  }
  // The shipped data is big enough that a mismatch anywhere would show.
  EXPECT_GT(objects, 5000u);
}

}  // namespace
