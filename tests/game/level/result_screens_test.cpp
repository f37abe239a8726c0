/*
 * Plays out the ends of a ride: the win count with its stars and coins, the lose sequence, and the
 * pause panel. A test builds the level's screens, raises an outcome flag or calls a panel method,
 * lets enough time pass for the animations, and then reads labels, G::coin, the store and the
 * calls recorded by the ad agent. A video request stays pending at the agent until the test
 * answers it with success or failure. The win's total is credited when the level is left, so the
 * coin checks come after a scene change unless a video has already paid.
 */
#include "game/level/finish_panel.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "tests/game/level/level_test_support.h"

namespace {

using G = GlobalValuesManager;

class ResultScreensTest : public LevelTest {
 protected:
  // Crosses the finish with `remain` seconds left and lets the count finish.
  void win(LevelScreens& s, float remain) {
    // The time has to be in place before the flag goes up, since stars and bonus are worked out
    // from it.
    G::remainTime = remain;
    s.ui->setEnabled(true);
    G::isFinish = true;
    seconds(1.0 + 1.0 + 3 * 0.5 + 0.2);  // banner, first wait, three count steps
  }
  // Reads each star's own active state, so a hidden parent does not change the count.
  int starsShown(const LevelScreens& s) const {
    int n = 0;
    for (GameObject* star : s.stars) n += star->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(ResultScreensTest, StarsAndRewardsFollowTheTimeLeft) {
  struct Case {
    float remain;
    int stars;
    const char* bonus;
    const char* total;
  };
  // The bounds are inclusive: 15.0 gives three stars and a bonus of 100, 14.99 and 10.0 give two
  // and 50, 9.99 gives one and nothing. The total adds the fixed 200, so 10.0 ends at 250.
  for (Case c : {Case{15.0f, 3, "100", "300"}, Case{14.99f, 2, "50", "250"}, Case{10.0f, 2, "50", "250"},
                 Case{9.99f, 1, "0", "200"}}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    LevelScreens s = buildLevel();
    s.inputPanel->setEnabled(false);  // keep remainTime as set
    frames(1);
    win(s, c.remain);
    EXPECT_EQ(s.finish->starCount, c.stars) << c.remain;
    EXPECT_EQ(starsShown(s), c.stars) << c.remain;
    EXPECT_EQ(s.finish->leveltxt->text, "200");
    EXPECT_EQ(s.finish->timetxt->text, c.bonus) << c.remain;
    EXPECT_EQ(s.finish->sumtxt->text, c.total) << c.remain;
    EXPECT_TRUE(s.nextBtn->activeSelf());
    EXPECT_EQ(store.getInt("StarLevel1"), c.stars);
    // The store keeps the best result, so the 3 of the first case would hide the lower counts that
    // follow.
    store.deleteKey("StarLevel1");
  }
  EXPECT_TRUE(log.contains("StarLevel3"));
}

TEST_F(ResultScreensTest, WinningUnlocksTheNextLevelOnlyFromTheFrontier) {
  struct Case {
    int level;
    int unlock;
    int maxLevel;
    int unlockAfter;
  };
  // The frontier itself moves 3 to 4, a replay of level 2 leaves the frontier at 5, and the last
  // level has nothing after it to unlock.
  for (Case c : {Case{3, 3, 10, 4}, Case{2, 5, 10, 5}, Case{10, 10, 10, 10}}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    G::currentLevel = c.level;
    G::unlockLevel = c.unlock;
    G::maxLevel = c.maxLevel;
    store.setInt("CurrentLevel", c.level);
    LevelScreens s = buildLevel();
    s.inputPanel->setEnabled(false);
    frames(1);
    win(s, 20.0f);
    EXPECT_EQ(G::unlockLevel, c.unlockAfter) << c.level;
    // The stored level moves on only together with the unlock: winning 3 stores 4, while a replay
    // of 2 keeps 2. G::currentLevel stays at the level just won until the player leaves it.
    EXPECT_EQ(store.getInt("CurrentLevel"), c.unlockAfter == c.unlock ? c.level : c.unlockAfter) << c.level;
    EXPECT_EQ(G::currentLevel, c.level);
  }
  // maxLevel is a static, so the 10 of the cases is taken back.
  G::maxLevel = kMaxLevel;
}

TEST_F(ResultScreensTest, TheBestStarsAreKept) {
  store.setInt("StarLevel1", 3);
  LevelScreens s = buildLevel();
  s.inputPanel->setEnabled(false);
  frames(1);
  // Two seconds left earn one star, which must not replace the stored three.
  win(s, 2.0f);
  EXPECT_EQ(s.finish->starCount, 1);
  EXPECT_EQ(store.getInt("StarLevel1"), 3);
}

TEST_F(ResultScreensTest, TheTotalIsPaidOnLeavingOrTwiceAfterTheVideo) {
  // With 12 seconds left the total is 200 + 50 = 250. Without the video it is credited on leaving;
  // with it, 500 is credited at once and leaving must not add the 250 again.
  for (bool video : {false, true}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    store.setInt("Coin", 0);
    LevelScreens s = buildLevel();
    s.inputPanel->setEnabled(false);
    frames(1);
    win(s, 12.0f);
    ASSERT_EQ(s.finish->sumtxt->text, "250");
    if (video) {
      s.finish->DoubleCoin();
      agent->succeedVideo();
      EXPECT_EQ(G::coin, 500);
      EXPECT_TRUE(s.successMsg->activeSelf());
    }
    s.ui->NextLevel();
    frames(1);
    EXPECT_EQ(G::coin, video ? 500 : 250) << video;
    EXPECT_EQ(store.getInt("Coin"), G::coin);
  }
}

TEST_F(ResultScreensTest, DuringTheCountLeavingOrTheVideoPaysTheWholeTotal) {
  for (bool video : {false, true}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    LevelScreens s = buildLevel();
    s.inputPanel->setEnabled(false);
    frames(1);
    G::remainTime = 20.0f;
    G::isFinish = true;
    // These 3.25 seconds cover banner, wait, two full count steps and half of the third, so the
    // total's label is somewhere between 0 and 300. The payment must come from the full total and
    // not from the number being shown.
    seconds(1.0 + 1.0 + 2 * 0.5 + 0.25);  // half way through the total's count
    int shown = 0;
    ASSERT_TRUE(rewardAmount(s.finish->sumtxt.get(), shown));
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 300);
    if (video) {
      s.finish->DoubleCoin();
      agent->succeedVideo();
      EXPECT_EQ(G::coin, 600);
    }
    s.ui->NextLevel();  // the next-level button is up while the total counts
    frames(1);
    EXPECT_EQ(G::coin, video ? 600 : 300) << video;
    EXPECT_EQ(store.getInt("Coin"), G::coin);
  }
}

TEST_F(ResultScreensTest, TheDoubleCoinVideoPaysOncePerWin) {
  LevelScreens s = buildLevel();
  s.inputPanel->setEnabled(false);
  frames(1);
  win(s, 12.0f);
  s.finish->DoubleCoin();
  agent->succeedVideo();
  EXPECT_EQ(G::coin, 500);
  const std::size_t requests = agent->calls.size();
  s.finish->DoubleCoin();  // once taken, no second video is asked for
  EXPECT_EQ(agent->calls.size(), requests);
  EXPECT_FALSE(agent->pending.has_value());
  SceneManager::loadSceneNow("Main");
  EXPECT_EQ(G::coin, 500);
}

TEST_F(ResultScreensTest, TwoDoubleCoinVideosInFlightPayOnce) {
  LevelScreens s = buildLevel();
  s.inputPanel->setEnabled(false);
  frames(1);
  win(s, 20.0f);
  s.finish->DoubleCoin();
  // The agent holds one pending request at a time. The first is moved out and the slot emptied,
  // because an optional whose content was moved away still counts as filled.
  auto first = std::move(*agent->pending);
  agent->pending.reset();
  s.finish->DoubleCoin();
  agent->succeedVideo();
  // The answers arrive in reverse order, and the late one must add nothing to the 600 already paid
  // for a total of 300.
  first.succeed();
  EXPECT_EQ(G::coin, 600);
  // Leaving is the other way the total could be paid again.
  s.ui->Restart();
  frames(1);
  EXPECT_EQ(G::coin, 600);
}

// Leaving the scene is what credits a total, so a ride without a finish has to come out at 0.
TEST_F(ResultScreensTest, LeavingWithoutAWinPaysNothing) {
  buildLevel();
  frames(2);
  SceneManager::loadSceneNow("Main");
  EXPECT_EQ(G::coin, 0);
}

TEST_F(ResultScreensTest, AFailedDoubleCoinVideoOnlyShowsTheMessage) {
  LevelScreens s = buildLevel();
  s.inputPanel->setEnabled(false);
  frames(1);
  win(s, 20.0f);
  s.finish->DoubleCoin();
  agent->failVideo();
  EXPECT_TRUE(s.failMsg->activeSelf());
  EXPECT_EQ(G::coin, 0);
  // A failed video must not mark the reward as taken.
  EXPECT_FALSE(s.finish->isReward);
}

TEST_F(ResultScreensTest, TheWinScreenPlacesItsAdsAndReportsTheWin) {
  LevelScreens s = buildLevel();
  frames(1);
  // Calls made while the level was starting are dropped, so the counts below belong to the win
  // alone.
  agent->calls.clear();
  win(s, 20.0f);
  EXPECT_EQ(agent->count("hideCustom"), 2);
  EXPECT_EQ(agent->count("banner 6"), 1);
  EXPECT_TRUE(log.contains("[QmCommon]:GameWin #level=1"));
  EXPECT_FALSE(G::isContinueTime);
}

TEST_F(ResultScreensTest, TheLoseSequenceFadesThenOpensTheLoseScreen) {
  LevelScreens s = buildLevel();
  frames(1);
  G::coin = 321;
  G::isContinueTime = true;
  G::isGameOver = true;
  frames(1);
  EXPECT_TRUE(s.loseAniObject->activeSelf());
  seconds(1.0);
  // The fade is complete after one second; a quarter of a second later the animation has closed
  // and the lose screen has taken over.
  EXPECT_NEAR(s.loseAni->failImg->color.a, 1.0f, 1e-3f);
  seconds(0.25);
  EXPECT_FALSE(s.loseAniObject->activeSelf());
  EXPECT_FALSE(G::isContinueTime);
  // The finish panel's object is switched off while the lose screen is up, and closing that screen
  // switches it on again.
  EXPECT_FALSE(s.finish->gameObject()->activeSelf());
  EXPECT_TRUE(log.contains("[QmCommon]:GameFail #level=1"));
  EXPECT_EQ(agent->count("banner 6"), 1);
  seconds(0.4);
  EXPECT_NEAR(s.gameOver->bk->transform()->localPosition().y, 1.0f, 1e-3f);
  s.gameOver->Close();
  EXPECT_TRUE(s.finish->gameObject()->activeSelf());
}

TEST_F(ResultScreensTest, PauseFreezesAfterHalfASecondAndCloseResumes) {
  LevelScreens s = buildLevel();
  frames(1);
  s.stop->Show();
  // The freeze comes half a second after Show, leaving the panel time to slide in: not yet at 0.4
  // seconds, done at 0.55.
  seconds(0.4);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  seconds(0.15);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_NEAR(s.stop->bk->transform()->localPosition().y, 1.0f, 1e-3f);
  s.stop->Close();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  seconds(0.4);
  EXPECT_NEAR(s.stop->bk->transform()->localPosition().y, -1100.0f, 1e-3f);

  s.stop->Show();  // closed before the freeze: the ride stays running
  frames(3);
  s.stop->Close();
  // A full second outlasts the half-second delay, so a freeze that Close failed to cancel would
  // show up here.
  seconds(1.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ResultScreensTest, PauseSwitchesSaveAndShowTheirMarks) {
  LevelScreens s = buildLevel();
  G::musicOn = true;
  G::soundOn = true;
  s.stop->MusicBtnClick();
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(store.getInt("MusicOn", -1), 0);
  EXPECT_TRUE(s.musicBanned->activeSelf());
  EXPECT_TRUE(log.contains("关闭音乐"));
  s.stop->MusicBtnClick();
  EXPECT_EQ(store.getInt("MusicOn", -1), 1);
  EXPECT_FALSE(s.musicBanned->activeSelf());
  EXPECT_TRUE(log.contains("开启音乐"));
  GameObject* music = GameObject::find("BkMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->getComponent<AudioSource>()->isPlaying());

  s.stop->SoundBtnClick();
  EXPECT_EQ(store.getInt("SoundOn", -1), 0);
  EXPECT_FALSE(G::soundOn);
  EXPECT_TRUE(s.soundBanned->activeSelf());
  s.stop->SoundBtnClick();
  EXPECT_TRUE(G::soundOn);
  EXPECT_FALSE(s.soundBanned->activeSelf());
}

// The time scale outlives the scene, so going home has to set it back or the menu would stand
// still. The skin on trial and the extra-time flag end with the ride as well.
TEST_F(ResultScreensTest, HomeFromAFrozenPauseLoadsTheMenuAtFullSpeed) {
  LevelScreens s = buildLevel();
  frames(1);
  G::isTrySkin = true;
  G::isContinueTime = true;
  G::tryBikes = {4, 0, 0, 0, 0, 0};
  s.stop->Show();
  seconds(0.6);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
  s.stop->HomeBtn();
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_FALSE(G::isContinueTime);
  EXPECT_EQ(G::tryBikes, (std::array<int, 6>{}));
  EXPECT_GE(agent->count("hideBanner"), 1);
}

}  // namespace
