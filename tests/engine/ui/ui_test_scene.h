#pragma once

// Small UI scenes built in code for the UI tests.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

// A root canvas fitted to a screen of `screen` pixels.
inline Canvas* makeCanvas(Vec2 screen = {1920.0f, 1080.0f}) {
  Input::setScreenSize(screen);
  GameObject* go = GameObject::createWith<RectTransform>("Canvas");
  return go->addComponent<Canvas>();
}

// A fixed-size element centred at `position` (canvas units from the parent's centre).
inline RectTransform* makeRect(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::createWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->setSizeDelta(size);
  rt->setAnchoredPosition(position);
  return rt;
}

}  // namespace uitest
