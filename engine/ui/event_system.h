#pragma once

// Routes pointers (mouse and touches, several at once) and the keyboard to the UI.
//
// Put one EventSystem in every scene with UI (or one that survives scene loads); the
// first enabled one is `current()` and does the work in its update(): for each pointer
// of this frame's Input it finds the top-most raycast target and delivers the events
// described in event_interfaces.h. Return clicks the selected Button.
//
// Raycast: every enabled Graphic with raycastTarget on an enabled canvas, top-most
// first (canvases by descending sortingOrder, graphics in reverse drawing order). A
// graphic is hit when the point lies in its rectangle and every ICanvasRaycastFilter on
// its object and its ancestors accepts the point; a refused graphic lets the pointer
// through to the next one below.
//
// The selection (the object last pressed or clicked, e.g. the button whose click is
// being handled) does not need an EventSystem. It and the list of event systems
// belong to the running Engine: both start empty with every Engine
// (engine/core/engine_reset_hook.h).

#include <array>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/ui/event_interfaces.h"

class Graphic;

class EventSystem : public Behaviour {
 public:
  static constexpr float kDragThresholdPixels = 10.0f;

  static EventSystem* current();

  static GameObject* currentSelectedGameObject();
  static void setSelectedGameObject(GameObject* selected);

  // The top-most graphic accepting `screenPoint`, or nullptr.
  static Graphic* raycast(Vec2 screenPoint);
  // The pointer with this id while it is held, or nullptr.
  const PointerEventData* pointerData(int pointerId) const;
  // True while a pointer is over a raycast target or pressed on one (UI has it).
  bool isPointerOverGameObject(int pointerId) const;

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  struct Slot {
    bool used = false;
    PointerEventData data;
  };

  Slot* slotFor(int pointerId);
  void press(Slot& slot, const Pointer& pointer);
  void move(Slot& slot, const Pointer& pointer);
  void release(Slot& slot, const Pointer& pointer);
  void cancelAll();

  std::array<Slot, Input::kMaxPointers> slots_{};
};
