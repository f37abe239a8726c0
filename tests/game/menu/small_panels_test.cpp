/*
 * Checks three small menu parts on objects made for the purpose: the growing star, the message box
 * that hides itself, and the GameManager that saves the chosen level and loads its scene.
 */
#include "game/menu/small_panels.h"

#include "tests/game/menu/menu_test_support.h"

namespace {

using G = GlobalValuesManager;

class SmallPanelsTest : public MenuTest {};

TEST_F(SmallPanelsTest, AStarGrowsToFullSizeOverOneSecondEachTimeItIsShown) {
  GameObject* star = uiObject("Star", nullptr, false);
  star->transform()->setLocalScale({0.3f, 0.3f, 1.0f});
  star->addComponent<StarLight>();
  star->setActive(true);
  // Halfway through the growth the scale must lie strictly between start and end; the next 0.6 s
  // takes the total to 1.1 s, past the end.
  seconds(0.5);
  const float half = star->transform()->localScale().x;
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 1.0f);
  seconds(0.6);
  EXPECT_FLOAT_EQ(star->transform()->localScale().x, 1.0f);
  // The growth also takes z from 1 to 0, so the end scale is (1, 1, 0).
  EXPECT_FLOAT_EQ(star->transform()->localScale().z, 0.0f);
}

TEST_F(SmallPanelsTest, AMessageBoxClosesItselfAndTheGameManagerLoadsALevelWithoutAReport) {
  GameObject* box = uiObject("WatchVideoSuccessMsg");
  box->addComponent<MsgShow>()->Close();
  EXPECT_FALSE(box->activeSelf());

  auto* manager = uiObject("GameManager")->addComponent<GameManager>();
  frames(1);
  EXPECT_EQ(GameManager::instance.get(), manager);
  // Set to true so that the false after LoadScene can only come from the call.
  G::isOverPanelShow = true;
  log.clear();
  manager->LoadScene(6);
  EXPECT_EQ(G::currentLevel, 6);
  EXPECT_EQ(store.getInt("CurrentLevel", 0), 6);
  EXPECT_FALSE(G::isOverPanelShow);
  // The level is saved at once, but the scene is checked only after a frame has run.
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level6");
  EXPECT_NE(GameObject::find("GameManager"), nullptr);  // it survives the load
  for (const std::string& line : log.texts()) EXPECT_EQ(line.find("GameStart"), std::string::npos) << line;
}

}  // namespace
