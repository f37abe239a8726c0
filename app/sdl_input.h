#pragma once

// Turns SDL events into engine input: keys, the mouse as pointer 0, touches as
// pointers from 1 up, window size and focus.

#include <SDL.h>

#include "engine/core/input.h"
#include "engine/render/canvas_fit.h"

KeyCode keyCodeFromSdl(SDL_Keycode key);

// How SDL's window coordinates (mouse and touch events) reach engine screen points:
// the window's size in its own coordinates, and where the canvas lies in the
// renderer's target, whose pixels may outnumber the window's (high-density displays).
struct WindowCanvasMap {
  int windowWidth = 0;
  int windowHeight = 0;
  CanvasRect canvas;

  // A window point (origin top-left) as an engine screen point: canvas pixels, origin
  // bottom-left, y up. Points on the bars around the canvas fall outside the screen.
  Vec2 toScreen(float windowX, float windowY) const;
  // The window point showing an engine screen point.
  Vec2 toWindow(Vec2 screen) const;
};

// Queues the input an event carries; true when it was an input event.
bool queueSdlInputEvent(const SDL_Event& event, const WindowCanvasMap& map);
