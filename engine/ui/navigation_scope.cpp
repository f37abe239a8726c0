/*
 * Keeps a list of enabled scopes, decides which of them is on top, and gathers the buttons that
 * keys may reach from it. Scopes join and leave the list through onEnable() and onDisable();
 * topmost() filters it by isUp() and compares draw order through canvas position and then the
 * transform chains. Button gathering walks the hierarchy with collect(), and reaches() has the
 * final say on each button, for cancelling too.
 */
#include "engine/ui/navigation_scope.h"

#include <algorithm>
#include <array>

#include "engine/core/engine_reset_hook.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
std::vector<NavigationScope*>& scopes() {
  static std::vector<NavigationScope*> list = [] {
    std::vector<NavigationScope*> v;
    v.reserve(16);
    return v;
  }();
  return list;
}

const EngineResetHook resetScopes{[] { scopes().clear(); }};

bool centreOnScreen(const GameObject& object, Vec2& centre) {
  const RectTransform* rect = object.rectTransform();
  if (rect == nullptr) return false;
  std::array<Vec3, 4> corners{};
  rect->getWorldCorners(corners);
  // The midpoint of opposite corners is the centre even for a rotated rectangle. It is written
  // even when the result is false for being off the screen.
  centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  const Vec2 size = Input::screenSize();
  return centre.x >= 0.0f && centre.y >= 0.0f && centre.x <= size.x && centre.y <= size.y;
}

// The chain from the root down to `t`, at most kMaxDepth long; returns its length.
constexpr int kMaxDepth = 64;
int chainOf(const Transform* t, std::array<const Transform*, kMaxDepth>& chain) {
  int depth = 0;
  // The depth is counted first so the chain can be filled from the back while walking up, which
  // leaves the ancestors in root-first order for comparison.
  for (const Transform* p = t; p != nullptr; p = p->parent()) ++depth;
  depth = std::min(depth, kMaxDepth);
  int i = depth;
  for (const Transform* p = t; p != nullptr && i > 0; p = p->parent()) chain[static_cast<std::size_t>(--i)] = p;
  return depth;
}

int siblingIndex(const Transform* t) {
  const Transform* parent = t->parent();
  if (parent == nullptr) return 0;
  const auto& children = parent->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] == t) return static_cast<int>(i);
  }
  return 0;
}

int canvasIndex(const Transform* t) {
  const Canvas* root = Canvas::rootCanvasOf(t);
  for (int i = 0; i < Canvas::count(); ++i) {
    if (Canvas::at(i) == root) return i;
  }
  // A transform whose root canvas is not in the list sorts below those that have one.
  return -1;
}

// Whether `a` is drawn after `b`: a later canvas, a later sibling branch, or a child
// of it.
bool drawnAfter(const Transform* a, const Transform* b) {
  const int ca = canvasIndex(a);
  const int cb = canvasIndex(b);
  if (ca != cb) return ca > cb;
  std::array<const Transform*, kMaxDepth> chainA{};
  std::array<const Transform*, kMaxDepth> chainB{};
  const int da = chainOf(a, chainA);
  const int db = chainOf(b, chainB);
  int i = 0;
  while (i < da && i < db && chainA[static_cast<std::size_t>(i)] == chainB[static_cast<std::size_t>(i)]) ++i;
  // For chains root/A/B and root/A the loop stops at 2 and 3 > 2 makes B later. For the same
  // object the lengths match and the answer is false.
  if (i == da || i == db) return da > db;  // one holds the other: the child is drawn later
  // The first differing entries share a parent when i is above 0, so their sibling positions
  // decide for everything beneath them.
  return siblingIndex(chainA[static_cast<std::size_t>(i)]) > siblingIndex(chainB[static_cast<std::size_t>(i)]);
}

}  // namespace

void NavigationScope::onEnable() { scopes().push_back(this); }

void NavigationScope::onDisable() { std::erase(scopes(), this); }

NavigationScope* NavigationScope::topmost() {
  // Done before comparing, since drawnAfter() relies on positions in the canvas list.
  Canvas::refreshAll();
  NavigationScope* top = nullptr;
  for (NavigationScope* scope : scopes()) {
    if (!scope->isUp()) continue;
    if (top == nullptr || drawnAfter(scope->transform(), top->transform())) top = scope;
  }
  return top;
}

bool NavigationScope::isUp() const {
  Vec2 centre;
  return isActiveAndEnabled() && centreOnScreen(*gameObject(), centre);
}

bool NavigationScope::reaches(const Button& button) const {
  if (!button.isInteractable()) return false;
  // The nearest scope at or above the button must be this one.
  const NavigationScope* owner = nullptr;
  // Disabled scopes are passed over, so their buttons fall to the next enabled scope above.
  for (const Transform* t = button.transform(); t != nullptr && owner == nullptr; t = t->parent()) {
    if (const auto* s = t->gameObject()->getComponent<NavigationScope>(); s != nullptr && s->isActiveAndEnabled())
      owner = s;
  }
  // A button with no owner passes, which is what lets stray buttons be reached from whichever
  // scope asks.
  if (owner != this && owner != nullptr) return false;
  Vec2 centre;
  // The hit test must return the button's own object; anything else taking the click at its centre
  // makes it unreachable.
  return centreOnScreen(*button.gameObject(), centre) && EventSystem::clickHandlerAt(centre) == button.gameObject();
}

int NavigationScope::collect(const GameObject& object, bool strays, std::span<Button*> out, int count) const {
  // The count is threaded through the recursion and doubles as the next free slot; a full span
  // ends the walk without writing past it.
  if (!object.activeInHierarchy() || count >= static_cast<int>(out.size())) return count;
  // The scope's own object is exempt in its own walk, which would otherwise stop at once. In the
  // stray walk it is not exempt, so its buttons are not listed twice.
  if (strays || &object != gameObject()) {
    if (const auto* inner = object.getComponent<NavigationScope>(); inner != nullptr && inner->isActiveAndEnabled())
      return count;  // a scope's own buttons
  }
  if (auto* button = object.getComponent<Button>(); button != nullptr && reaches(*button))
    out[static_cast<std::size_t>(count++)] = button;
  for (const Transform* child : object.transform()->children())
    count = collect(*child->gameObject(), strays, out, count);
  return count;
}

int NavigationScope::reachableButtons(std::span<Button*> out) const {
  if (!isActiveAndEnabled()) return 0;
  int count = collect(*gameObject(), false, out, 0);
  // Then the buttons under no scope at all, canvas by canvas.
  for (int i = 0; i < Canvas::count(); ++i) {
    const Canvas* canvas = Canvas::at(i);
    // Nested canvases are reached through their root, so starting from them too would repeat their
    // buttons.
    if (canvas->isRootCanvas()) count = collect(*canvas->gameObject(), true, out, count);
  }
  return count;
}

bool NavigationScope::cancel() {
  // Once the button is reachable, the result of its click is final and the bindings are not tried.
  if (Button* button = cancelButton.get(); button != nullptr && reaches(*button)) return button->click();
  if (onCancel.empty()) return false;
  for (const MethodBinding& binding : onCancel) binding.invoke();
  return true;
}
