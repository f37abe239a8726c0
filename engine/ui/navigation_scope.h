#pragma once

// A part of the UI that the keyboard and a controller work as one screen: a menu
// panel, a dialog, the row of buttons over a ride. Put it on the object that shows and
// hides the screen (for a sliding screen, the object that slides).
//
// Every frame the event system takes the top-most scope that is up: its object active,
// the component enabled and the centre of its rectangle on the screen (a screen slid
// away is not up); among several, the one drawn last (canvases in order, later siblings
// over earlier ones, children over parents). Of that scope:
// - with `takesKeys`, the arrow keys, Tab and Shift+Tab and a controller's d-pad move
//   the focus between its buttons, and Return, Space or the controller's A button click
//   the focused one (EventSystem). Its buttons are the interactable Buttons under it
//   (not under a scope inside it), and those under no scope at all (such as widgets on
//   a canvas of their own), whose centre is on the screen and whose click a pointer
//   there would reach: covers, touch filters and masks count as for a finger.
// - Escape or the controller's B button cancels: clicks `cancelButton` if a pointer
//   could, else calls the `onCancel` bindings.
// A scope without `takesKeys` leaves those keys to the game (a ride's controls steer
// with the arrows); only cancelling reaches it.
//
// The list of enabled scopes belongs to the running Engine (engine_reset_hook.h).

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/method_binding.h"

class Button;

class NavigationScope : public Behaviour {
 public:
  bool takesKeys = true;
  // Focused when the scope comes up, and while the player has not moved the focus.
  Ref<Button> defaultButton;
  Ref<Button> cancelButton;
  std::vector<MethodBinding> onCancel;
  // The focus the player left in this scope when another one came over it; the event
  // system gives it back when this scope is on top again.
  Ref<Button> lastFocused;

  // The top-most scope that is up, or nullptr.
  static NavigationScope* topmost();

  bool isUp() const;
  // Whether `button` is one of this scope's buttons the keys can reach now.
  bool reaches(const Button& button) const;
  // This scope's reachable buttons in hierarchy order, then the reachable ones under no
  // scope, as many as fit in `out`; returns how many were written.
  int reachableButtons(std::span<Button*> out) const;
  // Escape: clicks `cancelButton` when it is reachable, else calls `onCancel`. False
  // when the scope has neither.
  bool cancel();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Adds the reachable buttons under `object` to `out` from `count` on: those of this
  // scope, or with `strays` those of no scope.
  int collect(const GameObject& object, bool strays, std::span<Button*> out, int count) const;
};
