#include "app/keyboard_controls.h"

#include "engine/core/input.h"
#include "game/state/global_values_manager.h"

namespace {

struct Binding {
  KeyCode primary;
  KeyCode secondary;
  bool* flag;
};

const Binding kBindings[] = {
    {KeyCode::RightArrow, KeyCode::D, &GlobalValuesManager::isSpeedUp},
    {KeyCode::LeftArrow, KeyCode::A, &GlobalValuesManager::IsBraking},
    {KeyCode::UpArrow, KeyCode::W, &GlobalValuesManager::IsRotatingCW},
    {KeyCode::DownArrow, KeyCode::S, &GlobalValuesManager::IsRotatingCCW},
};

}  // namespace

void KeyboardControls::apply() {
  for (const Binding& b : kBindings) {
    if (Input::getKeyDown(b.primary) || Input::getKeyDown(b.secondary)) *b.flag = true;
    const bool released = Input::getKeyUp(b.primary) || Input::getKeyUp(b.secondary);
    if (released && !Input::getKey(b.primary) && !Input::getKey(b.secondary)) *b.flag = false;
  }
}
