/*
 * Checks how game controller input becomes the riding controls, from a single pad's state up to a
 * running level. The first tests feed a GamePadState straight to updateGamePadControls; the later
 * ones send SDL events through GameControllers, which combines the pads. The outcome is read from
 * the static flags of GlobalValuesManager, which outlive a test, so tests that set them also clear
 * them. One test needs SDL's virtual joystick and skips itself where that is not available.
 */
#include "app/game_controllers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "game/level/level_screens.h"
#include "game/state/global_values_manager.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

using G = GlobalValuesManager;
using Control = ControlFingers::Control;

// The largest Sint16. Its negative, -32767, also fits, so the same constant serves for full
// deflection both ways.
constexpr Sint16 kFull = 32767;

// The held array is indexed by the control's enum value, so the order of the enum and the array
// must agree.
bool heldIn(const GamePadState& pad, Control c) { return pad.held[static_cast<std::size_t>(c)]; }

// Builds the event by hand, so no device with this id has to exist. Value-initialising leaves the
// fields not set here at zero.
SDL_Event axis(SDL_JoystickID pad, SDL_GameControllerAxis which, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(which);
  e.caxis.value = value;
  return e;
}

// SDL reports a press in both the event type and the state field, so the two are set to agree.
SDL_Event button(SDL_JoystickID pad, SDL_GameControllerButton which, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(which);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

void clearControlFlags() { G::isSpeedUp = G::IsBraking = G::IsRotatingCW = G::IsRotatingCCW = false; }

TEST(GameControllersTest, SticksTriggersAndButtonsHoldTheRidingControls) {
  // A row uses either an axis or a button; the other stays INVALID, which the loop takes as
  // nothing to set.
  struct Case {
    const char* what;
    SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_INVALID;
    Sint16 value = 0;
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
    Control control;
  };
  const Case cases[] = {
      {"stick left leans back", SDL_CONTROLLER_AXIS_LEFTX, -kFull, SDL_CONTROLLER_BUTTON_INVALID, Control::Ccw},
      {"stick right leans forward", SDL_CONTROLLER_AXIS_LEFTX, kFull, SDL_CONTROLLER_BUTTON_INVALID, Control::Cw},
      {"d-pad left", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, Control::Ccw},
      {"d-pad right", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Control::Cw},
      {"right trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull, SDL_CONTROLLER_BUTTON_INVALID, Control::Accelerate},
      {"A", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_A, Control::Accelerate},
      {"B", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_B, Control::Accelerate},
      {"left trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFull, SDL_CONTROLLER_BUTTON_INVALID, Control::Brake},
      {"X", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_X, Control::Brake},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new pad for each row, because held controls influence the next update and would leak from
    // one row into another.
    GamePadState pad;
    if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axes[c.axis] = c.value;
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.buttons[c.button] = true;
    updateGamePadControls(pad);
    // Compares all controls, not just the expected one, so an input that also triggers a second
    // control fails.
    for (int other = 0; other < ControlFingers::kControlCount; ++other)
      EXPECT_EQ(heldIn(pad, static_cast<Control>(other)), static_cast<Control>(other) == c.control) << other;
  }
  GamePadState idle;
  updateGamePadControls(idle);
  for (bool h : idle.held) EXPECT_FALSE(h);
}

TEST(GameControllersTest, TheStickHasADeadZoneWithHysteresis) {
  GamePadState pad;
  // Works on the one pad declared outside, since its held flags are the memory that hysteresis
  // needs. For 0.55 the axis becomes 18021.
  auto stick = [&](float fraction) {
    pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = static_cast<Sint16>(fraction * kFull);
    updateGamePadControls(pad);
    return heldIn(pad, Control::Cw);
  };
  EXPECT_FALSE(stick(0.2f));   // resting drift
  EXPECT_FALSE(stick(0.45f));  // not yet pressed
  EXPECT_TRUE(stick(0.55f));
  EXPECT_TRUE(stick(0.4f));  // held until it falls under the release threshold
  EXPECT_FALSE(stick(0.3f));
  // Above the release threshold yet not pressed, because the step before let go; at 0.4 the
  // control was still held.
  EXPECT_FALSE(stick(0.45f));
  // Flicked across: the other side takes over at once.
  EXPECT_TRUE(stick(0.9f));
  // The lambda reports the Cw side, so false here shows the release, and the next line shows that
  // Ccw took over in the same update.
  EXPECT_FALSE(stick(-0.9f));
  EXPECT_TRUE(heldIn(pad, Control::Ccw));
}

// Without the level's buttons the controls set the game state's flags directly, as the
// keys do on the test track.
TEST(GameControllersTest, SeveralControllersAddUpAndARemovedOneLetsGo) {
  Engine engine;
  clearControlFlags();
  GameControllers pads;
  // Pads 3 and 5 were never announced by a device-added event; their input events alone are enough
  // to be taken into account.
  EXPECT_TRUE(pads.handleEvent(axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull)));
  EXPECT_TRUE(pads.handleEvent(button(5, SDL_CONTROLLER_BUTTON_A, true)));
  EXPECT_TRUE(G::isSpeedUp);
  pads.handleEvent(axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  EXPECT_TRUE(G::isSpeedUp);  // the other controller still holds A
  pads.handleEvent(axis(3, SDL_CONTROLLER_AXIS_LEFTX, -kFull));
  EXPECT_TRUE(G::IsRotatingCCW);

  // Pad 5 goes away with A still down and no button-up event, so the removal itself has to release
  // the throttle. Pad 3's lean must survive it.
  SDL_Event unplugged{};
  unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
  unplugged.cdevice.which = 5;
  pads.handleEvent(unplugged);
  EXPECT_FALSE(G::isSpeedUp);
  EXPECT_TRUE(G::IsRotatingCCW);
  unplugged.cdevice.which = 3;
  pads.handleEvent(unplugged);
  EXPECT_FALSE(G::IsRotatingCCW);

  // A keyboard event is not for the controllers, and the false result tells the caller so.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(pads.handleEvent(key));
  clearControlFlags();
}

// Hot-plug through SDL itself, with a virtual controller standing in for hardware.
TEST(GameControllersTest, AControllerPluggedInIsOpenedAndUnpluggedIsClosed) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  GameControllers pads;
  auto pump = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.handleEvent(e);
  };
  // SDL announces controllers already attached when the subsystem starts. Draining those events
  // first makes the count below include real hardware on the test machine.
  pump();
  const int before = pads.connectedCount();
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) {
    // GTEST_SKIP returns from the test, so the subsystem has to be shut down before it.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
  }
  pump();
  EXPECT_EQ(pads.connectedCount(), before + 1);
  // Detaching just queues a removal event; the count drops once pump has delivered it.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(pads.connectedCount(), before);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// In a level the controller presses the on-screen buttons, and Start pauses and resumes.
TEST(GameControllersTest, InALevelTheControllerPressesTheButtonsAndStartPausesAndResumes) {
  Log::setEchoToStderr(false);
  clearControlFlags();
  RunOptions options;
  options.headless = true;
  options.level = 3;
  std::string error;
  {
    // The inner block ends the session before the static services and flags are reset below.
    GameSession session(options, error);
    ASSERT_EQ(error, "") << error;
    GameControllers pads;
    const double dt = 1.0 / 60.0;
    // Half a second of simulated time, so the level is up before the first input.
    session.engine().runFrames(30, dt);
    pads.handleEvent(axis(1, SDL_CONTROLLER_AXIS_LEFTX, kFull));
    // The stick reaches the game through an on-screen button here, so frames must run before the
    // flag changes, unlike on the test track.
    session.engine().runFrames(2, dt);
    EXPECT_TRUE(G::IsRotatingCW);  // set by RotateCWButton, pressed by the controller's finger
    pads.handleEvent(axis(1, SDL_CONTROLLER_AXIS_LEFTX, 0));
    session.engine().runFrames(2, dt);
    EXPECT_FALSE(G::IsRotatingCW);

    // Press and release arrive with no frame between them, and the tap must still count. One
    // simulated second follows for the screen to open.
    pads.handleEvent(button(1, SDL_CONTROLLER_BUTTON_START, true));
    pads.handleEvent(button(1, SDL_CONTROLLER_BUTTON_START, false));
    session.engine().runFrames(60, dt);
    EXPECT_EQ(describeLevelScreens().screen, LevelScreen::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    pads.handleEvent(button(1, SDL_CONTROLLER_BUTTON_START, true));
    pads.handleEvent(button(1, SDL_CONTROLLER_BUTTON_START, false));
    // Frames keep running at time scale 0, which lets the second tap close the pause screen and
    // restore the scale to 1.
    session.engine().runFrames(60, dt);
    EXPECT_EQ(describeLevelScreens().screen, LevelScreen::None);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  QmUtils::Reset();
  QmTimer::Reset();
  clearControlFlags();
  Log::setEchoToStderr(true);
}

}  // namespace
