#include "engine/ui/event_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/core/engine_reset_hook.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/navigation_scope.h"
#include "engine/ui/rect_mask_2d.h"

namespace {
std::vector<EventSystem*>& systems() {
  static std::vector<EventSystem*> list = [] {
    std::vector<EventSystem*> v;
    v.reserve(4);
    return v;
  }();
  return list;
}

Ref<GameObject>& selection() {
  static Ref<GameObject> selected;
  return selected;
}

// Keyboard and controller navigation: what the last update found and chose.
struct Navigation {
  Ref<NavigationScope> scope;  // the top-most scope that was up
  Ref<Button> focus;
  bool chosen = false;  // the player moved the focus there, it is not the default
  bool keysToUi = false;
};

Navigation& navigation() {
  static Navigation state;
  return state;
}

const EngineResetHook resetEventSystems{[] {
  systems().clear();
  selection() = nullptr;
  navigation() = Navigation{};
}};

// What a component class is to the hit test, found by dynamic_cast once per class: a
// dynamic_cast in the walk over every component of every UI object compared class
// names character by character, most of a press's cost.
struct Kinds {
  bool behaviour = false;
  bool graphic = false;
  bool raycastFilter = false;
  bool rectMask = false;
};

const Kinds& kindsOf(const Component& c) {
  // An open-addressed table by the class's type_info address (one per class in a
  // program); more classes than slots are looked up with dynamic_cast each time.
  struct Known {
    const std::type_info* type = nullptr;
    Kinds kinds;
  };
  constexpr std::size_t kSlots = 256;
  static std::array<Known, kSlots> known{};
  const std::type_info* type = &typeid(c);
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
    Known& k = known[slot];
    if (k.type == type) return k.kinds;
    if (k.type != nullptr) continue;
    k.type = type;
    k.kinds.behaviour = dynamic_cast<const Behaviour*>(&c) != nullptr;
    k.kinds.graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
    k.kinds.raycastFilter = dynamic_cast<const ICanvasRaycastFilter*>(&c) != nullptr;
    k.kinds.rectMask = dynamic_cast<const RectMask2D*>(&c) != nullptr;
    return k.kinds;
  }
  static thread_local Kinds overflow;
  overflow.behaviour = dynamic_cast<const Behaviour*>(&c) != nullptr;
  overflow.graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
  overflow.raycastFilter = dynamic_cast<const ICanvasRaycastFilter*>(&c) != nullptr;
  overflow.rectMask = dynamic_cast<const RectMask2D*>(&c) != nullptr;
  return overflow;
}

bool receives(const Component* c) {
  if (kindsOf(*c).behaviour) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
  return c->gameObject()->activeInHierarchy();
}

// The first object from `start` upwards with an active handler of type H.
template <class H>
GameObject* handlerObject(GameObject* start) {
  // A null start gives nullptr, so callers can pass on the result of a raycast that hit nothing.
  for (Transform* t = start != nullptr ? start->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (dynamic_cast<H*>(c.get()) != nullptr && receives(c.get())) return t->gameObject();
    }
  }
  return nullptr;
}

// Calls `fn` on each active handler of type H on `object` (not its parents).
template <class H, class Fn>
void execute(GameObject* object, Fn fn) {
  if (object == nullptr) return;
  const auto& list = object->components();
  // Index loop: a handler may add components to its object.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    // receives() is asked just before each call, so a handler that disables a later component on
    // this object keeps the event from it.
    if (auto* h = dynamic_cast<H*>(c); h != nullptr && receives(c)) fn(*h);
  }
}

// Every pointer target of the enabled root canvases, top-most first, as the tree stood
// when it was gathered: a press looks through the flat list, testing a screen box
// around each graphic, and only those whose box holds the point get the exact test
// (the point in the graphic's own space, the masks above it, the filters). The list is
// gathered again when the HierarchyClock moved (activation, enabling, components,
// parents, order); a box or a rectangle is made again when its transform's change
// stamp moved (a move or a new size here or anywhere above). What the tree does not
// track is read at each press: raycastTarget, and the filters' and their objects'
// state.
class TargetList {
 public:
  TargetList() {
    targets_.reserve(kReservedTargets);
    masks_.reserve(kReservedMasks);
    filters_.reserve(kReservedFilters);
  }

  Graphic* hit(Vec2 point) {
    if (!current()) gather();
    for (Target& t : targets_) {
      if (const std::uint64_t stamp = t.rect->changeStamp(); stamp != t.stamp) {
        t.stamp = stamp;
        t.local = t.rect->rect();
        screenBox(*t.rect, t.local, t.lo, t.hi);
      }
      if (point.x < t.lo.x || point.x > t.hi.x || point.y < t.lo.y || point.y > t.hi.y) continue;
      if (!t.graphic->raycastTarget || !inside(*t.rect, t.local, point)) continue;
      if (masksAccept(t.mask, point) && filtersAccept(t.filter, point)) return t.graphic;
    }
    return nullptr;
  }

  void clear() {
    targets_.clear();
    masks_.clear();
    filters_.clear();
    gathered_ = false;
  }

 private:
  static constexpr std::size_t kReservedTargets = 256;
  static constexpr std::size_t kReservedMasks = 32;
  static constexpr std::size_t kReservedFilters = 16;
  static constexpr int kNone = -1;

  struct Target {
    Graphic* graphic;
    const RectTransform* rect;
    std::uint64_t stamp;  // rect's change stamp when the two below were made
    Rect local;           // its rectangle in its own space
    Vec2 lo, hi;          // a screen box holding every point the exact test accepts
    int mask;             // innermost mask above it (or on its object), kNone for none
    int filter;           // first filter to ask, kNone for none
  };
  // Masks and filters are chains: each links to the next one further up the tree.
  struct Mask {
    const RectTransform* rect;
    std::uint64_t stamp;
    Rect local;
    int outer;
  };
  struct Filter {
    Component* component;
    ICanvasRaycastFilter* filter;
    int next;
  };
  bool current() const { return gathered_ && clock_ == HierarchyClock::now(); }

  static bool inside(const RectTransform& rt, const Rect& local, Vec2 point) {
    return local.contains(rt.inverseTransformPoint({point.x, point.y, 0.0f}).xy());
  }

  bool masksAccept(int index, Vec2 point) {
    for (; index != kNone; index = masks_[static_cast<std::size_t>(index)].outer) {
      Mask& m = masks_[static_cast<std::size_t>(index)];
      if (const std::uint64_t stamp = m.rect->changeStamp(); stamp != m.stamp) {
        m.stamp = stamp;
        m.local = m.rect->rect();
      }
      if (!inside(*m.rect, m.local, point)) return false;
    }
    return true;
  }

  bool filtersAccept(int index, Vec2 point) const {
    for (; index != kNone; index = filters_[static_cast<std::size_t>(index)].next) {
      const Filter& f = filters_[static_cast<std::size_t>(index)];
      if (receives(f.component) && !f.filter->isRaycastLocationValid(point, nullptr)) return false;
    }
    return true;
  }

  // The filters on `go`, asked in component order before those of `next` (its parent's).
  int addFilters(const GameObject* go, int next) {
    const auto& list = go->components();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (!kindsOf(**it).raycastFilter) continue;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(it->get());
      if (filter == nullptr) continue;
      filters_.push_back({it->get(), filter, next});
      next = static_cast<int>(filters_.size() - 1);
    }
    return next;
  }

  // The filters of `t` and every object above it, nearest first.
  int addFiltersAbove(const Transform* t) {
    if (t == nullptr) return kNone;
    return addFilters(t->gameObject(), addFiltersAbove(t->parent()));
  }

  void gather() {
    clear();
    for (int i = Canvas::count() - 1; i >= 0; --i) {
      Canvas* canvas = Canvas::at(i);
      if (!canvas->isRootCanvas()) continue;
      Transform* top = canvas->transform();
      // The filters above the canvas count too.
      const int filter = addFiltersAbove(top->parent());
      const RectTransform* root = RectTransform::of(top);
      const std::size_t first = targets_.size();
      gatherIn(top, root != nullptr ? root->parentSize() : Vec2{}, kNone, filter);
      // Drawing order within the canvas; the list runs top-most first.
      std::reverse(targets_.begin() + static_cast<std::ptrdiff_t>(first), targets_.end());
    }
    clock_ = HierarchyClock::now();
    gathered_ = true;
  }

  // Gathers `t`'s subtree in drawing order: the object's graphics, then its children's.
  void gatherIn(Transform* t, Vec2 parentSize, int mask, int filter) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const RectTransform* rt = RectTransform::of(t);
    const Vec2 size = rt != nullptr ? rt->sizeFor(parentSize) : Vec2{};
    const Rect local = rt != nullptr ? rt->rectFor(size) : Rect{};
    bool graphics = false;
    bool filters = false;
    const RectMask2D* firstMask = nullptr;
    for (const auto& c : go->components()) {
      const Kinds& kinds = kindsOf(*c);
      graphics = graphics || kinds.graphic;
      filters = filters || kinds.raycastFilter;
      if (kinds.rectMask && firstMask == nullptr) firstMask = static_cast<const RectMask2D*>(c.get());
    }
    if (filters) filter = addFilters(go, filter);
    // The first mask on the object decides, as getComponent<RectMask2D>() finds it: a
    // point outside it hits nothing here or below.
    if (firstMask != nullptr && firstMask->isActiveAndEnabled() && rt != nullptr) {
      masks_.push_back({rt, rt->changeStamp(), local, mask});
      mask = static_cast<int>(masks_.size() - 1);
    }
    if (graphics && rt != nullptr) {
      bool boxed = false;
      std::uint64_t stamp = 0;
      Vec2 lo, hi;
      for (const auto& c : go->components()) {
        if (!kindsOf(*c).graphic) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (!g->isActiveAndEnabled()) continue;
        if (!boxed) {
          stamp = rt->changeStamp();
          screenBox(*rt, local, lo, hi);
          boxed = true;
        }
        targets_.push_back({g, rt, stamp, local, lo, hi, mask, filter});
      }
    }
    for (Transform* child : t->children()) gatherIn(child, size, mask, filter);
  }

  // A screen box around the rectangle, wider than the rounding of the exact test can
  // reach. The whole plane where the exact test has no sound inverse: a scale near
  // zero (it undoes the transforms one by one then, and a lost axis reads 0) or a
  // map squeezed so far that its rounding grows large.
  static void screenBox(const RectTransform& rt, const Rect& local, Vec2& lo, Vec2& hi) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMaxCondition = 1e3f;
    lo = {-kInf, -kInf};
    hi = {kInf, kInf};
    const Transform::Axes2D m = rt.worldAxes2D();
    const float det = m.x.x * m.y.y - m.y.x * m.x.y;
    const float norms = m.x.x * m.x.x + m.x.y * m.x.y + m.y.x * m.y.x + m.y.y * m.y.y;
    if (!(std::fabs(det) >= 1e-12f) || m.zScale == 0.0f || !(norms <= kMaxCondition * std::fabs(det))) return;
    const Vec2 corners[4] = {local.min(), {local.x, local.y + local.height}, local.max(),
                             {local.x + local.width, local.y}};
    Vec2 a{kInf, kInf};
    Vec2 b{-kInf, -kInf};
    for (const Vec2 c : corners) {
      const Vec2 w = m.x * c.x + m.y * c.y + m.origin;
      a = {std::min(a.x, w.x), std::min(a.y, w.y)};
      b = {std::max(b.x, w.x), std::max(b.y, w.y)};
    }
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const float margin = 1.0f + 1e-3f * std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    lo = {a.x - margin, a.y - margin};
    hi = {b.x + margin, b.y + margin};
  }

  std::vector<Target> targets_;
  std::vector<Mask> masks_;
  std::vector<Filter> filters_;
  std::uint64_t clock_ = 0;
  bool gathered_ = false;
};

TargetList& targetList() {
  static TargetList list;
  return list;
}

const EngineResetHook resetTargetList{[] { targetList().clear(); }};
}  // namespace

EventSystem* EventSystem::current() { return systems().empty() ? nullptr : systems().front(); }

GameObject* EventSystem::currentSelectedGameObject() { return selection().get(); }
void EventSystem::setSelectedGameObject(GameObject* selected) { selection() = selected; }

Graphic* EventSystem::raycast(Vec2 screenPoint) {
  Canvas::refreshAll();
  return targetList().hit(screenPoint);
}

GameObject* EventSystem::clickHandlerAt(Vec2 screenPoint) {
  Graphic* hit = raycast(screenPoint);
  return hit != nullptr ? handlerObject<IPointerClickHandler>(hit->gameObject()) : nullptr;
}

Button* EventSystem::focusedButton() { return navigation().focus.get(); }

void EventSystem::setFocusedButton(Button* button) {
  navigation().focus = button;
  navigation().chosen = button != nullptr;
}

bool EventSystem::focusRingShown() {
  const Navigation& n = navigation();
  return n.keysToUi && n.focus.get() != nullptr;
}

bool EventSystem::keysGoToUi() { return navigation().keysToUi; }

void EventSystem::onEnable() {
  systems().push_back(this);
  targetList();  // its room is reserved here, not at the first press
}

void EventSystem::onDisable() {
  cancelAll();
  std::erase(systems(), this);
  if (systems().empty()) navigation().keysToUi = false;  // no UI left to take them
}

EventSystem::Slot* EventSystem::slotFor(int pointerId) {
  for (Slot& s : slots_) {
    if (s.used && s.data.pointerId == pointerId) return &s;
  }
  return nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  for (const Slot& s : slots_) {
    if (s.used && s.data.pointerId == pointerId) return &s.data;
  }
  return nullptr;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
  if (const PointerEventData* d = pointerData(pointerId)) {
    // press() sets pointerEnter and move() leaves it alone, so a pointer that went down on UI
    // still counts as over it after sliding off. One that went down elsewhere is tested at its
    // present position below.
    if (d->pointerEnter || d->pointerPress) return true;
  }
  if (const Pointer* p = Input::pointerById(pointerId)) return raycast(p->position) != nullptr;
  return false;
}

void EventSystem::press(Slot& slot, const Pointer& pointer) {
  PointerEventData& d = slot.data;
  d = PointerEventData{};
  d.pointerId = pointer.id;
  d.position = pointer.position;
  d.pressPosition = pointer.position;
  Graphic* hit = raycast(pointer.position);
  GameObject* over = hit != nullptr ? hit->gameObject() : nullptr;
  d.pointerEnter = over;
  d.rawPointerPress = over;
  d.eligibleForClick = true;

  GameObject* pressed = handlerObject<IPointerDownHandler>(over);
  // With a click handler alone, the execute() call below finds nothing to call, but the object is
  // still remembered as pressed so that release() can click it.
  if (pressed == nullptr) pressed = handlerObject<IPointerClickHandler>(over);
  // Pressing anything that is not a widget clears the selection; a widget selects
  // itself when it takes the press.
  if (handlerObject<Selectable>(over) == nullptr) setSelectedGameObject(nullptr);
  d.pointerPress = pressed;
  // Stored before the handlers run, so onPointerDown already sees the press and drag targets.
  d.pointerDrag = handlerObject<IDragHandler>(over);
  execute<IPointerDownHandler>(pressed, [&d](IPointerDownHandler& h) { h.onPointerDown(d); });
}

void EventSystem::move(Slot& slot, const Pointer& pointer) {
  PointerEventData& d = slot.data;
  d.delta = pointer.position - d.position;
  d.position = pointer.position;
  if (d.delta == Vec2{} && !d.dragging) return;
  GameObject* dragObject = d.pointerDrag.get();
  if (dragObject == nullptr) return;
  // The distance is measured from the press point, not summed over moves. Press at (100, 100):
  // moving to (106, 100) gives 6 and no drag; moving on to (106, 108) gives 10, so onBeginDrag and
  // then onDrag with delta (0, 8) go out in this one call.
  if (!d.dragging && Vec2::distance(d.pressPosition, d.position) >= kDragThresholdPixels) {
    d.dragging = true;
    execute<IBeginDragHandler>(dragObject, [&d](IBeginDragHandler& h) { h.onBeginDrag(d); });
    // Dragging a list by a button inside it ends the button's press here. Clearing pointerPress
    // also keeps release() from sending a second onPointerUp. If one object takes both press and
    // drag, its press stays and can still end in a click.
    if (d.pointerPress.get() != dragObject) {
      execute<IPointerUpHandler>(d.pointerPress.get(), [&d](IPointerUpHandler& h) { h.onPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  if (d.dragging && d.delta != Vec2{}) {
    execute<IDragHandler>(dragObject, [&d](IDragHandler& h) { h.onDrag(d); });
  }
}

void EventSystem::release(Slot& slot, const Pointer& pointer) {
  // Delivers the last movement first. This may start a drag and clear pointerPress, so
  // pointerPress is read only afterwards.
  move(slot, pointer);
  PointerEventData& d = slot.data;
  GameObject* pressed = d.pointerPress.get();
  execute<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& h) { h.onPointerUp(d); });
  Graphic* hit = raycast(pointer.position);
  GameObject* over = hit != nullptr ? hit->gameObject() : nullptr;
  d.pointerEnter = over;
  GameObject* clickTarget = handlerObject<IPointerClickHandler>(over);
  // The nearest click handler above the release point must be the very object that took the press;
  // sliding off a button before letting go gives no click.
  if (pressed != nullptr && clickTarget == pressed && d.eligibleForClick) {
    execute<IPointerClickHandler>(pressed, [&d](IPointerClickHandler& h) { h.onPointerClick(d); });
  }
  if (d.dragging) execute<IEndDragHandler>(d.pointerDrag.get(), [&d](IEndDragHandler& h) { h.onEndDrag(d); });
  slot.used = false;
  slot.data = PointerEventData{};
}

void EventSystem::cancelAll() {
  for (Slot& s : slots_) {
    if (!s.used) continue;
    PointerEventData& d = s.data;
    execute<IPointerUpHandler>(d.pointerPress.get(), [&d](IPointerUpHandler& h) { h.onPointerUp(d); });
    if (d.dragging) execute<IEndDragHandler>(d.pointerDrag.get(), [&d](IEndDragHandler& h) { h.onEndDrag(d); });
    // Frees the slot without a raycast or a click, unlike release().
    s = Slot{};
  }
}

void EventSystem::update() {
  if (current() != this) return;
  for (int i = 0; i < Input::pointerCount(); ++i) {
    const Pointer& pointer = Input::pointer(i);
    Slot* slot = slotFor(pointer.id);
    if (slot == nullptr) {
      for (Slot& s : slots_) {
        if (!s.used) {
          slot = &s;
          break;
        }
      }
      if (slot == nullptr) continue;
      slot->used = true;
      press(*slot, pointer);
    } else if (pointer.phase != PointerPhase::Ended) {
      move(*slot, pointer);
    }
    if (pointer.phase == PointerPhase::Ended) release(*slot, pointer);
  }
  // Pointers the input no longer reports (lost between frames) end here.
  for (Slot& s : slots_) {
    if (s.used && Input::pointerById(s.data.pointerId) == nullptr) {
      Pointer gone;
      gone.id = s.data.pointerId;
      gone.position = s.data.position;
      gone.phase = PointerPhase::Ended;
      release(s, gone);
    }
  }
  navigate();
}

namespace {

enum class Command { None, Up, Down, Left, Right, Next, Previous, Submit };

bool pressed(KeyCode key, NavigationInput input) { return Input::getKeyDown(key) || Input::getNavigationDown(input); }

// The first navigation command of this frame, in a fixed order.
Command commandThisFrame() {
  if (pressed(KeyCode::UpArrow, NavigationInput::Up)) return Command::Up;
  if (pressed(KeyCode::DownArrow, NavigationInput::Down)) return Command::Down;
  if (pressed(KeyCode::LeftArrow, NavigationInput::Left)) return Command::Left;
  if (pressed(KeyCode::RightArrow, NavigationInput::Right)) return Command::Right;
  if (Input::getKeyDown(KeyCode::Tab)) {
    const bool back = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
    return back ? Command::Previous : Command::Next;
  }
  if (Input::getNavigationDown(NavigationInput::Next)) return Command::Next;
  if (Input::getNavigationDown(NavigationInput::Previous)) return Command::Previous;
  if (pressed(KeyCode::Return, NavigationInput::Submit) || Input::getKeyDown(KeyCode::Space)) return Command::Submit;
  return Command::None;
}

std::optional<FocusMove> moveOf(Command command) {
  switch (command) {
    case Command::Up: return FocusMove::Up;
    case Command::Down: return FocusMove::Down;
    case Command::Left: return FocusMove::Left;
    case Command::Right: return FocusMove::Right;
    default: return std::nullopt;
  }
}

// The focus after `command` among the scope's reachable buttons, or `from` when the
// command leads nowhere.
Button* focusAfter(const NavigationScope& scope, Button* from, Command command) {
  std::array<Button*, FocusNavigation::kMaxBoxes> buttons{};
  std::array<ScreenBox, FocusNavigation::kMaxBoxes> boxes{};
  const int count = scope.reachableButtons(buttons);
  int at = -1;
  for (int i = 0; i < count; ++i) {
    const Button* b = buttons[static_cast<std::size_t>(i)];
    boxes[static_cast<std::size_t>(i)] = UiDrawContext::box(*static_cast<const RectTransform*>(b->transform()));
    if (b == from) at = i;
  }
  const std::span<const ScreenBox> span(boxes.data(), static_cast<std::size_t>(count));
  int to = -1;
  if (const auto move = moveOf(command)) {
    to = FocusNavigation::inDirection(span, at, *move);
  } else if (command == Command::Next || command == Command::Previous || from == nullptr) {
    to = FocusNavigation::inReadingOrder(span, at, command == Command::Previous ? -1 : 1);
  }
  return to >= 0 ? buttons[static_cast<std::size_t>(to)] : from;
}

}  // namespace

void EventSystem::navigate() {
  Navigation& n = navigation();
  NavigationScope* scope = NavigationScope::topmost();
  if (scope != n.scope.get()) {
    if (NavigationScope* old = n.scope.get(); old != nullptr && n.chosen) old->lastFocused = n.focus;
    n.scope = scope;
    n.focus = nullptr;
    n.chosen = false;
    if (scope != nullptr) {
      if (Button* last = scope->lastFocused.get(); last != nullptr && scope->reaches(*last)) {
        n.focus = last;
        n.chosen = true;
      }
    }
  }
  n.keysToUi = scope != nullptr && scope->takesKeys;

  if (n.keysToUi) {
    Button* focus = n.focus.get();
    if (focus != nullptr && !scope->reaches(*focus)) {
      focus = nullptr;
      n.chosen = false;
    }
    if (!n.chosen) {
      // Until the player moves it, the focus keeps to the default when it can be reached.
      if (Button* preferred = scope->defaultButton.get(); preferred != nullptr && scope->reaches(*preferred))
        focus = preferred;
      else if (focus == nullptr)
        focus = focusAfter(*scope, nullptr, Command::None);
    }
    n.focus = focus;
    const Command command = commandThisFrame();
    if (command == Command::Submit) {
      if (focus != nullptr) focus->click();
    } else if (command != Command::None) {
      if (Button* next = focusAfter(*scope, focus, command); next != focus) {
        n.focus = next;
        n.chosen = true;
      }
    }
  }

  if (scope != nullptr && (Input::getKeyDown(KeyCode::Escape) || Input::getNavigationDown(NavigationInput::Cancel)))
    scope->cancel();
}
