/*
 * Checks how GlobalValuesManager carries settings and progress between its static fields and a
 * key-value store. A manager works in two steps: being adopted by the engine reads the sound,
 * music and first-time markers, and its first frame loads coins, levels and the chosen bike. The
 * tests therefore seed the store or the statics, create a manager, run frames where the second
 * step matters, and compare both sides. Statics outlive a test, so the fixture resets the ones
 * whose leftovers would show through.
 */
#include "game/state/global_values_manager.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace {

class GlobalValuesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before a manager is created, because creation already reads and writes the
    // installed store.
    SettingsStore::install(&store);
    // Static defaults, as in a fresh process.
    GlobalValuesManager::coin = 0;
    GlobalValuesManager::currentLevel = 1;
    GlobalValuesManager::unlockLevel = 1;
    GlobalValuesManager::choseBike = 1;
    GlobalValuesManager::changeCoin = false;
    GlobalValuesManager::changeBike = false;
    GlobalValuesManager::instance = nullptr;
  }
  // Runs before the fixture's members are destroyed, so the global pointer to the store is gone
  // before the store itself is.
  void TearDown() override { SettingsStore::install(nullptr); }

  // Adopting the batch runs the creation step, so the markers can be checked without a frame. The
  // engine takes over the object; the returned pointer is only borrowed.
  GlobalValuesManager* createManager(int maxLevel = 12) {
    auto object = std::make_unique<GameObject>("GlobalValuesManager");
    auto* gvm = object->addComponent<GlobalValuesManager>();
    gvm->MaxLevel = maxLevel;  // set as scene data would, before awake
    std::vector<std::unique_ptr<GameObject>> batch;
    batch.push_back(std::move(object));
    engine.adopt(batch);
    return gvm;
  }

  // Declared ahead of the engine so that it is destroyed after it.
  SettingsStore store;
  Engine engine;
};

TEST_F(GlobalValuesManagerTest, FirstLaunchWritesTheDefaults) {
  GlobalValuesManager* gvm = createManager();
  engine.frame(0.02);
  EXPECT_EQ(GlobalValuesManager::instance.get(), gvm);
  const std::vector<std::pair<std::string, int>> expected = {
      {"MusicOn", 1},     {"SoundOn", 1},      {"FirstTimePlayLevelOne", 0}, {"firstTimePlayLevelTwo", 0},
      {"Coin", 0},        {"CurrentLevel", 1}, {"UnlockLevel", 1},           {"ChoseBike", 1},
      {"UnlockBike2", 0}, {"UnlockBike3", 0},  {"UnlockBike4", 0},           {"UnlockBike5", 0},
      {"UnlockBike6", 0}, {"UnlockBike7", 0}};
  // Comparing the sizes catches a key written beyond the fourteen listed, which the loop alone
  // would miss.
  EXPECT_EQ(store.entries().size(), expected.size());
  for (const auto& [key, value] : expected) {
    EXPECT_TRUE(store.hasKey(key)) << key;
    // The -1 fallback tells a missing key from a stored 0.
    EXPECT_EQ(store.getInt(key, -1), value) << key;
  }
  EXPECT_TRUE(GlobalValuesManager::musicOn);
  EXPECT_TRUE(GlobalValuesManager::soundOn);
  // True although 0 has just been stored: the key was missing when the manager looked. A later
  // launch finds the key and gets false, whatever its value.
  EXPECT_TRUE(GlobalValuesManager::firstTimePlayLevelOne);
  EXPECT_TRUE(GlobalValuesManager::firstTimePlayLevelTwo);
  EXPECT_EQ(GlobalValuesManager::coin, 0);
  EXPECT_EQ(GlobalValuesManager::unlockLevel, 1);
  EXPECT_EQ(GlobalValuesManager::choseBike, 1);
  EXPECT_EQ(GlobalValuesManager::maxLevel, 12);
  EXPECT_TRUE(gvm->gameObject()->persistent());
}

TEST_F(GlobalValuesManagerTest, StoredSettingsAndMarkersAreRespected) {
  struct Case {
    const char* name;
    int musicOn, soundOn;
    bool hasLevelOneMarker;
    int levelTwo;  // -1: missing
    bool expectMusic, expectSound, expectLevelOne, expectLevelTwo;
  };
  // Switches count as on for a nonzero value. The level one marker goes by presence (7 is as good
  // as 0), the level two marker by value, where 0 and missing both mean not yet played.
  const Case cases[] = {
      {"music off stays off", 0, 1, true, 1, false, true, false, false},
      {"sound 5 counts as on", 1, 5, true, 1, true, true, false, false},
      {"level two still 0", 1, 1, true, 0, true, true, false, true},
      {"level one marker any value", 1, 1, true, -1, true, true, false, true},
      {"no level one marker", 1, 0, false, 1, true, false, true, false},
  };
  for (const Case& c : cases) {
    store.deleteAll();
    store.setInt("MusicOn", c.musicOn);
    store.setInt("SoundOn", c.soundOn);
    if (c.hasLevelOneMarker) store.setInt("FirstTimePlayLevelOne", 7);
    if (c.levelTwo >= 0) store.setInt("firstTimePlayLevelTwo", c.levelTwo);
    createManager();
    EXPECT_EQ(GlobalValuesManager::musicOn, c.expectMusic) << c.name;
    EXPECT_EQ(GlobalValuesManager::soundOn, c.expectSound) << c.name;
    EXPECT_EQ(GlobalValuesManager::firstTimePlayLevelOne, c.expectLevelOne) << c.name;
    EXPECT_EQ(GlobalValuesManager::firstTimePlayLevelTwo, c.expectLevelTwo) << c.name;
    // A stored 1 survives creation, while a missing marker is written as 0, as in the fourth case.
    EXPECT_EQ(store.getInt("firstTimePlayLevelTwo", -1), c.levelTwo == 1 ? 1 : 0) << c.name;
    // Drops this case's manager so that the next one starts from the refilled store alone.
    engine.clear();
  }
}

TEST_F(GlobalValuesManagerTest, OperationsChangeStaticsAndStore) {
  GlobalValuesManager* gvm = createManager();
  engine.frame(0.02);

  GlobalValuesManager::unlockLevel = 4;
  GlobalValuesManager::currentLevel = 4;
  // The store moves on to level 5 while the static currentLevel stays at 4, so the level being
  // played does not change under the player; a later load picks up the 5.
  gvm->UnlockLevel();
  EXPECT_EQ(GlobalValuesManager::unlockLevel, 5);
  EXPECT_EQ(store.getInt("UnlockLevel"), 5);
  EXPECT_EQ(store.getInt("CurrentLevel"), 5);
  EXPECT_EQ(GlobalValuesManager::currentLevel, 4);

  GlobalValuesManager::coin = 150;
  gvm->AddCoin(200);
  EXPECT_EQ(GlobalValuesManager::coin, 350);
  EXPECT_EQ(store.getInt("Coin"), 350);
  EXPECT_TRUE(GlobalValuesManager::changeCoin);
  gvm->DecreaseCoin(400);  // no lower bound
  EXPECT_EQ(GlobalValuesManager::coin, -50);

  gvm->ChoseBike(3);
  EXPECT_EQ(store.getInt("ChoseBike"), 3);
  EXPECT_EQ(GlobalValuesManager::choseBike, 3);
  EXPECT_TRUE(GlobalValuesManager::changeBike);
}

TEST_F(GlobalValuesManagerTest, CoinsAreHeldAtTheEndsOfTheIntRange) {
  GlobalValuesManager* gvm = createManager();
  engine.frame(0.02);
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int coins;
    bool add;
    int num;
    int expected;
  };
  // Sums stop at the limits instead of wrapping: 2147483000 + 2000 passes 2147483647 and is held
  // there, while kMax - 5 + 5 lands on it exactly. Taking kMin from 0 would give 2147483648, one
  // too many, and kMin cannot be negated as an int, so subtracting by adding the negated amount
  // would overflow.
  for (Case c : {Case{2147483000, true, 2000, kMax}, Case{kMax, true, 1, kMax}, Case{kMax - 5, true, 5, kMax},
                 Case{kMin + 10, false, 2000, kMin}, Case{0, false, kMin, kMax}, Case{-5, true, kMin, kMin},
                 Case{100, false, -kMax, kMax}, Case{100, true, -50, 50}}) {
    GlobalValuesManager::coin = c.coins;
    if (c.add) {
      gvm->AddCoin(c.num);
    } else {
      gvm->DecreaseCoin(c.num);
    }
    EXPECT_EQ(GlobalValuesManager::coin, c.expected) << c.coins << (c.add ? " + " : " - ") << c.num;
    EXPECT_EQ(store.getInt("Coin"), c.expected);
  }
}

// The seeded values differ from the fixture's statics, so the moment of loading shows.
TEST_F(GlobalValuesManagerTest, ProgressLoadsOnlyBeforeTheFirstFrame) {
  store.setInt("Coin", 900);
  store.setInt("CurrentLevel", 6);
  store.setInt("UnlockLevel", 6);
  store.setInt("ChoseBike", 4);
  createManager();
  EXPECT_EQ(GlobalValuesManager::coin, 0);  // not yet: loaded in the first frame
  engine.frame(0.02);
  EXPECT_EQ(GlobalValuesManager::coin, 900);
  EXPECT_EQ(GlobalValuesManager::currentLevel, 6);
  EXPECT_EQ(GlobalValuesManager::unlockLevel, 6);
  EXPECT_EQ(GlobalValuesManager::choseBike, 4);
}

TEST_F(GlobalValuesManagerTest, ASecondManagerRunsItsCreationStepsAgain) {
  SceneManager::registerScene("WithState", [](std::string_view) {
    SceneBuild b;
    auto o = std::make_unique<GameObject>("GlobalValuesManager2");
    o->addComponent<GlobalValuesManager>()->MaxLevel = 20;
    b.objects.push_back(std::move(o));
    return b;
  });
  createManager();
  engine.frame(0.02);
  // Creation resets these three, so a bike on trial does not carry over to the new manager.
  GlobalValuesManager::tryBikes = {3, 4, 0, 0, 0, 0};
  GlobalValuesManager::tryBikeId = 4;
  GlobalValuesManager::isTrySkin = true;
  GlobalValuesManager::coin = 77;  // not on creation: kept until the new first frame
  // The new manager is created during the next frame but has its own first frame only in the one
  // after, which is why coin is still 77 in between.
  SceneManager::loadScene("WithState");
  engine.frame(0.02);
  EXPECT_EQ(GlobalValuesManager::tryBikes, (std::array<int, 6>{}));
  EXPECT_EQ(GlobalValuesManager::tryBikeId, 1);
  EXPECT_FALSE(GlobalValuesManager::isTrySkin);
  EXPECT_EQ(GlobalValuesManager::maxLevel, 20);
  EXPECT_EQ(GlobalValuesManager::instance->gameObject()->name(), "GlobalValuesManager2");
  EXPECT_EQ(GlobalValuesManager::coin, 77);
  engine.frame(0.02);
  // Setting the static to 77 never touched the store, which still holds the 0 written at first
  // launch.
  EXPECT_EQ(GlobalValuesManager::coin, 0);  // reloaded from the store
}

TEST_F(GlobalValuesManagerTest, KKeyLogsTheLevelCount) {
  createManager(12);
  engine.frame(0.02);
  Log::Capture log;
  // No release is queued, so the key stays down over both frames and a count of 1 shows that the
  // press is logged, not the holding.
  Input::queueKey(KeyCode::K, true);
  engine.frame(0.02);
  engine.frame(0.02);  // held: logs once
  EXPECT_EQ(log.count("当前游戏的最大关卡数:12"), 1);
}

}  // namespace
