/*
 * Turns SDL controller events into held riding controls, menu navigation and pause clicks. An axis
 * or button event updates the raw state of one pad, updateGamePadControls() derives what that pad
 * holds, and applyControls() merges all pads into one set of fingers, which press or lift on a
 * change. Button presses meant for a menu leave this path before anything is stored. Pads are
 * keyed by SDL's instance id, which stays with a controller while it is connected.
 */
#include "app/game_controllers.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/ui/event_system.h"
#include "game/level/control_buttons_fade.h"

namespace {

using Control = ControlFingers::Control;

constexpr float kAxisFullTravel = 32767.0f;

// What a controller button means in a menu, or Count when nothing.
NavigationInput menuMeaning(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return NavigationInput::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return NavigationInput::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return NavigationInput::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return NavigationInput::Right;
    case SDL_CONTROLLER_BUTTON_A: return NavigationInput::Submit;
    case SDL_CONTROLLER_BUTTON_B: return NavigationInput::Cancel;
    default: return NavigationInput::Count;
  }
}

// The value becomes a float before its sign is dropped, since -32768 has no positive counterpart
// in 16 bits. That extreme gives slightly more than 1, which the threshold tests accept.
float axisFraction(Sint16 value) { return std::fabs(static_cast<float>(value)) / kAxisFullTravel; }

// Whether an axis (its travel towards one side as a fraction) holds: pressed past
// `press`, kept while above `release`.
bool axisHolds(float travel, bool wasHeld, float press, float release) {
  // With the stick's thresholds of 0.5 and 0.35, a travel of 0.4 keeps a control that is already
  // held but does not start one.
  return wasHeld ? travel > release : travel >= press;
}

bool onScreen(Vec2 p) {
  const Vec2 size = Input::screenSize();
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y;
}

}  // namespace

void updateGamePadControls(GamePadState& pad) {
  using C = GameControllers;
  // Reads the result of the previous call, so all the axis tests must be done before `pad.held` is
  // overwritten below.
  auto wasHeld = [&](Control c) { return pad.held[static_cast<std::size_t>(c)]; };
  const Sint16 stickX = pad.axes[SDL_CONTROLLER_AXIS_LEFTX];
  const float stickTravel = axisFraction(stickX);
  // The stick's side decides which rotation it may hold; the d-pad holds on its own.
  const bool stickLeft = stickX < 0 && axisHolds(stickTravel, wasHeld(Control::Ccw), C::kStickPress, C::kStickRelease);
  // The sign test lets go at once when the stick crosses over: going from 0.6 right to 0.4 left
  // ends the clockwise hold, and 0.4 is too little to start the other one.
  const bool stickRight = stickX > 0 && axisHolds(stickTravel, wasHeld(Control::Cw), C::kStickPress, C::kStickRelease);
  const bool rightTrigger = axisHolds(axisFraction(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]),
                                      wasHeld(Control::Accelerate), C::kTriggerPress, C::kTriggerRelease);
  const bool leftTrigger = axisHolds(axisFraction(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]), wasHeld(Control::Brake),
                                     C::kTriggerPress, C::kTriggerRelease);
  const auto& b = pad.buttons;
  pad.held[static_cast<std::size_t>(Control::Accelerate)] =
      rightTrigger || b[SDL_CONTROLLER_BUTTON_A] || b[SDL_CONTROLLER_BUTTON_B];
  pad.held[static_cast<std::size_t>(Control::Brake)] = leftTrigger || b[SDL_CONTROLLER_BUTTON_X];
  pad.held[static_cast<std::size_t>(Control::Cw)] = stickRight || b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT];
  pad.held[static_cast<std::size_t>(Control::Ccw)] = stickLeft || b[SDL_CONTROLLER_BUTTON_DPAD_LEFT];
}

GameControllers::~GameControllers() {
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
  }
}

int GameControllers::connectedCount() const {
  int count = 0;
  // A pad known only by its events has no open handle and is not counted.
  for (const Pad& pad : pads_) count += pad.used && pad.controller != nullptr ? 1 : 0;
  return count;
}

GameControllers::Pad* GameControllers::padFor(SDL_JoystickID id, bool create) {
  // All slots are searched for the id before a free one is taken, because a removed pad can leave
  // a gap ahead of the matching slot. Taking the gap first would give one controller two pads.
  for (Pad& pad : pads_) {
    if (pad.used && pad.id == id) return &pad;
  }
  if (!create) return nullptr;
  for (Pad& pad : pads_) {
    if (!pad.used) {
      pad = Pad{};
      pad.used = true;
      pad.id = id;
      return &pad;
    }
  }
  return nullptr;  // more controllers than slots: the extra ones are ignored
}

void GameControllers::opened(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  // The added event carries a device index, while later events carry the instance id, so the slot
  // is found by the id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pad* pad = padFor(id, true);
  // A pad already created by early events has no handle yet; it takes this one and keeps its
  // state.
  if (pad == nullptr || pad->controller != nullptr) {
    // SDL counts the opens of a controller, so this close only balances the open above and leaves
    // an earlier handle usable.
    SDL_GameControllerClose(controller);  // no slot, or already open (SDL announces each once)
    return;
  }
  pad->controller = controller;
}

void GameControllers::removed(SDL_JoystickID id) {
  Pad* pad = padFor(id, false);
  if (pad == nullptr) return;
  if (pad->controller != nullptr) SDL_GameControllerClose(pad->controller);
  *pad = Pad{};
  // With the slot cleared, controls that only this pad held are lifted, and those another pad
  // holds stay down.
  applyControls();
}

void GameControllers::applyControls() {
  for (int c = 0; c < ControlFingers::kControlCount; ++c) {
    bool any = false;
    for (const Pad& pad : pads_) any = any || (pad.used && pad.state.held[static_cast<std::size_t>(c)]);
    // Must come before set(), which updates the state tested here; it runs only when a control
    // goes from released to held.
    if (any && !fingers_.held(static_cast<Control>(c))) ControlButtonsFade::KeysInUse();
    fingers_.set(static_cast<Control>(c), any);
  }
}

void GameControllers::pressStart() {
  // On the pause screen Start resumes; elsewhere it pauses if the level shows its
  // pause button. A screen's objects stay active while slid away, so only a resume
  // button that is on screen counts.
  if (const auto resume = screenCentreOfNamed("ResumeButton"); resume && onScreen(*resume)) {
    clickButtonNamed("ResumeButton");
    return;
  }
  if (const auto pause = screenCentreOfNamed("PauseButton"); pause && onScreen(*pause)) clickButtonNamed("PauseButton");
}

bool GameControllers::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    // `which` is a device index in this event and an instance id in the removed event below.
    case SDL_CONTROLLERDEVICEADDED: opened(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: removed(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    case SDL_CONTROLLERAXISMOTION: {
      // Creates the pad if needed, so input that arrives ahead of the added event is not lost.
      // Null means all slots are taken.
      Pad* pad = padFor(event.caxis.which, true);
      if (pad == nullptr || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return true;
      pad->state.axes[event.caxis.axis] = event.caxis.value;
      updateGamePadControls(pad->state);
      applyControls();
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = padFor(event.cbutton.which, true);
      if (pad == nullptr || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      bool& button = pad->state.buttons[event.cbutton.button];
      // Returns without storing the button, so a press used by a menu does not turn into riding
      // when the menu closes with the button still down. It takes a release and a new press to
      // hold the control.
      if (const NavigationInput menu = menuMeaning(event.cbutton.button);
          down && !button && menu != NavigationInput::Count && EventSystem::keysGoToUi()) {
        Input::queueNavigation(menu);
        return true;
      }
      // Worked out before the stored state changes, so Start acts once per press and not again on
      // a repeated down event.
      const bool pressed = down && !button;
      button = down;
      if (pressed && event.cbutton.button == SDL_CONTROLLER_BUTTON_START) pressStart();
      updateGamePadControls(pad->state);
      applyControls();
      return true;
    }
    default: return false;
  }
}
