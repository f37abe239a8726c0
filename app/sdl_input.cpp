/*
 * Translates SDL's keyboard, mouse and touch events into calls on Input's queue. Positions go
 * through WindowCanvasMap, which turns window coordinates into canvas pixels with y pointing up,
 * and back again. A table shared by the whole process ties each touching finger to a pointer
 * number from its press to its lift, so a finger's events have to arrive here in that order.
 */
#include "app/sdl_input.h"

#include <array>
#include <cstdint>

namespace {

// SDL finger ids are 64-bit and arbitrary; touches get small pointer ids from 1 up.
constexpr int kFirstTouchPointer = 1;
// Slot i belongs to pointer i + 1. An id left here after a lift means nothing, since only
// fingerUsed tells whether the slot is taken.
std::array<SDL_FingerID, Input::kMaxPointers> fingers{};
std::array<bool, Input::kMaxPointers> fingerUsed{};

// Returns -1 for an unknown finger when create is false, and for a new one when the table is full.
int pointerForFinger(SDL_FingerID finger, bool create) {
  for (std::size_t i = 0; i < fingers.size(); ++i) {
    if (fingerUsed[i] && fingers[i] == finger) return kFirstTouchPointer + static_cast<int>(i);
  }
  if (!create) return -1;
  // Runs only after the search above has failed, so a finger already held keeps its number. The
  // lowest free slot wins: with pointers 1 and 2 down, lifting 1 gives the next new finger 1 again
  // while the other stays 2.
  for (std::size_t i = 0; i < fingers.size(); ++i) {
    if (!fingerUsed[i]) {
      fingerUsed[i] = true;
      fingers[i] = finger;
      return kFirstTouchPointer + static_cast<int>(i);
    }
  }
  return -1;
}

void releaseFinger(SDL_FingerID finger) {
  for (std::size_t i = 0; i < fingers.size(); ++i) {
    if (fingerUsed[i] && fingers[i] == finger) fingerUsed[i] = false;
  }
}

}  // namespace

KeyCode keyCodeFromSdl(SDL_Keycode key) {
  // The offset arithmetic needs KeyCode's letters to be consecutive, as SDL's are: SDLK_c becomes
  // A + 2. The digits and F1 to F12 below rely on the same.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

// Scales to target pixels first, because the canvas offset is in those, then flips y. With window
// and target both 1600x1000 and a 1600x900 canvas at y 50, window y 50 gives 900 (the top edge)
// and 950 gives 0.
Vec2 WindowCanvasMap::toScreen(float windowX, float windowY) const {
  const float scaleX =
      windowWidth > 0 ? static_cast<float>(canvas.targetWidth) / static_cast<float>(windowWidth) : 1.0f;
  const float scaleY =
      windowHeight > 0 ? static_cast<float>(canvas.targetHeight) / static_cast<float>(windowHeight) : 1.0f;
  const float x = windowX * scaleX - static_cast<float>(canvas.x);
  const float y = windowY * scaleY - static_cast<float>(canvas.y);
  return {x, static_cast<float>(canvas.height) - y};
}

// Undoes toScreen in reverse order: flip y, add the canvas offset, then scale down to window
// units.
Vec2 WindowCanvasMap::toWindow(Vec2 screen) const {
  const float scaleX =
      canvas.targetWidth > 0 ? static_cast<float>(windowWidth) / static_cast<float>(canvas.targetWidth) : 1.0f;
  const float scaleY =
      canvas.targetHeight > 0 ? static_cast<float>(windowHeight) / static_cast<float>(canvas.targetHeight) : 1.0f;
  return {(screen.x + static_cast<float>(canvas.x)) * scaleX,
          (static_cast<float>(canvas.height) - screen.y + static_cast<float>(canvas.y)) * scaleY};
}

bool queueSdlInputEvent(const SDL_Event& event, const WindowCanvasMap& map) {
  auto screen = [&](float x, float y) { return map.toScreen(x, y); };
  const auto windowWidth = static_cast<float>(map.windowWidth);
  const auto windowHeight = static_cast<float>(map.windowHeight);
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed, so a held key queues a single press.
      if (event.key.repeat != 0) return true;
      const KeyCode k = keyCodeFromSdl(event.key.keysym.sym);
      if (k != KeyCode::None) Input::queueKey(k, event.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes up from touches are dropped, as the finger events already
      // carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      Input::queuePointerDown(0, screen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      Input::queuePointerUp(0, screen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      Input::queuePointerMove(0, screen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are multiplied up to window
      // units before mapping.
      const Vec2 p = screen(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
      // Only a press may claim a slot; moves and lifts of a finger without one are ignored.
      const int id = pointerForFinger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (event.type == SDL_FINGERDOWN)
        Input::queuePointerDown(id, p);
      else if (event.type == SDL_FINGERMOTION)
        Input::queuePointerMove(id, p);
      else {
        Input::queuePointerUp(id, p);
        // Comes after the lift is queued under the finger's number, which the next press may then
        // reuse.
        releaseFinger(event.tfinger.fingerId);
      }
      return true;
    }
    default: return false;
  }
}
