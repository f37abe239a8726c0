// The sound ids name the clips of the shipped loading scene's clip list, in its order.

#include "game/audio/sound_ids.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Walks the objects in file order and returns the clip list of the first MusicManager component;
// an object without components is passed over. When no MusicManager is found the result is an
// empty array, so the size check in the test fails instead of the lookup.
nlohmann::json shippedClipList() {
  std::ifstream file(std::string(BIKEGAME_ASSET_DIR) + "/scenes/Loading.json");
  const auto scene = nlohmann::json::parse(file);
  for (const auto& object : scene["objects"]) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component["type"] == "MusicManager") return component["clipList"];
    }
  }
  return nlohmann::json::array();
}

TEST(SoundIdsTest, NameTheClipsOfTheLoadingScene) {
  const struct {
    int id;
    const char* clip;
  } cases[] = {
      {SoundId::Music, "asset:Audio/00_bkmusic"},
      {SoundId::Click, "asset:Audio/01_click"},
      {SoundId::Counting, "asset:Audio/02_countdown"},
      {SoundId::Chime, "asset:Audio/03_chime"},
      {SoundId::Fail, "asset:Audio/04_fail"},
      {SoundId::Engine, "asset:Audio/05_engine"},
      {SoundId::RewardStep, "asset:Audio/06_reward_step"},
      {SoundId::TimeOver, "asset:Audio/07_time_over"},
      {SoundId::LevelWon, "asset:Audio/08_level_won"},
      {SoundId::Crash, "asset:Audio/09_crash_thud"},
      {SoundId::Flip, "asset:Audio/12_flip"},
      {SoundId::InTheAir, "asset:Audio/13_in_the_air"},
  };
  const nlohmann::json clips = shippedClipList();
  // Fatal, since the lookups below index into this list. The table covers ids for twelve clips;
  // the other two are the further crash clips at 10 and 11.
  ASSERT_EQ(clips.size(), 14u);
  for (const auto& c : cases) {
    // The cast turns a negative id into a huge number, so this one check stops both ends of the
    // range before the index is used.
    ASSERT_LT(static_cast<std::size_t>(c.id), clips.size()) << c.clip;
    EXPECT_EQ(clips[static_cast<std::size_t>(c.id)], c.clip);
  }
  // The crash sound picks from the clips Crash .. CrashEnd - 1, the three crash clips.
  EXPECT_EQ(clips[SoundId::CrashEnd - 1], "asset:Audio/11_crash_smash");
}

}  // namespace
