/*
 * Checks the controller that turns outcome flags into screens. A test builds the level, raises a
 * crash, finish or time-out flag and runs frames; the controller picks the flag up in its update,
 * hides the input panel and opens one screen, with isOverPanelShow marking that a screen is up.
 * Building the level clears these flags, so a test has to raise them afterwards. Crash and finish
 * flags are consumed when handled, whereas isOverTime stays set until more time is granted or the
 * level restarts.
 */
#include "game/level/ui_manager.h"

#include "game/menu/small_panels.h"
#include "tests/game/level/level_test_support.h"

namespace {

using G = GlobalValuesManager;

class UIManagerTest : public LevelTest {};

TEST_F(UIManagerTest, AHeadHitOpensTheLoseAnimationOnce) {
  LevelScreens s = buildLevel();
  frames(2);
  G::isGameOver = true;
  frames(1);
  EXPECT_TRUE(log.contains("失败"));
  EXPECT_TRUE(s.loseAniObject->activeSelf());
  EXPECT_FALSE(s.inputPanelObject->activeSelf());
  // The flag is consumed in the frame that handles it, and isOverPanelShow takes over as the mark
  // that the ride has ended. The further frame below shows that nothing is opened twice.
  EXPECT_FALSE(G::isGameOver);
  EXPECT_TRUE(G::isOverPanelShow);
  frames(1);
  EXPECT_FALSE(G::isGameOver);
  EXPECT_EQ(log.count("失败"), 1);
}

// The finish has priority: the crash flag is dropped without its message, not kept for a later
// frame.
TEST_F(UIManagerTest, CrashAndFinishInOneFrameOpenOnlyTheWin) {
  LevelScreens s = buildLevel();
  frames(2);
  G::remainTime = 20.0f;
  G::isGameOver = true;
  G::isFinish = true;
  frames(1);
  EXPECT_EQ(log.count("完成了"), 1);
  EXPECT_EQ(log.count("失败"), 0);
  EXPECT_FALSE(s.loseAniObject->activeSelf());
  EXPECT_FALSE(G::isFinish);
  EXPECT_FALSE(G::isGameOver);
  // The win screen counts and saves; the lose screen never comes to hide it.
  seconds(4.0);
  EXPECT_FALSE(s.gameOver->showing());
  EXPECT_TRUE(s.finish->gameObject()->activeSelf());
  EXPECT_TRUE(s.nextBtn->activeSelf());
  EXPECT_EQ(store.getInt("StarLevel1"), 3);
  EXPECT_EQ(s.finish->savedStars(), 3);
}

TEST_F(UIManagerTest, AnOutcomeRaisedWhileAScreenIsUpOpensNothingMore) {
  struct Case {
    const char* what;
    // Pointers to the static flags, so that one loop can raise any pair of outcomes in a given
    // order.
    bool* first;
    bool* later;
    const char* opened;
  };
  for (Case c : {Case{"crash after the win", &G::isFinish, &G::isGameOver, "完成了"},
                 Case{"finish after the crash", &G::isGameOver, &G::isFinish, "失败"},
                 Case{"time-out after the win", &G::isFinish, &G::isOverTime, "完成了"}}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    log.clear();
    LevelScreens s = buildLevel();
    frames(2);
    *c.first = true;
    frames(1);
    *c.later = true;
    frames(2);
    // The three messages are added up, so exactly one screen may have opened whichever outcome
    // came first; the next check names it.
    EXPECT_EQ(log.count("完成了") + log.count("失败") + log.count("超时了"), 1) << c.what;
    EXPECT_TRUE(log.contains(c.opened)) << c.what;
    EXPECT_FALSE(s.ui->isTimeOverPanelShow) << c.what;
    // A crash or finish raised too late is discarded as well, so it cannot open a screen once the
    // current one is gone.
    EXPECT_FALSE(G::isGameOver) << c.what;
    EXPECT_FALSE(G::isFinish) << c.what;
  }
}

TEST_F(UIManagerTest, ALevelStartsWithNoOutcomeFlagSet) {
  // What the scene before may leave: Home from a time-over screen keeps isOverTime.
  G::isOverTime = true;
  G::isOverPanelShow = true;
  G::isGameOver = true;
  G::isFinish = true;
  // The checks right after this call run before any frame, so the flags must be cleared while the
  // level is being built; otherwise the first update would open a screen.
  LevelScreens s = buildLevel();
  EXPECT_FALSE(G::isOverTime);
  EXPECT_FALSE(G::isOverPanelShow);
  EXPECT_FALSE(G::isGameOver);
  EXPECT_FALSE(G::isFinish);
  frames(2);
  EXPECT_TRUE(s.inputPanelObject->activeSelf());
  EXPECT_FALSE(s.ui->isTimeOverPanelShow);
  EXPECT_EQ(log.count("超时了"), 0);
}

TEST_F(UIManagerTest, TimeOutOpensTheTimeOverScreenOnceAndFreezes) {
  LevelScreens s = buildLevel();
  frames(2);
  // Less than one frame's worth of time, so the next update brings the countdown to its end.
  s.inputPanel->totalTime = 0.01f;
  frames(1);  // the countdown runs out
  EXPECT_TRUE(G::isOverTime);
  // The controller answers one frame after the countdown raised the flag.
  frames(1);
  EXPECT_EQ(log.count("超时了"), 2);  // once by the countdown, once by the controller
  EXPECT_TRUE(s.ui->isTimeOverPanelShow);
  EXPECT_FALSE(s.inputPanelObject->activeSelf());
  frames(10);
  EXPECT_EQ(log.count("超时了"), 2);
  EXPECT_TRUE(G::isOverTime);
  // The freeze is delayed: time still runs ten frames after the screen opened and stands still
  // 0.65 seconds later.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  seconds(0.65);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(UIManagerTest, RestartReloadsTheLevelAtFullSpeed) {
  LevelScreens s = buildLevel();
  G::currentLevel = 4;
  G::isOverTime = true;
  G::isTrySkin = true;
  G::tryBikes = {3, 0, 0, 0, 0, 0};
  // As left by a frozen time-over screen; the reloaded level must not inherit it.
  Time::setTimeScale(0.0f);
  s.ui->Restart();
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level4");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(G::isOverTime);
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_EQ(G::tryBikes, (std::array<int, 6>{}));
  EXPECT_GE(agent->count("hideBanner"), 1);
  EXPECT_GE(agent->count("hideIcon"), 1);
}

TEST_F(UIManagerTest, NextLevelAdvancesAndWrapsAfterTheLast) {
  struct Case {
    int from;
    int to;
  };
  // From the last level the next one is 1 again. The second round builds its level in the scene
  // that the first round loaded.
  for (Case c : {Case{4, 5}, Case{kMaxLevel, 1}}) {
    LevelScreens s = buildLevel();
    G::currentLevel = c.from;
    G::isOverPanelShow = true;
    s.ui->NextLevel();
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneNames::level(c.to));
    EXPECT_EQ(G::currentLevel, c.to);
    EXPECT_EQ(store.getInt("CurrentLevel"), c.to);
    EXPECT_FALSE(G::isOverPanelShow);
  }
}

TEST_F(UIManagerTest, ContinueAfterACrashGivesAFreshCountdown) {
  LevelScreens s = buildLevel();
  // Uses up part of the countdown, so that the 40 seconds below can only come from a reset.
  seconds(5);
  G::isGameOver = true;
  seconds(2);  // lose animation, then the lose screen
  EXPECT_FALSE(s.loseAniObject->activeSelf());
  s.ui->Continue();
  EXPECT_TRUE(log.contains("继续游戏"));
  agent->succeedVideo();
  EXPECT_TRUE(s.inputPanelObject->activeSelf());
  EXPECT_FLOAT_EQ(s.inputPanel->totalTime, 40.0f);
  EXPECT_FALSE(G::isOverPanelShow);
  EXPECT_TRUE(s.successMsg->activeSelf());
  frames(1);
  // One frame after the reset slightly less than 40 seconds are left, and the label shows whole
  // seconds rounded down.
  EXPECT_EQ(s.secondTxt->text, "39:");
}

TEST_F(UIManagerTest, MoreTimeAfterATimeOutGivesThirtySecondsOnEitherPanel) {
  for (bool longPanel : {false, true}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    LevelScreens s = buildLevel(longPanel);
    G::isContinueTime = false;
    frames(2);
    // Two frames have already been counted off; adding them back gives the starting time, 60
    // seconds on the long panel and 40 on the other.
    EXPECT_FLOAT_EQ(s.inputPanel->totalTime + 2 * static_cast<float>(kFrame), longPanel ? 60.0f : 40.0f);
    s.inputPanel->totalTime = 0.01f;
    frames(2);
    seconds(1);  // frozen by now
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
    s.timeOver->WatchVideoToContinue();
    agent->succeedVideo();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(G::isContinueTime);
    EXPECT_FALSE(G::isOverTime);
    // The grant is the same 30 seconds for both panels, unlike the full 40 after a crash.
    EXPECT_FLOAT_EQ(s.inputPanel->totalTime, 30.0f);
    EXPECT_FALSE(s.ui->isTimeOverPanelShow);
    frames(1);
    EXPECT_EQ(s.secondTxt->text, "29:");
    G::isContinueTime = false;
  }
}

// The time-over screen freezes with a delay, so a ride resumed within that delay still has a
// freeze ahead of it. Resuming must cancel it; one second is long enough for it to have struck.
TEST_F(UIManagerTest, AVideoDoneBeforeTheFreezeDoesNotFreezeTheRideItResumed) {
  LevelScreens s = buildLevel();
  frames(2);
  s.inputPanel->totalTime = 0.01f;
  frames(2);
  s.timeOver->WatchVideoToContinue();
  agent->succeedVideo();
  seconds(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(UIManagerTest, FailedVideosChangeNothingButTheMessage) {
  LevelScreens s = buildLevel();
  frames(2);
  G::isGameOver = true;
  seconds(2);
  s.ui->Continue();
  agent->failVideo();
  EXPECT_TRUE(s.failMsg->activeSelf());
  EXPECT_FALSE(s.successMsg->activeSelf());
  EXPECT_TRUE(G::isOverPanelShow);
  EXPECT_FALSE(s.inputPanelObject->activeSelf());

  // The time-over screen's video, in a ride of its own (one outcome screen per ride).
  SceneManager::loadSceneNow(SceneNames::level(1));
  resetGameStatics();
  // The screens are built anew, since the old ones belong to the scene just unloaded.
  s = buildLevel();
  frames(2);
  s.inputPanel->totalTime = 0.01f;
  // Long enough for the countdown to end, the screen to open and its delayed freeze to take hold.
  seconds(1);
  ASSERT_TRUE(s.ui->isTimeOverPanelShow);
  s.timeOver->WatchVideoToContinue();
  agent->failVideo();
  EXPECT_TRUE(s.failMsg->activeSelf());
  EXPECT_TRUE(G::isOverTime);
  EXPECT_FALSE(G::isContinueTime);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(UIManagerTest, AMessageBoxOverARunningRideHoldsItStillUntilItIsClosed) {
  LevelScreens s = buildLevel();
  // The component that holds the ride still is added to the message object here by the test.
  auto* box = s.successMsg->addComponent<MsgShow>();
  seconds(5);
  G::isGameOver = true;
  seconds(2);
  s.ui->Continue();
  agent->succeedVideo();  // the ride goes on, with "reward received" over it
  ASSERT_TRUE(s.successMsg->activeSelf());
  frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  const float shownAt = s.inputPanel->totalTime;  // the frame the box came up in still counted
  EXPECT_NEAR(shownAt, 40.0f, kFrame + 1e-4);
  seconds(11);
  EXPECT_FLOAT_EQ(s.inputPanel->totalTime, shownAt);  // nothing lost under the box
  box->Close();
  frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  seconds(1);
  // The tolerance leaves room for the frame in which the box was closed.
  EXPECT_NEAR(s.inputPanel->totalTime, shownAt - 1.0f, 0.02f);

  // Over a result screen the box freezes nothing: the ride is over.
  G::isFinish = true;
  frames(1);
  s.successMsg->setActive(true);
  frames(5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  box->Close();
  frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(UIManagerTest, LeavingTheWindowPausesARunningRideAndNothingElse) {
  struct Case {
    const char* name;
    // Brings the ride into the state to be tested. The lambdas capture nothing, so they convert to
    // plain function pointers.
    void (*before)(LevelScreens&);
    bool pauses;
  };
  const Case cases[] = {
      {"riding", [](LevelScreens&) {}, true},
      {"already paused", [](LevelScreens& s) { s.stop->Show(); }, false},
      {"crashed", [](LevelScreens&) { G::isGameOver = true; }, false},
      {"won", [](LevelScreens&) { G::isFinish = true; }, false},
      {"time stopped (the guide's stop)", [](LevelScreens&) { Time::setTimeScale(0.0f); }, false},
  };
  for (const Case& c : cases) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    LevelScreens s = buildLevel();
    seconds(1);
    c.before(s);
    frames(1);
    // Recorded before the focus is lost, because in the "already paused" case the panel is up
    // without the window having caused it.
    const bool pausedBefore = s.stop->showing();
    engine.setApplicationFocused(false);
    // No frame runs in between, so the panel has to open within the focus call itself.
    EXPECT_EQ(s.stop->showing() && !pausedBefore, c.pauses) << c.name;
    seconds(1);
    if (c.pauses) {
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << c.name;  // frozen as by the pause button
      // From 40 seconds, one second of riding, one frame and the half second before the pause
      // freezes are gone, which leaves about 38.5.
      EXPECT_NEAR(G::remainTime, 38.5f, 0.05f) << c.name;
    } else {
      EXPECT_EQ(s.stop->showing(), pausedBefore) << c.name;
    }
    engine.setApplicationFocused(true);  // coming back resumes nothing by itself
    frames(2);
    EXPECT_EQ(s.stop->showing(), c.pauses || pausedBefore) << c.name;
  }
}

TEST_F(UIManagerTest, ShowsTheLevelNumber) {
  // The label follows G::currentLevel, whatever scene is loaded.
  G::currentLevel = 7;
  LevelScreens s = buildLevel();
  frames(1);
  EXPECT_EQ(s.ui->leveltxt->text, "7");
}

}  // namespace
