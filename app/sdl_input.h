#pragma once

// Turns SDL events into engine input: keys, the mouse as pointer 0, touches as
// pointers from 1 up, window size and focus.

#include <SDL.h>

#include "engine/core/input.h"

KeyCode keyCodeFromSdl(SDL_Keycode key);

// Queues the input an event carries; true when it was an input event.
bool queueSdlInputEvent(const SDL_Event& event, int windowWidth, int windowHeight);
