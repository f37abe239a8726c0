#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"

namespace {
// Drag resistance beyond the edge: the further out, the less the content follows.
float rubberDelta(float overStretching, float viewSize) {
  // A view without size would make the division below meaningless, so it gives no stretch.
  if (viewSize <= 0.0f) return 0.0f;
  // The result approaches viewSize but stays below it: in a view of 100, an overshoot of 100 gives
  // (1 - 1 / 1.55) * 100, about 35.5.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * mathf::sign(overStretching);
}

// Critically damped spring toward `target` (the smoothing used for the elastic pull).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = dt > 0.0f ? (result - target) / dt : 0.0f;
  }
  return result;
}

// One axis of a rectangle: where it starts and how long it is.
struct Span {
  float min;
  float size;
  float max() const { return min + size; }
};
Span spanX(const Rect& r) { return {r.x, r.width}; }
Span spanY(const Rect& r) { return {r.y, r.height}; }

// The move along one axis that brings the content, moved by `delta`, back over the view:
// an edge that left the view's edge goes back to it. Content smaller than the view goes
// to the view's start edge: its low one (the left), or with startAtHigh its high one
// (the top). Each axis checks its start edge first.
float axisOffset(Span view, Span content, float delta, bool startAtHigh) {
  const float lo = content.min + delta;
  const float hi = content.max() + delta;
  const float toLow = view.min - lo;
  const float toHigh = view.max() - hi;
  if (content.size < view.size) return startAtHigh ? toHigh : toLow;
  if (startAtHigh) return hi < view.max() ? toHigh : (lo > view.min ? toLow : 0.0f);
  return lo > view.min ? toLow : (hi < view.max() ? toHigh : 0.0f);
}

// 0 with the content's low edge on the view's, 1 with its high edge on the view's; for
// content no larger than the view, 1 once it starts below the view's start, else 0.
float normalizedAlong(Span view, Span content) {
  const float span = content.size - view.size;
  return span > 0.0f ? (view.min - content.min) / span : (view.min > content.min ? 1.0f : 0.0f);
}

// How far the content moves along one axis to stand at normalized position `value`.
float moveToNormalized(Span view, Span content, float value) {
  const float wantedMin = view.min - value * (content.size - view.size);
  return wantedMin - content.min;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return rectTransform();
}

void ScrollRect::bounds(Rect& view, Rect& contentBounds) const {
  const RectTransform* v = viewRect();
  const RectTransform* c = content.get();
  view = v != nullptr ? v->rect() : Rect{};
  // Equal rectangles make calculateOffset return zero, so callers need no separate case for a
  // missing content or view.
  if (c == nullptr || v == nullptr) {
    contentBounds = view;
    return;
  }
  Vec3 corners[4];
  c->getWorldCorners(corners);
  Vec2 lo{1e30f, 1e30f};
  Vec2 hi{-1e30f, -1e30f};
  for (const Vec3& w : corners) {
    // Taking the minimum and maximum over all four corners gives an axis-aligned box even when the
    // content is scaled or rotated relative to the view.
    const Vec2 p = v->inverseTransformPoint(w).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
  if (movementType == ScrollMovementType::Unrestricted) return {};
  Rect view;
  Rect cb;
  bounds(view, cb);
  Vec2 offset{};
  if (horizontal) offset.x = axisOffset(spanX(view), spanX(cb), delta.x, false);
  if (vertical) offset.y = axisOffset(spanY(view), spanY(cb), delta.y, true);
  return offset;
}

// A disabled axis keeps its current coordinate, and an unchanged position is not written, which
// avoids a needless transform update.
void ScrollRect::setContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  const Vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->setAnchoredPosition(position);
}

bool ScrollRect::localPointer(Vec2 screen, Vec2& local) const {
  const RectTransform* v = viewRect();
  if (v == nullptr) return false;
  local = v->inverseTransformPoint({screen.x, screen.y, 0.0f}).xy();
  return true;
}

void ScrollRect::onPointerDown(PointerEventData&) { velocity = {}; }

// The pointer and content starting points are recorded as a pair; dragging_ is set only once both
// are valid, so onDrag can rely on them.
void ScrollRect::onBeginDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || content.get() == nullptr) return;
  if (!localPointer(eventData.position, pointerStartLocal_)) return;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& eventData) {
  if (!dragging_ || content.get() == nullptr) return;
  Vec2 local;
  if (!localPointer(eventData.position, local)) return;
  // The pointer moves in the viewport's space; the content's anchored position is in
  // its parent's, which is the viewport in a standard scroll view.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The content may already have moved since the drag began, so the delta is taken from its
  // present position, which is where bounds measures it.
  const Vec2 offset = calculateOffset(position - content->anchoredPosition());
  position += offset;
  // The position has just been corrected to the edge; subtracting the damped offset lets the
  // content out again by a reduced amount. An offset of -100 in a view of 100 leaves it about 35.5
  // beyond the edge.
  if (movementType == ScrollMovementType::Elastic) {
    Rect view;
    Rect cb;
    bounds(view, cb);
    if (offset.x != 0.0f) position.x -= rubberDelta(offset.x, view.width);
    if (offset.y != 0.0f) position.y -= rubberDelta(offset.y, view.height);
  }
  setContentAnchoredPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

// Clearing hasPrevious_ keeps movement made while disabled from being read as drag velocity after
// enabling again.
void ScrollRect::onDisable() {
  dragging_ = false;
  velocity = {};
  hasPrevious_ = false;
}

void ScrollRect::lateUpdate() {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  const float dt = Time::unscaledDeltaTime();
  const Vec2 offset = calculateOffset({});
  // A step with dt of zero is skipped, as is content at rest inside its limits.
  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{}) && dt > 0.0f) {
    Vec2 position = c->anchoredPosition();
    // Pointers to the components let one loop update both axes in place.
    float* v[2] = {&velocity.x, &velocity.y};
    float* p[2] = {&position.x, &position.y};
    const float off[2] = {offset.x, offset.y};
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == ScrollMovementType::Elastic && off[axis] != 0.0f) {
        *p[axis] = smoothDamp(*p[axis], *p[axis] + off[axis], *v[axis], elasticity, dt);
        // Speeds below one unit per second are cut to zero, since the decay alone would approach
        // zero without an early stop.
        if (std::fabs(*v[axis]) < 1.0f) *v[axis] = 0.0f;
      } else if (inertia) {
        *v[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(*v[axis]) < 1.0f) *v[axis] = 0.0f;
        *p[axis] += *v[axis] * dt;
      } else {
        *v[axis] = 0.0f;
      }
    }
    if (!horizontal) velocity.x = 0.0f;
    if (!vertical) velocity.y = 0.0f;
    // Inertia may have carried the content past an edge in this step, so the new position is
    // corrected before it is written.
    if (movementType == ScrollMovementType::Clamped) position += calculateOffset(position - c->anchoredPosition());
    setContentAnchoredPosition(position);
  }
  // Blending the measured speed in gradually smooths uneven pointer input; with dt of 0.02 the new
  // sample has a weight of 0.2.
  if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
    const Vec2 newVelocity = (c->anchoredPosition() - previousPosition_) / dt;
    velocity = Vec2::lerp(velocity, newVelocity, dt * 10.0f);
  }
  // Recorded on frames without a drag too, so the first frame of a drag has a recent position to
  // compare with.
  previousPosition_ = c->anchoredPosition();
  hasPrevious_ = true;
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect view;
  Rect cb;
  bounds(view, cb);
  return {normalizedAlong(spanX(view), spanX(cb)), normalizedAlong(spanY(view), spanY(cb))};
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
  setHorizontalNormalizedPosition(position.x);
  setVerticalNormalizedPosition(position.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  Rect view;
  Rect cb;
  bounds(view, cb);
  const Vec2 p = c->anchoredPosition();
  c->setAnchoredPosition({p.x + moveToNormalized(spanX(view), spanX(cb), x), p.y});
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  Rect view;
  Rect cb;
  bounds(view, cb);
  const Vec2 p = c->anchoredPosition();
  c->setAnchoredPosition({p.x, p.y + moveToNormalized(spanY(view), spanY(cb), y)});
}
