/*
 * Turns queued key, pointer and navigation events into a per-frame state that stays fixed until
 * the next frame begins. The queue functions only append to a shared array, and beginFrame clears
 * last frame's edges, applies the events in order and leaves behind those that must wait a frame.
 * The getters read the resulting arrays, so they show nothing of an event until beginFrame has run
 * after it was queued.
 */
#include "engine/core/input.h"

#include "engine/core/contract.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
int keyIndex(KeyCode key) { return static_cast<int>(key); }

struct KeyName {
  std::string_view name;
  KeyCode key;
};
constexpr KeyName kKeyNames[] = {
    {"space", KeyCode::Space},         {"return", KeyCode::Return},         {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},       {"esc", KeyCode::Escape},            {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},             {"left", KeyCode::LeftArrow},        {"right", KeyCode::RightArrow},
    {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},        {"shift", KeyCode::LeftShift},
    {"rightshift", KeyCode::RightShift}, {"ctrl", KeyCode::LeftControl},    {"rightctrl", KeyCode::RightControl},
};
}  // namespace

// Letters, digits and function keys are computed as offsets from A, Alpha0 and F1, so those runs
// of KeyCode must stay contiguous and in order: "c" gives A + 2, which is C. Other names go
// through the table.
KeyCode Input::keyFromName(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char matters because tolower is undefined for negative char values, which
  // non-ASCII bytes can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
    return static_cast<KeyCode>(keyIndex(KeyCode::A) + (lower[0] - 'a'));
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
    return static_cast<KeyCode>(keyIndex(KeyCode::Alpha0) + (lower[0] - '0'));
  // A lone "f" was already taken as a letter. For "f12", n goes 1, then 12, giving F1 + 11; "f0"
  // and "f13" end as None. Returning early is fine because no table name of two or three
  // characters starts with f.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
      if (lower[i] < '0' || lower[i] > '9') return KeyCode::None;
      n = n * 10 + (lower[i] - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(keyIndex(KeyCode::F1) + n - 1);
    return KeyCode::None;
  }
  for (const KeyName& k : kKeyNames) {
    if (k.name == lower) return k.key;
  }
  return KeyCode::None;
}

bool Input::getNavigationDown(NavigationInput input) {
  const int i = static_cast<int>(input);
  return i >= 0 && i < kNavigationCount && navigationDown_[static_cast<std::size_t>(i)];
}

void Input::queueNavigation(NavigationInput input) {
  // beginFrame indexes navigationDown_ with this value unchecked, so Count, one past the end, must
  // be kept out here.
  if (input == NavigationInput::Count) return;
  // When the queue is full the new event is dropped; the other queue functions do the same. Events
  // deferred by beginFrame take up room here too.
  if (eventCount_ < kMaxEvents) {
    events_[static_cast<std::size_t>(eventCount_++)] = {EventKind::Navigation, KeyCode::None, 0, {}, input};
  }
}

bool Input::getKey(KeyCode key) { return held_[keyIndex(key)]; }
bool Input::getKeyDown(KeyCode key) { return down_[keyIndex(key)]; }
bool Input::getKeyUp(KeyCode key) { return up_[keyIndex(key)]; }
bool Input::anyKeyDown() {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

int Input::pointerCount() { return pointerCount_; }
const Pointer& Input::pointer(int index) {
  static const Pointer none{-1, {}, {}, PointerPhase::Ended};
  if (!ENGINE_EXPECT(index >= 0 && index < pointerCount_)) return none;
  return pointers_[static_cast<std::size_t>(index)];
}

// The result points into pointers_, whose entries beginFrame shifts down as ended pointers leave,
// so it should not be kept across frames.
Pointer* Input::findPointer(int id) {
  for (int i = 0; i < pointerCount_; ++i) {
    if (pointers_[static_cast<std::size_t>(i)].id == id) return &pointers_[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

const Pointer* Input::pointerById(int id) { return findPointer(id); }

void Input::queueKey(KeyCode key, bool down) {
  if (eventCount_ < kMaxEvents) {
    events_[static_cast<std::size_t>(eventCount_++)] = {down ? EventKind::KeyDown : EventKind::KeyUp, key, 0, {}, NavigationInput::Count};
  }
}

void Input::queuePointerDown(int id, Vec2 position) {
  if (eventCount_ < kMaxEvents)
    events_[static_cast<std::size_t>(eventCount_++)] = {EventKind::PointerDown, KeyCode::None, id, position, NavigationInput::Count};
}

void Input::queuePointerMove(int id, Vec2 position) {
  if (eventCount_ < kMaxEvents)
    events_[static_cast<std::size_t>(eventCount_++)] = {EventKind::PointerMove, KeyCode::None, id, position, NavigationInput::Count};
}

void Input::queuePointerUp(int id, Vec2 position) {
  if (eventCount_ < kMaxEvents)
    events_[static_cast<std::size_t>(eventCount_++)] = {EventKind::PointerUp, KeyCode::None, id, position, NavigationInput::Count};
}

void Input::beginFrame() {
  down_.fill(false);
  up_.fill(false);
  navigationDown_.fill(false);

  // Pointers that ended last frame leave; the rest start the frame stationary.
  int kept = 0;
  // Compacts in place, keeping the order of the survivors; kept never passes i, so no unread entry
  // is overwritten.
  for (int i = 0; i < pointerCount_; ++i) {
    Pointer p = pointers_[static_cast<std::size_t>(i)];
    if (p.phase == PointerPhase::Ended) continue;
    p.phase = PointerPhase::Stationary;
    p.deltaPosition = {};
    pointers_[static_cast<std::size_t>(kept++)] = p;
  }
  pointerCount_ = kept;

  // Apply queued events in order. An event that would undo a change made earlier in
  // this frame (a release right after a press) is kept for the next frame instead.
  // Later events of the same key or pointer follow a deferred one, to keep their order.
  int deferred = 0;
  std::array<bool, kKeyCount> changedKey{};
  std::array<bool, kKeyCount> deferredKey{};
  // One slot per possible event is enough, since an event adds at most one id.
  std::array<int, kMaxEvents> deferredPointers{};
  int deferredPointerCount = 0;
  auto pointerDeferred = [&](int id) {
    for (int i = 0; i < deferredPointerCount; ++i) {
      if (deferredPointers[static_cast<std::size_t>(i)] == id) return true;
    }
    return false;
  };
  auto deferPointer = [&](const Event& ev) {
    if (!pointerDeferred(ev.pointerId))
      deferredPointers[static_cast<std::size_t>(deferredPointerCount++)] = ev.pointerId;
    events_[static_cast<std::size_t>(deferred++)] = ev;
  };
  for (int e = 0; e < eventCount_; ++e) {
    // Copied because deferring writes back into the same array. The write index never exceeds e,
    // so events still to be read are untouched.
    const Event ev = events_[static_cast<std::size_t>(e)];
    switch (ev.kind) {
      case EventKind::KeyDown:
      case EventKind::KeyUp: {
        const int k = keyIndex(ev.key);
        const bool pressing = ev.kind == EventKind::KeyDown;
        if (changedKey[static_cast<std::size_t>(k)] || deferredKey[static_cast<std::size_t>(k)]) {
          deferredKey[static_cast<std::size_t>(k)] = true;
          events_[static_cast<std::size_t>(deferred++)] = ev;
          break;
        }
        // Leaves changedKey unset, so a real release after a repeated press still applies in this
        // frame.
        if (held_[static_cast<std::size_t>(k)] == pressing) break;  // repeat or stray release
        held_[static_cast<std::size_t>(k)] = pressing;
        (pressing ? down_ : up_)[static_cast<std::size_t>(k)] = true;
        changedKey[static_cast<std::size_t>(k)] = true;
        break;
      }
      case EventKind::PointerDown: {
        Pointer* p = findPointer(ev.pointerId);
        // An ended pointer stays listed for the rest of the frame so readers can see it; a new
        // press with its id waits until the next beginFrame has removed it.
        if (pointerDeferred(ev.pointerId) || (p != nullptr && p->phase == PointerPhase::Ended)) {
          deferPointer(ev);
          break;
        }
        if (p != nullptr) break;  // already held
        // A press beyond the limit is dropped, and its later moves and release find no entry and
        // are ignored.
        if (pointerCount_ >= kMaxPointers) break;
        pointers_[static_cast<std::size_t>(pointerCount_++)] = {ev.pointerId, ev.position, {}, PointerPhase::Began};
        if (ev.pointerId == 0) mousePosition_ = ev.position;
        break;
      }
      case EventKind::PointerMove: {
        // Done before the lookup so the mouse position follows the cursor even with no button
        // held.
        if (ev.pointerId == 0) mousePosition_ = ev.position;
        Pointer* p = findPointer(ev.pointerId);
        if (pointerDeferred(ev.pointerId)) {
          deferPointer(ev);
          break;
        }
        if (p == nullptr || p->phase == PointerPhase::Ended) break;
        // Several moves in one frame add up: from x 10 to 14 to 20 leaves a delta of 10.
        p->deltaPosition += ev.position - p->position;
        p->position = ev.position;
        // Began is kept so a press that moves in its first frame is still seen as a press.
        if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
        break;
      }
      case EventKind::Navigation: navigationDown_[static_cast<std::size_t>(ev.navigation)] = true; break;
      case EventKind::PointerUp: {
        Pointer* p = findPointer(ev.pointerId);
        // The release waits so that Began is visible for one frame; by the next one the phase is
        // Stationary and the release applies. A queued press, release, press of one id therefore
        // spreads over three frames: Began, Ended, Began.
        if (pointerDeferred(ev.pointerId) || (p != nullptr && p->phase == PointerPhase::Began)) {
          deferPointer(ev);
          break;
        }
        if (p == nullptr) break;
        p->deltaPosition += ev.position - p->position;
        p->position = ev.position;
        p->phase = PointerPhase::Ended;
        if (ev.pointerId == 0) mousePosition_ = ev.position;
        break;
      }
    }
  }
  // Deferred events now sit at the front, so they run before anything queued from here on.
  eventCount_ = deferred;
}

// Held keys are dropped without setting up_, so no release is reported for them. The screen size
// is kept.
void Input::reset() {
  held_.fill(false);
  down_.fill(false);
  up_.fill(false);
  navigationDown_.fill(false);
  pointerCount_ = 0;
  eventCount_ = 0;
  mousePosition_ = {};
}
