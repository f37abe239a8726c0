#pragma once

// Base of interactive widgets (Button, Slider): the interactable flag, the pressed and
// disabled looks applied as a tint on the target graphic, and selection.
// The target graphic defaults to the Graphic on the same object.
//
// While it has the keyboard and controller focus (EventSystem::focusRingShown), a
// widget draws the focus ring: a white band with a dark edge just outside its target
// graphic's rectangle (or its own), in the graphic's shape (a circle round a circular
// Image, rounded corners round a rounded one), drawn where the widget's own components
// draw, so over the graphic and under the widget's children.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/render/ui_drawable.h"
#include "engine/ui/graphic.h"

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public UiDrawable {
 public:
  // Ring size in canvas units.
  static constexpr float kFocusRingGap = 10.0f;
  static constexpr float kFocusRingWidth = 8.0f;
  static constexpr float kFocusRingEdge = 3.0f;
  static constexpr Color kFocusRingColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kFocusRingEdgeColor{0.06f, 0.08f, 0.14f, 1.0f};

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

  // The focus ring, while this widget has the focus.
  bool uiDrawEnabled() const override;
  void drawUi(UiDrawContext& context) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void applyTint();

 private:
  int pressCount_ = 0;  // pointers holding this widget
};
