/*
 * Turns the interactable flag and a count of held pointers into a tint on the target graphic.
 * Event handlers change that state and apply the tint at once, and lateUpdate applies it again
 * each frame.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/event_system.h"

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { applyTint(); }

void Selectable::onDisable() {
  // Drops presses still held, so the widget is not shown as pressed when enabled again.
  pressCount_ = 0;
  if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}

void Selectable::setInteractable(bool value) {
  interactable = value;
  applyTint();
}

// Members may be written directly (scene data, game code), so the look follows them.
void Selectable::lateUpdate() { applyTint(); }

void Selectable::applyTint() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  // Disabled takes precedence over pressed, even while a pointer is held.
  if (!interactable) {
    g->tint = disabledColor;
  } else if (pressCount_ > 0) {
    g->tint = pressedColor;
  } else {
    g->tint = normalColor;
  }
}

void Selectable::onPointerDown(PointerEventData&) {
  if (!interactable) return;
  ++pressCount_;
  EventSystem::setSelectedGameObject(gameObject());
  applyTint();
}

void Selectable::onPointerUp(PointerEventData&) {
  // A release may arrive without a counted press, for instance after onDisable reset the count;
  // the check keeps it from going negative.
  if (pressCount_ > 0) --pressCount_;
  applyTint();
}
