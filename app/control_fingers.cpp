/*
 * Turns a held control into a queued pointer press on its on-screen button, or into a write to a
 * game state flag when the scene has no such button. set() acts on changes only and records in the
 * finger how the press was delivered, so the release undoes that same thing even if the scene has
 * changed since. The free functions find UI objects by name in the running engine. Objects are
 * looked up afresh on every call and no pointer to one is kept.
 */
#include "app/control_fingers.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/state/global_values_manager.h"

namespace {

using Control = ControlFingers::Control;

bool& flagOf(Control c) {
  switch (c) {
    case Control::Accelerate: return GlobalValuesManager::isSpeedUp;
    case Control::Brake: return GlobalValuesManager::IsBraking;
    case Control::Cw: return GlobalValuesManager::IsRotatingCW;
    case Control::Ccw: return GlobalValuesManager::IsRotatingCCW;
  }
  return GlobalValuesManager::isSpeedUp;
}

Vec2 screenCentre(const GameObject& object) {
  const RectTransform* rect = object.rectTransform();
  // This gives (0, 0), which onScreen() accepts as the bottom-left corner, so
  // screenCentreOfNamed() skips objects without a rect transform before it comes here.
  if (rect == nullptr) return {};
  std::array<Vec3, 4> corners{};
  rect->getWorldCorners(corners);
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool onScreen(Vec2 p) {
  const Vec2 size = Input::screenSize();
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y;
}

struct Found {
  bool exists = false;          // some object of that name is in the scene
  GameObject* shown = nullptr;  // one of them is active in the hierarchy
};

Found findNamed(const std::string& name) {
  Found found;
  if (!Engine::exists()) return found;
  for (const auto& object : Engine::current().objects()) {
    if (object->name() != name) continue;
    found.exists = true;
    // The search goes on past hidden objects of the same name, so `exists` with a null `shown`
    // means that all of them are inactive.
    if (object->activeInHierarchy()) {
      found.shown = object.get();
      break;
    }
  }
  return found;
}

}  // namespace

const char* ControlFingers::buttonName(Control control) {
  switch (control) {
    case Control::Accelerate: return "AccelerateButton";
    case Control::Brake: return "BrakeButton";
    case Control::Cw: return "RotateCWButton";
    case Control::Ccw: return "RotateCCWButton";
  }
  return "";
}

void ControlFingers::set(Control control, bool held) {
  const int index = static_cast<int>(control);
  Finger& finger = fingers_[static_cast<std::size_t>(index)];
  if (finger.held == held) return;
  finger.held = held;
  const int pointerId = firstPointerId_ + index;
  if (held) {
    const Found button = findNamed(buttonName(control));
    if (!button.exists) {
      finger.via = Via::Flag;
      flagOf(control) = true;
    } else if (button.shown != nullptr) {
      // A hidden button cannot be pressed; a shown one is pressed where it is.
      finger.via = Via::Pointer;
      // The position is kept for the release, which then lands where the press did even if the
      // button has since moved or gone.
      finger.position = screenCentre(*button.shown);
      Input::queuePointerDown(pointerId, finger.position);
    } else {
      // The finger still counts as held, so a button shown later is not pressed until the control
      // is let go and held again.
      finger.via = Via::None;
    }
    return;
  }
  if (finger.via == Via::Pointer) Input::queuePointerUp(pointerId, finger.position);
  if (finger.via == Via::Flag) flagOf(control) = false;
  finger.via = Via::None;
}

std::optional<Vec2> screenCentreOfNamed(const std::string& name) {
  if (!Engine::exists()) return std::nullopt;
  std::optional<Vec2> first;
  for (const auto& object : Engine::current().objects()) {
    if (object->name() != name || !object->activeInHierarchy()) continue;
    if (object->rectTransform() == nullptr) continue;
    const Vec2 centre = screenCentre(*object);
    if (onScreen(centre)) return centre;
    // Keeps the first off-screen match as a fallback while the search goes on for one on screen.
    if (!first) first = centre;
  }
  return first;
}

bool clickButtonNamed(const std::string& name) {
  if (!Engine::exists()) return false;
  Button* first = nullptr;
  for (const auto& object : Engine::current().objects()) {
    if (object->name() != name || !object->activeInHierarchy()) continue;
    auto* button = object->getComponent<Button>();
    if (button == nullptr || !button->isInteractable()) continue;
    if (onScreen(screenCentre(*object))) return button->click();
    if (first == nullptr) first = button;
  }
  return first != nullptr && first->click();
}
