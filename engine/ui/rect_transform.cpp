/*
 * Keeps a rectangle's anchored values and its local position in step. The setters store a value
 * and tell layoutDue() which positions it affects; that moves them at once or, while layout is
 * held, stamps a tick that finishLayout() weighs against direct position writes. In the other
 * direction, localPositionChanged() derives the anchored position from a moved transform. Sizes
 * are not cached: size() and rect() walk up through the parent rectangles.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

void RectTransform::setAnchorMin(Vec2 v) {
  anchorMin_ = v;
  layoutDue(true, true);
  markChanged();
}

void RectTransform::setAnchorMax(Vec2 v) {
  anchorMax_ = v;
  layoutDue(true, true);
  markChanged();
}

void RectTransform::setPivot(Vec2 v) {
  pivot_ = v;
  layoutDue(true, true);
  markChanged();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  layoutDue(true, false);
}

void RectTransform::setSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  // The anchor reference uses the parent's rectangle and this one's anchors and pivot, not its own
  // size, so only descendants move.
  layoutDue(false, true);
  markChanged();
}

Vec2 RectTransform::parentSize() const {
  const RectTransform* p = RectTransform::of(parent());
  return p != nullptr ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const { return sizeFor(parentSize()); }

void RectTransform::setSize(Vec2 s) {
  const Vec2 ps = parentSize();
  // Solves sizeFor() for sizeDelta: under a parent 400 wide with anchors 0.25 and 0.75, a width of
  // 300 stores 300 - 200 = 100.
  setSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

Rect RectTransform::rect() const { return rectFor(size()); }

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = RectTransform::of(parent());
  if (p == nullptr) return {};
  const Rect pr = p->rect();
  // The pivot picks the point between the anchors: with anchors 0.25 and 0.75 and pivot 0, a.x is
  // 0.25, so a centred parent 400 wide gives -200 + 100 = -100.
  const Vec2 a{mathf::lerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
               mathf::lerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::applyAnchoredPosition() {
  const Vec2 ref = anchorReference();
  const Vec3 local = localPosition();
  // Makes localPositionChanged() ignore this write, which would otherwise recompute the anchored
  // position and count as a direct write while held.
  applying_ = true;
  setLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z});
  applying_ = false;
}

void RectTransform::refreshChildren() {
  for (Transform* child : children()) {
    if (RectTransform* r = RectTransform::of(child)) r->refreshLayout();
  }
}

void RectTransform::refreshLayout() { layoutDue(true, true); }

void RectTransform::layoutDue(bool self, bool children) {
  if (layoutHeld_) {
    const std::uint64_t now = ++layoutClock_;
    if (self) held_.selfDue = now;
    if (children) held_.childrenDue = now;
    return;
  }
  if (self) applyAnchoredPosition();
  if (children) refreshChildren();
}

void RectTransform::holdLayout() {
  layoutHeld_ = true;
  held_ = {};
  held_.since = ++layoutClock_;
}

void RectTransform::finishLayout() {
  if (!layoutHeld_) return;
  layoutHeld_ = false;
  // A change of an ancestor's rectangle lays out the descendants down the chain of
  // rectangles; ticks from before this one was held are not its own.
  const RectTransform* p = RectTransform::of(parent());
  held_.inheritedDue = p != nullptr ? std::max(p->held_.childrenDue, p->held_.inheritedDue) : 0;
  const std::uint64_t due = std::max(held_.selfDue, held_.inheritedDue);
  // Held since tick 5 with a parent resize at 7, a direct write at 6 is laid over, while one at 9
  // stands.
  if (due > held_.since && due > held_.written) applyAnchoredPosition();
}

void RectTransform::localPositionChanged() {
  if (applying_) return;
  const Vec2 ref = anchorReference();
  const Vec3 local = localPosition();
  anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
  if (layoutHeld_) held_.written = ++layoutClock_;
}

void RectTransform::parentChanged() {
  // The anchored values are what a UI element keeps across a re-parent; a re-parent
  // that kept the world pose has already updated them through the position write.
  layoutDue(true, false);
}

void RectTransform::getLocalCorners(Vec3 (&corners)[4]) const {
  const Rect r = rect();
  corners[0] = {r.x, r.y, 0.0f};
  corners[1] = {r.x, r.y + r.height, 0.0f};
  corners[2] = {r.x + r.width, r.y + r.height, 0.0f};
  corners[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::getWorldCorners(Vec3 (&corners)[4]) const {
  getLocalCorners(corners);
  for (Vec3& c : corners) c = transformPoint(c);
}

void RectTransform::getWorldCorners(std::array<Vec3, 4>& corners) const {
  Vec3 raw[4];
  getWorldCorners(raw);
  for (std::size_t i = 0; i < 4; ++i) corners[i] = raw[i];
}
