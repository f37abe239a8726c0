/*
 * Checks the settings panel: the music and sound switches, the marks for switches that are off,
 * the slide in and out, and the ads and widgets placed on Show and Close. Each switch changes a
 * flag in GlobalValuesManager, its saved value and its mark together, and the tests check these
 * side by side. The flags are static, so each test sets those it depends on before it acts.
 */
#include "game/menu/set_panel.h"

#include "tests/game/menu/menu_test_support.h"

namespace {

using G = GlobalValuesManager;

class SetPanelTest : public MenuTest {
 protected:
  // Looks the object up anew on each call and gives null when there is no BkMusic object, so test
  // for null before using it.
  static AudioSource* music() {
    GameObject* o = GameObject::find("BkMusic");
    return o != nullptr ? o->getComponent<AudioSource>() : nullptr;
  }
};

TEST_F(SetPanelTest, OpeningShowsTheMarksOfTheSwitchesThatAreOff) {
  // Set before buildMenu because the panel reads the flags when the build enables it.
  G::musicOn = false;
  G::soundOn = true;
  MenuScreens s = buildMenu();
  EXPECT_TRUE(s.musicBanned->activeSelf());
  EXPECT_FALSE(s.soundBanned->activeSelf());
}

TEST_F(SetPanelTest, MusicSwitchStopsAtOnceAndRestartsFromTheBeginning) {
  MenuScreens s = buildMenu();
  G::musicOn = true;
  MusicManager::instance->PlayBkMusic();
  // Lets the music play on for a while, so that a time of 0 after the second switch shows a
  // restart and not a resume.
  frames(30);
  ASSERT_NE(music(), nullptr);
  silenceClick();
  s.settings->MusicBtnClick();
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_EQ(store.getInt("MusicOn", -1), 0);
  EXPECT_TRUE(s.musicBanned->activeSelf());
  EXPECT_TRUE(log.contains("关闭音乐"));
  s.settings->MusicBtnClick();
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->time(), 0.0f);
  EXPECT_EQ(store.getInt("MusicOn", -1), 1);
  EXPECT_FALSE(s.musicBanned->activeSelf());
  EXPECT_TRUE(log.contains("开启音乐"));
  EXPECT_FALSE(clickPlayed());  // the switches never click
}

TEST_F(SetPanelTest, WithSoundTurnedOffClosingPlaysNoClick) {
  MenuScreens s = buildMenu();
  G::soundOn = true;
  silenceClick();
  s.settings->SoundBtnClick();
  EXPECT_FALSE(G::soundOn);
  EXPECT_EQ(store.getInt("SoundOn", -1), 0);
  EXPECT_TRUE(s.soundBanned->activeSelf());
  EXPECT_TRUE(log.contains("关闭音效"));
  // Close plays the click only while sound is on: silent here, heard after the second switch.
  s.settings->Close();
  EXPECT_FALSE(clickPlayed());
  s.settings->SoundBtnClick();
  EXPECT_TRUE(G::soundOn);
  EXPECT_FALSE(s.soundBanned->activeSelf());
  s.settings->Close();
  EXPECT_TRUE(clickPlayed());
}

TEST_F(SetPanelTest, ShowAndClosePlaceTheirWidgetsInOrder) {
  MenuScreens s = buildMenu();
  frames(1);
  // Drops the lines logged by the build and the first frame, so only those from Show are counted.
  log.clear();
  s.settings->Show();
  std::vector<std::string> calls = servicesCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "[QmCommon]:展示Banner广告 #location=3");
  EXPECT_NE(calls[1].find("#parent=SetPanel #left=-1 #top=-1 #right=0 #bottom=400 #scale=1"), std::string::npos);
  log.clear();
  s.settings->Close();
  calls = servicesCalls();
  ASSERT_EQ(calls.size(), 3u);
  // Closing puts the widgets back under MainPanel: one at the top left at scale 0.8, then the
  // floating icon, then one at the bottom right.
  EXPECT_NE(calls[0].find("#parent=MainPanel #left=0 #top=400 #right=-1 #bottom=-1 #scale=0.8"), std::string::npos);
  EXPECT_EQ(calls[1], "[QmCommon]:展示原生悬浮ICON广告");
  EXPECT_NE(calls[2].find("#parent=MainPanel #left=-1 #top=-1 #right=0 #bottom=400 #scale=1"), std::string::npos);
}

TEST_F(SetPanelTest, PanelsSlideInAndOut) {
  MenuScreens s = buildMenu();
  Transform* bk = s.settings->bk->transform();
  // Starts at the hidden height, so the slide runs from -1100 to 1 and back, each way done within
  // 0.35 s.
  bk->setLocalPosition({0.0f, -1100.0f, 0.0f});
  s.settings->Show();
  seconds(0.35);
  EXPECT_FLOAT_EQ(bk->localPosition().y, 1.0f);
  s.settings->Close();
  seconds(0.35);
  EXPECT_FLOAT_EQ(bk->localPosition().y, -1100.0f);
}

}  // namespace
