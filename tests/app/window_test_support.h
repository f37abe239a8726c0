#pragma once

// Shared pieces of the tests that run the game in a real window under a virtual display.

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The window brings in X11 and GL driver libraries whose own leaks are not the game's;
// they are loaded and unloaded at run time, so no suppression can name them.
struct IgnoreLeaksOfTheWindowLibraries {
#if defined(__SANITIZE_ADDRESS__)
  IgnoreLeaksOfTheWindowLibraries() { __lsan_disable(); }
  ~IgnoreLeaksOfTheWindowLibraries() { __lsan_enable(); }
#endif
};

// Queues a key going down or up, as the window system would send it.
inline void pushKey(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}
