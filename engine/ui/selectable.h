#pragma once

// Base of interactive widgets (Button, Slider): the interactable flag, the pressed and
// disabled looks applied as a tint on the target graphic, and selection.
// The target graphic defaults to the Graphic on the same object.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressCount_ > 0; }
  void setInteractable(bool value);

  void onPointerDown(PointerEventData& eventData) override;
  void onPointerUp(PointerEventData& eventData) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void applyTint();

 private:
  int pressCount_ = 0;  // pointers holding this widget
};
