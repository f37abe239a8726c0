#pragma once

// Keyboard and pointer state for one frame.
//
// Drivers (the window, the headless script, tests) queue events at any time; the
// engine applies them at the start of the next frame, so every reader in a frame sees
// the same state. A key pressed and released between two frames is down in one frame
// and up in the next. Pointers are mouse buttons and touches alike, each with its own
// id, so several can be held at once.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

enum class KeyCode : std::uint16_t {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// Menu navigation from devices without keys for it (a controller's d-pad and face
// buttons). The event system reads the keys that mean the same (arrows, Tab, Return,
// Space, Escape) itself.
enum class NavigationInput : std::uint8_t { Up, Down, Left, Right, Next, Previous, Submit, Cancel, Count };

enum class PointerPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Pointer {
  int id = 0;          // stable while held; the mouse is id 0
  Vec2 position;       // screen pixels, origin bottom-left, y up
  Vec2 deltaPosition;  // since the last frame
  PointerPhase phase = PointerPhase::Began;
};

class Input {
 public:
  static constexpr int kMaxPointers = 10;
  // Pointer ids from here on are pressed by programs (keys, controllers, scripts acting as
  // fingers); the mouse (0) and touches (1 up) come below.
  static constexpr int kFirstProgramPointerId = 20;

  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);
  static bool anyKeyDown();
  // A key by its name in scripts: "a" to "z", "0" to "9", "space", "return" (or
  // "enter"), "escape" (or "esc"), "backspace", "tab", "left", "right", "up", "down",
  // "shift" (left shift), "rightshift", "ctrl" (left control), "rightctrl", "f1" to
  // "f12"; any letter case. KeyCode::None for any other name.
  static KeyCode keyFromName(std::string_view name);

  // Navigation that went down this frame (queued with queueNavigation).
  static bool getNavigationDown(NavigationInput input);

  // Pointers held this frame, plus those that ended this frame (phase Ended).
  static int pointerCount();
  // Index 0 to pointerCount() - 1; another index is refused with a pointer of id -1.
  static const Pointer& pointer(int index);
  static const Pointer* pointerById(int id);

  // Mouse convenience: pointer 0.
  static Vec2 mousePosition() { return mousePosition_; }

  // Screen size in pixels, set by the driver; UI conversion reads it.
  static Vec2 screenSize() { return screenSize_; }
  static void setScreenSize(Vec2 size) { screenSize_ = size; }

  // Driver side: queue events for the next frame.
  static void queueKey(KeyCode key, bool down);
  static void queuePointerDown(int id, Vec2 position);
  static void queuePointerMove(int id, Vec2 position);
  static void queuePointerUp(int id, Vec2 position);
  static void queueNavigation(NavigationInput input);

  // Engine side: applies queued events (start of frame).
  static void beginFrame();
  static void reset();

 private:
  enum class EventKind : std::uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Navigation };
  struct Event {
    EventKind kind;
    KeyCode key;
    int pointerId;
    Vec2 position;
    NavigationInput navigation;
  };
  static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
  static constexpr int kNavigationCount = static_cast<int>(NavigationInput::Count);
  static constexpr int kMaxEvents = 256;

  static Pointer* findPointer(int id);

  static inline std::array<bool, kKeyCount> held_{};
  static inline std::array<bool, kKeyCount> down_{};
  static inline std::array<bool, kKeyCount> up_{};
  static inline std::array<bool, kNavigationCount> navigationDown_{};
  static inline std::array<Pointer, kMaxPointers> pointers_{};
  static inline int pointerCount_ = 0;
  static inline std::array<Event, kMaxEvents> events_{};
  static inline int eventCount_ = 0;
  static inline Vec2 mousePosition_{};
  static inline Vec2 screenSize_{1920.0f, 1080.0f};
};
