#include "engine/ui/rect_transform.h"

void RectTransform::setAnchorMin(Vec2 v) {
  anchorMin_ = v;
  applyAnchoredPosition();
  refreshChildren();
  markChanged();
}

void RectTransform::setAnchorMax(Vec2 v) {
  anchorMax_ = v;
  applyAnchoredPosition();
  refreshChildren();
  markChanged();
}

void RectTransform::setPivot(Vec2 v) {
  pivot_ = v;
  applyAnchoredPosition();
  refreshChildren();
  markChanged();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  applyAnchoredPosition();
}

void RectTransform::setSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  refreshChildren();
  markChanged();
}

Vec2 RectTransform::parentSize() const {
  const RectTransform* p = RectTransform::of(parent());
  return p != nullptr ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const { return sizeFor(parentSize()); }

void RectTransform::setSize(Vec2 s) {
  const Vec2 ps = parentSize();
  setSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

Rect RectTransform::rect() const { return rectFor(size()); }

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = RectTransform::of(parent());
  if (p == nullptr) return {};
  const Rect pr = p->rect();
  const Vec2 a{mathf::lerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
               mathf::lerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::applyAnchoredPosition() {
  const Vec2 ref = anchorReference();
  const Vec3 local = localPosition();
  applying_ = true;
  setLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z});
  applying_ = false;
}

void RectTransform::refreshChildren() {
  for (Transform* child : children()) {
    if (RectTransform* r = RectTransform::of(child)) r->refreshLayout();
  }
}

void RectTransform::refreshLayout() {
  applyAnchoredPosition();
  refreshChildren();
}

void RectTransform::localPositionChanged() {
  if (applying_) return;
  const Vec2 ref = anchorReference();
  const Vec3 local = localPosition();
  anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
}

void RectTransform::parentChanged() {
  // The anchored values are what a UI element keeps across a re-parent; a re-parent
  // that kept the world pose has already updated them through the position write.
  applyAnchoredPosition();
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
