#pragma once

// A clickable widget. A click (press and release over the button while it is
// interactable) selects the button and then calls every binding of `onClick` in
// order, then the listeners added from code.

#include <functional>
#include <vector>

#include "engine/data/method_binding.h"
#include "engine/ui/selectable.h"

class Button : public Selectable, public IPointerClickHandler {
 public:
  std::vector<MethodBinding> onClick;

  // Code listeners, called after the bindings. Adding one allocates: add at set-up.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }

  // Clicks the button as a pointer would (what "click:NAME@T" in a headless input
  // script does). False, with nothing called, when the button is not active and
  // interactable.
  bool click();

  void onPointerClick(PointerEventData& eventData) override;

 private:
  std::vector<std::function<void()>> listeners_;
};
