#pragma once

// The extension point for anything drawn on a UI canvas, as WorldDrawable is for the
// world. A UiDrawable is a component on an object under a Canvas (a RectTransform
// tree); being there is its registration: the UI painter walks every enabled root
// canvas in its order, each tree in hierarchy order (parents before children,
// siblings in order, components in the order they were added), and calls drawUi() on
// every component that is a UiDrawable and whose uiDrawEnabled() is true. Later
// drawing covers earlier drawing. A RectMask2D on an ancestor clips it.
//
// Most widgets derive from Graphic (engine/ui/graphic.h), which is a UiDrawable and
// also a pointer target for the event system. A new widget is one class:
//
//   class StarRow : public Graphic {
//    public:
//     int stars = 0;
//     void drawUi(UiDrawContext& context) override {
//       const ScreenBox box = UiDrawContext::box(*rectTransform());
//       ... context.shapes().fillConvex(...) in screen pixels ...
//     }
//   };
//
// plus its fields in the type registry of its folder, so scene data can use it. The
// painter needs no edit. Images whose material names a program are drawn by that
// program instead (UiMaterialProgram, engine/render/ui_material_program.h).
//
// Contract of drawUi():
// - It runs in the frame's draw step, after every update and late update, once per
//   frame per drawn canvas; it may run again outside the frame for a screenshot.
// - Coordinates: UI world space, i.e. screen pixels with the origin at the bottom-left
//   of the target. A RectTransform's world corners are already in it; UiDrawContext
//   converts the canvas's own units (UiDrawContext::canvasToScreen).
// - It must not create, destroy, enable, disable or re-parent objects or components,
//   nor change layout (RectTransform sizes, anchors); it should read its own state and
//   draw. It must not allocate in steady state: use RenderContext::scratchPoints for
//   point lists and keep any other buffer in the widget, sized once.
// - Text goes through UiDrawContext::drawText; shapes through UiDrawContext::shapes().

class UiDrawContext;

class UiDrawable {
 public:
  UiDrawable() = default;
  UiDrawable(const UiDrawable&) = delete;
  UiDrawable& operator=(const UiDrawable&) = delete;
  virtual ~UiDrawable() = default;

  // Checked by the painter just before drawUi(); false skips this component only
  // (its children are still drawn when their object is active).
  virtual bool uiDrawEnabled() const = 0;
  virtual void drawUi(UiDrawContext& context) = 0;
};
