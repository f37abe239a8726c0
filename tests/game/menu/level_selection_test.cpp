/*
 * Covers the level selection: what a level's cell shows, and how the panel opens, closes and
 * starts a level. The cell tests build their own grid, which reads the unlocked level and the
 * store as it is switched on, so both must be prepared first. The panel tests use the whole menu
 * and read the agent's calls, the log and the active scene. Locks depend on unlockLevel, but the
 * frame depends on the saved CurrentLevel, so the two can fall on the same cell.
 */
#include "game/menu/level_grid.h"
#include "game/menu/select_panel.h"

#include "tests/game/menu/menu_test_support.h"

namespace {

using G = GlobalValuesManager;

struct Cell {
  GameObject* object = nullptr;
  Button* button = nullptr;
  GameObject* lock = nullptr;
  std::array<GameObject*, 3> stars{};
  GameObject* frame = nullptr;
};

class LevelSelectionTest : public MenuTest {
 protected:
  // Cells for levels 1..count, enabled together as the panel's scene load does.
  std::vector<Cell> buildCells(int count) {
    // The grid stays inactive until its cells are wired up; otherwise a cell could start before it
    // had its level, frame and stars.
    GameObject* grid = uiObject("LevelGrid", nullptr, false);
    std::vector<Cell> cells;
    for (int level = 1; level <= count; ++level) {
      Cell c;
      c.object = uiObject(("Level" + std::to_string(level) + "Button").c_str(), grid->transform());
      c.button = c.object->addComponent<Button>();
      c.lock = uiObject("Lock", c.object->transform(), false);
      c.frame = uiObject("Frame", c.object->transform(), false);
      for (auto& star : c.stars) star = uiObject("Star", c.object->transform(), false);
      LevelGridOne* cell = nullptr;
      // Level 1 uses the base type, which is given no button or lock to control. Its lock object
      // is still created, so tests can check it like the others.
      if (level == 1) {
        cell = c.object->addComponent<LevelGridOne>();
      } else {
        auto* locked = c.object->addComponent<LevelGrid>();
        locked->levelBtn = c.button;
        locked->unlockImg = c.lock;
        cell = locked;
      }
      cell->selfLevel = level;
      cell->lightFrame = c.frame;
      for (std::size_t i = 0; i < 3; ++i) cell->starList[i] = c.stars[i];
      cells.push_back(c);
    }
    grid->setActive(true);
    return cells;
  }
  static int starsShown(const Cell& c) {
    int n = 0;
    for (GameObject* star : c.stars) n += star->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(LevelSelectionTest, CellsShowLocksStarsAndTheFrameOfTheLevelPlayedLast) {
  // With 5 unlocked, levels 1 to 5 are open and 6 and 7 are locked. Level 3 has no star entry and
  // must show none.
  G::unlockLevel = 5;
  store.setInt("CurrentLevel", 4);
  store.setInt("StarLevel1", 3);
  store.setInt("StarLevel2", 2);
  store.setInt("StarLevel6", 3);  // a locked level never shows stars
  const std::vector<Cell> cells = buildCells(7);
  for (int level = 1; level <= 7; ++level) {
    const Cell& c = cells[static_cast<std::size_t>(level - 1)];
    const bool locked = level > 5;
    EXPECT_EQ(c.lock->activeSelf(), locked) << level;
    EXPECT_EQ(c.button->interactable, !locked) << level;
    EXPECT_EQ(c.frame->activeSelf(), level == 4) << level;
  }
  EXPECT_EQ(starsShown(cells[0]), 3);
  EXPECT_EQ(starsShown(cells[1]), 2);
  EXPECT_EQ(starsShown(cells[2]), 0);
  EXPECT_EQ(starsShown(cells[5]), 0);
}

TEST_F(LevelSelectionTest, OnANewStoreOnlyLevelOneIsOpenAndFramed) {
  const std::vector<Cell> cells = buildCells(4);
  EXPECT_FALSE(cells[0].lock->activeSelf());
  EXPECT_TRUE(cells[0].frame->activeSelf());
  for (std::size_t i = 1; i < cells.size(); ++i) {
    EXPECT_TRUE(cells[i].lock->activeSelf());
    EXPECT_FALSE(cells[i].button->isInteractable());
  }
}

TEST_F(LevelSelectionTest, ALockedCellStillFramesTheSavedLevel) {
  // Only the saved level is set and nothing is unlocked, so cell 3 has to show its lock and its
  // frame together.
  store.setInt("CurrentLevel", 3);
  const std::vector<Cell> cells = buildCells(3);
  EXPECT_TRUE(cells[2].lock->activeSelf());
  EXPECT_TRUE(cells[2].frame->activeSelf());
}

TEST_F(LevelSelectionTest, LoadSceneSavesTheLevelBeforeItLoads) {
  MenuScreens s = buildMenu();
  frames(1);
  G::isOverPanelShow = true;
  G::showUnlockBike = true;
  // The call list is compared as a whole below, so what the menu did while opening must be dropped
  // first.
  agent->calls.clear();
  s.select->LoadScene(7);
  EXPECT_EQ(store.getInt("CurrentLevel", 0), 7);
  EXPECT_EQ(G::currentLevel, 7);
  EXPECT_FALSE(G::isOverPanelShow);
  EXPECT_FALSE(G::showUnlockBike);
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"hideBanner", "hideCustom"}));
  EXPECT_TRUE(log.contains("[QmCommon]:GameStart #level=7"));
  // The store and the statics are already right when LoadScene returns; the scene switch is
  // checked a frame later.
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level7");
}

TEST_F(LevelSelectionTest, ThePanelHidesTheCarouselWhileShownAndPlacesItsWidgetsOnClosing) {
  MenuScreens s = buildMenu();
  frames(1);
  agent->calls.clear();
  s.select->Show();
  EXPECT_EQ(agent->calls, (std::vector<std::string>{"banner 2"}));  // no interstitial without the flag
  EXPECT_FALSE(s.bikeScroll->activeSelf());
  // Leaves only what Close logs, so the count of three and the order of the calls belong to
  // closing.
  log.clear();
  s.select->Close();
  EXPECT_TRUE(s.bikeScroll->activeSelf());
  const std::vector<std::string> calls = servicesCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("#parent=MainPanel #left=0 #top=400 #right=-1 #bottom=-1 #scale=0.8"), std::string::npos);
  EXPECT_EQ(calls[1], "[QmCommon]:展示原生悬浮ICON广告");
  EXPECT_NE(calls[2].find("#parent=SelectPanel #left=-1 #top=-1 #right=0 #bottom=400 #scale=1"), std::string::npos);
}

TEST_F(LevelSelectionTest, StartGameLoadsTheSavedLevel) {
  MenuScreens s = buildMenu();
  frames(1);
  // Saved after the menu was built, so StartGame has to read the store when pressed and not rely
  // on an earlier value.
  store.setInt("CurrentLevel", 2);
  s.select->StartGame();
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level2");
  EXPECT_EQ(G::currentLevel, 2);
}

}  // namespace
