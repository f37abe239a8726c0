#pragma once

// Routes pointers (mouse and touches, several at once) and the keyboard to the UI.
//
// Put one EventSystem in every scene with UI (or one that survives scene loads); the
// first enabled one is `current()` and does the work in its update(): for each pointer
// of this frame's Input it finds the top-most raycast target and delivers the events
// described in event_interfaces.h; then it navigates with the keys.
//
// Keys and controllers (after the pointers, in the same update). The top-most
// NavigationScope that is up (navigation_scope.h) decides:
// - If it takes keys, the UI has them (keysGoToUi()): Up, Down, Left, Right (arrow
//   keys, or NavigationInput from a controller's d-pad) move the focus to the nearest
//   reachable button that way (FocusNavigation), Tab and Shift+Tab (Next, Previous) to
//   the next or previous one in reading order, and Return or Space (Submit) click the
//   focused button. The focus starts on the scope's defaultButton (else the first
//   button in reading order), follows the buttons that pointers press, and comes back
//   to where it was when a scope that covered it goes away. A ring is drawn around the
//   focused button (Selectable); a pointer press hides it until the next navigation
//   key, and that key only shows the ring again, so no key acts on a focus the player
//   cannot see. Nothing ever re-clicks the button that was clicked last.
// - Whatever it is, Escape (Cancel) cancels it (NavigationScope::cancel).
// Without a scope that is up, the keys do nothing here.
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

class Button;
class Graphic;
class NavigationScope;

class EventSystem : public Behaviour {
 public:
  static constexpr float kDragThresholdPixels = 10.0f;

  static EventSystem* current();

  static GameObject* currentSelectedGameObject();
  static void setSelectedGameObject(GameObject* selected);

  // The top-most graphic accepting `screenPoint`, or nullptr.
  static Graphic* raycast(Vec2 screenPoint);
  // The object a click at `screenPoint` would reach (the IPointerClickHandler at or
  // above the top-most graphic there), or nullptr.
  static GameObject* clickHandlerAt(Vec2 screenPoint);

  // The focused button of keyboard and controller navigation, or nullptr.
  static Button* focusedButton();
  // Moves the focus there, as the player choosing it would.
  static void setFocusedButton(Button* button);
  // Whether the focus ring is drawn: the UI has the keys and a button is focused.
  static bool focusRingShown();
  // True while the top-most scope that is up takes keys, as this frame's (or, before
  // the event system's update, the last frame's) navigation found it: the arrows,
  // Space and Return work the menu then, not the game.
  static bool keysGoToUi();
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
  void navigate();

  std::array<Slot, Input::kMaxPointers> slots_{};
};
