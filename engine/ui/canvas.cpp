/*
 * Keeps the enabled canvases in one sorted list and fits each root canvas to the screen. Enabling
 * a canvas inserts it, re-sorts the list and fits it at once; after that, refreshAll() refits only
 * when the screen size differs from the one last fitted. Nested canvases stay in the list but are
 * skipped by the fitting.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine_reset_hook.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"

namespace {
std::vector<Canvas*>& enabledCanvases() {
  static std::vector<Canvas*> list = [] {
    std::vector<Canvas*> v;
    v.reserve(32);
    return v;
  }();
  return list;
}
std::uint64_t nextSequence = 1;
const EngineResetHook resetCanvases{[] {
  enabledCanvases().clear();
  nextSequence = 1;
}};
}  // namespace

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject()->getComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvasOf(const Transform* t) {
  Canvas* found = nullptr;
  for (; t != nullptr; t = t->parent()) {
    // No early exit: each canvas found higher up replaces the last, so the outermost wins.
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
  }
  return found;
}

void Canvas::awake() {
  if (rectTransform() == nullptr) {
    Log::error("Canvas on \"" + gameObject()->name() + "\" needs a rect transform; it is not laid out");
  }
}

void Canvas::onEnable() {
  enableSequence_ = nextSequence++;
  auto& list = enabledCanvases();
  list.push_back(this);
  // Sorting happens only here, so a changed sortingOrder takes effect when a canvas is next
  // enabled.
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSequence_ < b->enableSequence_;
  });
  // Forgetting the fitted size gets refresh() past its unchanged-screen check.
  fittedScreen_ = {};
  refresh();
}

void Canvas::onDisable() { std::erase(enabledCanvases(), this); }

void Canvas::refresh() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || !isRootCanvas()) return;
  const Vec2 screen = Input::screenSize();
  // Sizes of zero or less have no usable logarithm below.
  if (screen == fittedScreen_ || screen.x <= 0.0f || screen.y <= 0.0f) return;
  fittedScreen_ = screen;
  const float refW = std::max(referenceResolution.x, 1.0f);
  const float refH = std::max(referenceResolution.y, 1.0f);
  const float match = mathf::clamp01(matchWidthOrHeight);
  // Blending in log space keeps the factor between the two ratios symmetrically.
  const float logScale = std::lerp(std::log2(screen.x / refW), std::log2(screen.y / refH), match);
  // With a 1920x1080 reference, a 3840x1080 screen and match 0.5, the logs 1 and 0 blend to 0.5,
  // giving about 1.41.
  scaleFactor_ = std::exp2(logScale);
  rt->setLocalRotation(0.0f);
  rt->setLocalScale({scaleFactor_, scaleFactor_, 1.0f});
  rt->setAnchorMin({0.0f, 0.0f});
  rt->setAnchorMax({0.0f, 0.0f});
  rt->setPivot({0.5f, 0.5f});
  // Both anchors coincide, so this is the full size: 1280x720 at scale 2/3 gives 1920x1080 units.
  rt->setSizeDelta({screen.x / scaleFactor_, screen.y / scaleFactor_});
  rt->setAnchoredPosition({screen.x * 0.5f, screen.y * 0.5f});
  rt->refreshLayout();
}

void Canvas::refreshAll() {
  for (Canvas* c : enabledCanvases()) c->refresh();
}

int Canvas::count() { return static_cast<int>(enabledCanvases().size()); }
// The index is unchecked and must lie in 0 to count() - 1.
Canvas* Canvas::at(int index) { return enabledCanvases()[static_cast<std::size_t>(index)]; }
