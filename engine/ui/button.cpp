#include "engine/ui/button.h"

#include "engine/ui/event_system.h"

bool Button::click() {
  if (!isInteractable()) return false;
  EventSystem::setSelectedGameObject(gameObject());
  // A binding may destroy or disable this button; the lists themselves stay valid
  // because destruction is deferred to the end of the frame.
  for (const MethodBinding& binding : onClick) binding.invoke();
  for (const auto& listener : listeners_) listener();
  return true;
}

void Button::onPointerClick(PointerEventData&) { click(); }
