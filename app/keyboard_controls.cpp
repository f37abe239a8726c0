/*
 * Turns this frame's key transitions into presses and lifts of the riding controls, by walking a
 * table that gives each control two keys.
 */
#include "app/keyboard_controls.h"

#include "engine/core/input.h"
#include "engine/ui/event_system.h"
#include "game/level/control_buttons_fade.h"

namespace {

struct Binding {
  KeyCode primary;
  KeyCode secondary;
  ControlFingers::Control control;
};

const Binding kBindings[] = {
    {KeyCode::RightArrow, KeyCode::D, ControlFingers::Control::Accelerate},
    {KeyCode::LeftArrow, KeyCode::A, ControlFingers::Control::Brake},
    {KeyCode::UpArrow, KeyCode::W, ControlFingers::Control::Cw},
    {KeyCode::DownArrow, KeyCode::S, ControlFingers::Control::Ccw},
};

}  // namespace

void KeyboardControls::apply() {
  // While a menu has the keys (a level's pause or result screen), they work the menu.
  const bool menuHasKeys = EventSystem::keysGoToUi();
  for (const Binding& b : kBindings) {
    if (!menuHasKeys && (Input::getKeyDown(b.primary) || Input::getKeyDown(b.secondary))) {
      fingers_.set(b.control, true);
      ControlButtonsFade::KeysInUse();
    }
    // The lift comes after the press, so a key that goes down and up within one frame ends lifted.
    // With D and Right both held, letting go of D keeps the control pressed.
    const bool released = Input::getKeyUp(b.primary) || Input::getKeyUp(b.secondary);
    if (released && !Input::getKey(b.primary) && !Input::getKey(b.secondary)) fingers_.set(b.control, false);
  }
}
