/*
 * Presses the main panel's buttons as a player would and checks what reaches the services, the
 * store, the shared game values and the screen. Video rewards take two steps: the panel asks for a
 * video, then the test makes the fake agent report success or failure, and only that report
 * changes anything. The bike on show links the panel to the shop cells, since TrySkin and Buy act
 * on it. The coin text follows the count one frame later, so tests run a frame before reading it.
 */
#include "game/menu/main_panel.h"

#include "tests/game/menu/menu_test_support.h"

namespace {

using G = GlobalValuesManager;

class MainPanelTest : public MenuTest {};

TEST_F(MainPanelTest, OpeningPlacesBannerWidgetsAndIconInOrder) {
  // Cleared before the menu is built, so lines logged during set-up cannot mix with the four calls
  // that opening makes.
  log.clear();
  buildMenu();
  const std::vector<std::string> calls = servicesCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "[QmCommon]:展示Banner广告 #location=1");
  EXPECT_EQ(calls[1],
            "[QmCommon]:showMoreGamesWidget #adParame=adParame: #location=0  #parent=MainPanel #left=0 #top=500 "
            "#right=-1 #bottom=-1 #scale=0.8");
  EXPECT_EQ(calls[2], "[QmCommon]:展示原生悬浮ICON广告");
  EXPECT_EQ(calls[3],
            "[QmCommon]:ShowPrivacyWidget #adParame=adParame: #location=0  #parent=MainPanel #left=-1 #top=-1 "
            "#right=0 #bottom=700 #scale=1");
  EXPECT_EQ(agent->count("banner 1"), 1);
  EXPECT_EQ(agent->count("icon"), 1);
}

TEST_F(MainPanelTest, CoinDisplayShowsTheCountAndRefreshesOnTheNextFrame) {
  G::coin = 150;
  MenuScreens s = buildMenu();
  frames(1);
  EXPECT_EQ(s.coinTxt->text, "150");
  G::instance->AddCoin(200);
  // AddCoin changes the count at once but leaves the text alone; the next frame redraws it and
  // clears changeCoin.
  EXPECT_EQ(s.coinTxt->text, "150");
  frames(1);
  EXPECT_EQ(s.coinTxt->text, "350");
  EXPECT_FALSE(G::changeCoin);
}

// The saved level wins over currentLevel: with 3 saved and 2 current, Level3 loads and
// currentLevel becomes 3.
TEST_F(MainPanelTest, StartGameLoadsTheSavedLevelAndMakesItTheLevelPlayed) {
  MenuScreens s = buildMenu();
  frames(1);
  store.setInt("CurrentLevel", 3);
  G::currentLevel = 2;  // won level 2 and went home: the saved level moved on to 3
  G::showUnlockBike = true;
  s.main->StartGame();
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level3");
  EXPECT_EQ(G::currentLevel, 3);
  EXPECT_FALSE(G::showUnlockBike);
}

TEST_F(MainPanelTest, StartGameWithoutASavedLevelFailsToLoadLevel0AndStaysInTheMenu) {
  MenuScreens s = buildMenu();
  frames(1);
  // With no key the level number comes out as 0. The load of Level0 fails, so the menu stays up
  // and currentLevel keeps its 1.
  store.deleteKey("CurrentLevel");
  const std::string before = SceneManager::activeSceneName();
  s.main->StartGame();
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), before);
  EXPECT_TRUE(s.main->gameObject()->activeInHierarchy());
  bool reported = false;
  for (const std::string& line : log.texts()) reported = reported || line.find("Level0") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(G::currentLevel, 1);
}

TEST_F(MainPanelTest, SettingsAndCoinButtonsHideTheWidgetsAndCoverTheMenuForHalfASecond) {
  struct Case {
    // A member pointer lets one body of checks serve both buttons.
    void (MainPanel::*press)();
    int iconHides;  // the reward panel hides the icon once more as it opens
  };
  for (Case c : {Case{&MainPanel::SetBtnClick, 1}, Case{&MainPanel::AddCoin, 2}}) {
    MenuScreens s = buildMenu();
    frames(1);
    agent->calls.clear();
    silenceClick();
    (s.main->*c.press)();
    EXPECT_TRUE(s.cover->activeSelf());
    EXPECT_TRUE(clickPlayed());
    EXPECT_EQ(agent->count("hideIcon"), c.iconHides);
    EXPECT_EQ(agent->count("banner 3"), 1);  // the panel slid in
    // 0.45 s is just short of the half second and the further 0.1 s is just past it, which pins
    // the cover's end between the two.
    seconds(0.45);
    EXPECT_TRUE(s.cover->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(s.cover->activeSelf());
    // The first round's menu must be gone before the second builds its own, or objects of both
    // would be alive together.
    GameObject::destroy(s.canvas);
    frames(1);
  }
}

TEST_F(MainPanelTest, TrySkinVideosFillTheSlotsInOrderAndASeventhRecordsNowhere) {
  MenuScreens s = buildMenu();
  frames(1);
  for (int bike : {4, 2, 6}) {
    // TrySkin takes the bike from showBike, so the test sets it directly instead of pressing a
    // cell.
    G::showBike = bike;
    s.main->TrySkin();
    agent->succeedVideo();
    EXPECT_EQ(G::tryBikeId, bike);
  }
  EXPECT_EQ(G::tryBikes, (std::array<int, 6>{4, 2, 6, 0, 0, 0}));
  EXPECT_EQ(log.count("试用皮肤"), 3);
  EXPECT_EQ(log.count("激励视频播放成功"), 3);

  // No 0 is left, so there is no free slot for bike 7. The trial still starts through tryBikeId,
  // and the six recorded bikes stay as they were.
  G::tryBikes = {2, 3, 4, 5, 6, 2};
  G::showBike = 7;
  s.main->TrySkin();
  agent->succeedVideo();
  EXPECT_EQ(G::tryBikes, (std::array<int, 6>{2, 3, 4, 5, 6, 2}));
  EXPECT_EQ(G::tryBikeId, 7);
  EXPECT_TRUE(s.starBtn->activeSelf());
}

TEST_F(MainPanelTest, ASuccessfulTrySkinShowsTheBikeAsTriedWithoutChoosingIt) {
  MenuScreens s = buildMenu();
  frames(1);
  cellOf(s, 3).grid->ChoseBike();  // a locked bike on show
  ASSERT_TRUE(s.buyBtn->activeSelf());
  s.main->TrySkin();
  agent->succeedVideo();
  EXPECT_TRUE(G::isTrySkin);
  EXPECT_TRUE(G::isTrySkinInMainPanel);
  EXPECT_EQ(G::choseBike, 1);
  EXPECT_EQ(G::tryBikeId, 3);
  EXPECT_FALSE(s.buyBtn->activeSelf());
  EXPECT_FALSE(s.trySkinBtn->activeSelf());
  EXPECT_TRUE(s.starBtn->activeSelf());
  EXPECT_TRUE(s.successMsg->activeSelf());
  EXPECT_FALSE(cellOf(s, 3).lockImg->activeSelf());
  EXPECT_TRUE(cellOf(s, 3).unlockImg->activeSelf());
}

TEST_F(MainPanelTest, AFailedTrySkinOnlyShowsTheFailureBox) {
  MenuScreens s = buildMenu();
  frames(1);
  cellOf(s, 5).grid->ChoseBike();
  s.main->TrySkin();
  agent->failVideo();
  EXPECT_TRUE(s.failMsg->activeSelf());
  EXPECT_FALSE(s.successMsg->activeSelf());
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_EQ(G::tryBikes, (std::array<int, 6>{}));
  EXPECT_TRUE(s.buyBtn->activeSelf());
  EXPECT_TRUE(log.contains("激励视频播放失败"));
}

TEST_F(MainPanelTest, BuyActsOnTheCellOfTheBikeOnShowAndNeverOnBikeOne) {
  MenuScreens s = buildMenu();
  frames(1);
  // Plenty of coins, so that price cannot be what decides either purchase below.
  G::coin = 50000;
  cellOf(s, 4).grid->ChoseBike();
  s.main->Buy();
  EXPECT_EQ(store.getInt("UnlockBike4", 0), 1);
  EXPECT_EQ(G::choseBike, 4);
  cellOf(s, 1).grid->ChoseBike();
  const int coins = G::coin;
  s.main->Buy();  // bike 1 has no shop cell
  EXPECT_EQ(G::coin, coins);
  EXPECT_EQ(G::choseBike, 1);
}

TEST_F(MainPanelTest, CoinVideoFromTheMenuPaysTwoThousandShownOnTheNextFrame) {
  MenuScreens s = buildMenu();
  frames(1);
  s.main->AddCoin();
  s.reward->RewardCoin();
  agent->succeedVideo();
  // The coins are paid and saved as soon as the video reports; only the text waits for a frame.
  EXPECT_EQ(G::coin, 2000);
  EXPECT_EQ(store.getInt("Coin", -1), 2000);
  frames(1);
  EXPECT_EQ(s.coinTxt->text, "2000");
  EXPECT_TRUE(s.successMsg->activeSelf());
}

TEST_F(MainPanelTest, ACoinVideoThatReportsAfterItsPanelHasGoneStillPays) {
  MenuScreens s = buildMenu();
  frames(1);
  s.main->AddCoin();
  s.reward->RewardCoin();
  // The report arrives when the panel that asked for the video no longer exists, so paying must
  // not depend on that panel.
  SceneManager::loadSceneNow(SceneNames::level(1));  // the panel's scene is left meanwhile
  agent->succeedVideo();
  EXPECT_EQ(G::coin, 2000);
  EXPECT_EQ(store.getInt("Coin", -1), 2000);
  EXPECT_TRUE(log.contains("激励视频播放成功"));
}

}  // namespace
