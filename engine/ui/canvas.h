#pragma once

// The root of a UI tree. A root canvas fits its RectTransform to the screen
// (Input::screenSize()) scaled from a reference resolution, as a canvas scaler does:
// the scale factor is the geometric blend of width/referenceWidth and
// height/referenceHeight by matchWidthOrHeight (0: match the width, 1: the height).
// The canvas's units are reference pixels; its world space is screen pixels (origin
// bottom-left), so a UI element's world corners are screen points.
//
// Canvases draw in sortingOrder (then creation) order, each in hierarchy order, and
// the event system searches them in the reverse order. The list of enabled canvases
// belongs to the running Engine and starts empty with every Engine
// (engine/core/engine_reset_hook.h).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class Camera;

class Canvas : public Behaviour {
 public:
  Vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 1.0f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  // The camera that sees this canvas: nullptr for a screen overlay (the only mode).
  Camera* worldCamera() const { return nullptr; }
  bool isRootCanvas() const;
  // The root canvas above `t` (or `t`'s own), or nullptr.
  static Canvas* rootCanvasOf(const Transform* t);

  // Fits the canvas to the current screen size; re-lays out its tree when it changed.
  void refresh();
  // Refreshes every enabled root canvas (the event system and renderer call this).
  static void refreshAll();

  // Enabled canvases sorted for drawing (sortingOrder, then enable order).
  static int count();
  static Canvas* at(int index);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  float scaleFactor_ = 1.0f;
  Vec2 fittedScreen_{};
  std::uint64_t enableSequence_ = 0;
};
