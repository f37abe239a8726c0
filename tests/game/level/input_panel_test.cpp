/*
 * Tests the countdown panel and the press-and-hold ride buttons by setting their inputs directly
 * and stepping frames of 1/60 s. A panel test builds the screens, writes totalTime or a game flag,
 * runs a few frames, then reads the texts, the flags, the captured log or the calls the ad agent
 * recorded. The button tests run no frames, because the pointer handlers and hiding the panel
 * change the flags at once. The flags are static, so these tests rely on LevelTest resetting them.
 */
#include "game/level/input_panel.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/event_interfaces.h"
#include "game/level/speed_up_btn.h"
#include "tests/game/level/level_test_support.h"

namespace {

using G = GlobalValuesManager;

class InputPanelTest : public LevelTest {
 protected:
  // Looks the sound object up by name on each call, so a test holds no old pointer; null means
  // that no such object was found.
  static AudioSource* ticking() {
    GameObject* o = GameObject::find("TimeCounterSound");
    return o != nullptr ? o->getComponent<AudioSource>() : nullptr;
  }
};

TEST_F(InputPanelTest, SecondsShowTwoDigitsAndAColon) {
  LevelScreens s = buildLevel();
  frames(1);
  EXPECT_EQ(s.secondTxt->text, "39:");
  EXPECT_TRUE(log.contains("开始计时"));
  struct Case {
    float left;
    const char* shown;
  };
  for (Case c : {Case{9.5f, "09:"}, Case{10.5f, "10:"}, Case{25.0f, "24:"}}) {
    // The extra half frame keeps the result off a rounding edge: one frame later the total is half
    // a frame below c.left. For 25.0 that is about 24.992, and "24:" shows that the seconds are
    // cut off, not rounded.
    s.inputPanel->totalTime = c.left + static_cast<float>(kFrame) / 2;
    frames(1);
    EXPECT_EQ(s.secondTxt->text, c.shown) << c.left;
  }
  EXPECT_FLOAT_EQ(G::remainTime, s.inputPanel->totalTime);
}

TEST_F(InputPanelTest, HundredthsRunAFreeCycleFrom99) {
  LevelScreens s = buildLevel();
  frames(1);
  EXPECT_EQ(s.msecondTxt->text, "97");  // 99 - 100/60
  // After 59 frames in all the value is about 0.67; the 60th step takes it below zero, so it
  // starts again at 99.
  frames(59);
  EXPECT_EQ(s.msecondTxt->text, "99");  // wrapped at 0 back to 99
}

TEST_F(InputPanelTest, RunningOutRaisesTheTimeOutAndStopsCounting) {
  LevelScreens s = buildLevel();
  frames(1);
  // Less than one frame of 0.0167 s, so the next frame uses up the time.
  s.inputPanel->totalTime = 0.01f;
  frames(1);
  EXPECT_TRUE(G::isOverTime);
  EXPECT_EQ(s.secondTxt->text, "00:");
  const float stopped = s.inputPanel->totalTime;
  frames(1);
  EXPECT_FLOAT_EQ(s.inputPanel->totalTime, stopped);
}

TEST_F(InputPanelTest, AfterTheFinishRunningOutRaisesNothing) {
  LevelScreens s = buildLevel();
  s.ui->setEnabled(false);  // the controller would hide the panel a frame later
  frames(1);
  // Set by hand in place of a finish trigger; running out after this must leave isOverTime false.
  G::isFinish = true;
  s.inputPanel->totalTime = 0.01f;
  frames(3);
  EXPECT_FALSE(G::isOverTime);
  EXPECT_FALSE(log.contains("超时了"));
}

TEST_F(InputPanelTest, TicksBelowTenSecondsAndFallsSilentWhileFrozen) {
  LevelScreens s = buildLevel();
  frames(1);
  s.inputPanel->totalTime = 8.0f;
  frames(1);
  ASSERT_NE(ticking(), nullptr);
  EXPECT_TRUE(MusicManager::hasCounting);
  EXPECT_TRUE(ticking()->loop());
  EXPECT_TRUE(ticking()->isPlaying());

  Time::setTimeScale(0.0f);  // pause screen
  frames(1);
  EXPECT_FALSE(MusicManager::hasCounting);
  EXPECT_FALSE(ticking()->loop());
  const float frozenAt = s.inputPanel->totalTime;
  // Frames still run at time scale zero, but the scaled step is zero, so the total holds.
  frames(5);
  EXPECT_FLOAT_EQ(s.inputPanel->totalTime, frozenAt);

  Time::setTimeScale(1.0f);
  frames(1);
  EXPECT_TRUE(MusicManager::hasCounting);
  EXPECT_TRUE(ticking()->loop());

  s.inputPanel->totalTime = 12.0f;  // a continue above ten seconds
  frames(1);
  EXPECT_FALSE(MusicManager::hasCounting);
}

TEST_F(InputPanelTest, ShowingThePanelPlacesTheGameBannerAndIcon) {
  LevelScreens s = buildLevel();
  // No frame is run first: buildLevel shows the panel as its last step, and that alone makes both
  // requests.
  EXPECT_EQ(agent->count("banner 4"), 1);
  EXPECT_EQ(agent->count("icon"), 1);
  s.inputPanelObject->setActive(false);
  EXPECT_EQ(agent->count("hideIcon"), 1);
}

TEST_F(InputPanelTest, PauseButtonOpensThePauseScreen) {
  LevelScreens s = buildLevel();
  s.inputPanel->StopBtnClick();
  EXPECT_EQ(agent->count("banner 5"), 1);
  // The freeze comes a little after the click, so time runs past half a second before the check.
  seconds(0.55);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

class SpeedUpBtnTest : public LevelTest {
 protected:
  SpeedUpBtn* button(Move move, GameObject* hint = nullptr) {
    auto* b = uiObject("Button")->addComponent<SpeedUpBtn>();
    b->moveEnum = move;
    b->guidePanel = hint;
    return b;
  }
  PointerEventData pointer;
};

TEST_F(SpeedUpBtnTest, EachButtonHoldsItsOwnFlag) {
  struct Case {
    Move move;
    bool* flag;
  };
  for (Case c : {Case{Move::EnumisBraking, &G::IsBraking}, Case{Move::EnumisSpeedUp, &G::isSpeedUp},
                 Case{Move::EnumisRotatingCW, &G::IsRotatingCW}, Case{Move::EnumisRotatingCCW, &G::IsRotatingCCW}}) {
    SpeedUpBtn* b = button(c.move);
    b->onPointerDown(pointer);
    EXPECT_TRUE(*c.flag) << static_cast<int>(c.move);
    b->onPointerUp(pointer);
    EXPECT_FALSE(*c.flag) << static_cast<int>(c.move);
  }
}

TEST_F(SpeedUpBtnTest, TheAcceleratorHidesItsHintAndRunsTheEngineSound) {
  GameObject* hint = uiObject("GuidePanel");
  SpeedUpBtn* b = button(Move::EnumisSpeedUp, hint);
  b->onPointerDown(pointer);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(MusicManager::hasPlayEngineSound);
  b->onPointerUp(pointer);
  EXPECT_FALSE(MusicManager::hasPlayEngineSound);
}

TEST_F(SpeedUpBtnTest, HidingTheControlsWhileAcceleratingBrakesUntilTheBrakeIsReleased) {
  GameObject* panel = uiObject("Panel");
  auto* accelerate = uiObject("Accelerate", panel->transform())->addComponent<SpeedUpBtn>();
  accelerate->moveEnum = Move::EnumisSpeedUp;
  auto* brake = uiObject("Brake", panel->transform())->addComponent<SpeedUpBtn>();
  brake->moveEnum = Move::EnumisBraking;
  accelerate->onPointerDown(pointer);
  G::IsRotatingCW = true;
  // Hiding the parent hides both buttons without any pointer-up, so the held flags have to be
  // cleared by the hiding itself.
  panel->setActive(false);
  EXPECT_FALSE(G::isSpeedUp);
  EXPECT_TRUE(G::IsBraking);
  EXPECT_FALSE(G::IsRotatingCW);
  panel->setActive(true);
  EXPECT_TRUE(G::IsBraking);  // still braking in the next level...
  brake->onPointerDown(pointer);
  brake->onPointerUp(pointer);
  EXPECT_FALSE(G::IsBraking);  // ...until the brake is pressed and released
}

}  // namespace
