#pragma once

// Helpers for the scene-object references that screens hold (set in scene data, and
// possibly gone once their object was destroyed).

#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Shows or hides the object behind `object`; does nothing once it is gone.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}
