/*
 * Follows the loading screen as its bar and percentage fill over delayLoadPlayingScene seconds and
 * "Main" is loaded afterwards. The fixture wires a slider and a text to the panel, and the tests
 * then step time in frames of 1/60 s. The delay is read once frames run, so a test can change it
 * between build and the first frame.
 */
#include "game/menu/load_panel.h"

#include "engine/ui/slider.h"
#include "tests/game/menu/menu_test_support.h"

namespace {

class LoadPanelTest : public MenuTest {
 protected:
  void build() {
    GameObject* canvas = uiObject("LoadingCanvas");
    GameObject* bar = uiObject("LoadSlider", canvas->transform());
    slider = bar->addComponent<Slider>();
    slider->interactable = false;
    progress = text("ProgressText", canvas->transform(), "0");
    panel = uiObject("LoadPanel", canvas->transform())->addComponent<LoadPanel>();
    panel->progressText = progress;
    panel->loadSlider = slider;
  }

  Slider* slider = nullptr;
  Text* progress = nullptr;
  LoadPanel* panel = nullptr;
};

TEST_F(LoadPanelTest, TheBarFillsIn3SecondsAndMainLoadsOnlyAfterTheDelay) {
  build();
  frames(1);  // first frame: the text is emptied, the routine starts
  // One frame is 1/60 s of a 3 s delay, which makes 1/180. That is about 0.56 percent, and the
  // text shows it as "0".
  EXPECT_NEAR(panel->proValue, 1.0f / 180.0f, 1e-6f);
  EXPECT_NEAR(slider->value(), 1.0f / 180.0f, 1e-6f);
  EXPECT_EQ(progress->text, "0");

  bool passed50 = false;
  int frame50 = 0;
  std::string lastText;
  float lastValue = 0.0f;
  // Starts at 1 for the frame already run above. The limit of 400 ends the loop if "Main" is not
  // loaded.
  int frame = 1;
  // The loading screen goes with the switch to "Main": read it only while it is up.
  while (SceneManager::activeSceneName() != "Main" && frame < 400) {
    lastText = progress->text;
    lastValue = slider->value();
    if (!passed50 && lastText == "50") {
      passed50 = true;
      frame50 = frame;
    }
    frames(1);
    ++frame;
  }
  EXPECT_TRUE(passed50);
  // Half of 3 s is 1.5 s, and the tolerance of 0.05 s allows three frames either way.
  EXPECT_NEAR(frame50 * kFrame, 1.5, 0.05);
  EXPECT_EQ(lastText, "100");
  EXPECT_FLOAT_EQ(lastValue, 1.0f);
  EXPECT_GE(frame, 181);  // not before the 3 s delay (180 frames) has passed
  EXPECT_LE(frame, 184);
}

TEST_F(LoadPanelTest, AShorterDelayFillsFasterAndLoadsSooner) {
  build();
  panel->delayLoadPlayingScene = 1.0f;
  frames(1);
  EXPECT_NEAR(slider->value(), 1.0f / 60.0f, 1e-6f);
  // 0.9 s is still short of the 1 s delay; the next 0.2 s passes it, and three more frames leave
  // room for the switch.
  seconds(0.9);
  EXPECT_NE(SceneManager::activeSceneName(), "Main");
  seconds(0.2);
  frames(3);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
}

TEST_F(LoadPanelTest, WithoutADelayTheBarIsFullAtOnceAndMainLoads) {
  build();
  // The edge case of the fill: there is no time to spread it over, so the first frame must already
  // show the full bar.
  panel->delayLoadPlayingScene = 0.0f;
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(progress->text, "100");
  frames(3);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
}

}  // namespace
