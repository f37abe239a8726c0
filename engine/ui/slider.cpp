/*
 * Turns pointer positions into a bounded value and shows it through the anchors of the fill and
 * handle. Pointer input goes through moveTo() and setNormalizedValue() to setValue(), which
 * notifies only on a real change. Visuals are also refreshed in lateUpdate, so direct writes to
 * the range show up.
 */
#include "engine/ui/slider.h"

#include <cmath>

void Slider::awake() {
  Selectable::awake();
  value_ = clampValue(initialValue);
  updateVisuals();
}

float Slider::clampValue(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // std::clamp needs ordered bounds, hence the sorted lo and hi; NaN and infinities become lo.
  v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  const float before = value_;
  setValueWithoutNotify(v);
  // Compared after clamping and rounding: with wholeNumbers, 2.3 on a value of 2 notifies nobody.
  if (value_ == before) return;
  for (const MethodBinding& binding : onValueChanged) binding.invoke();
  for (const auto& listener : listeners_) listener(value_);
}

float Slider::normalizedValue() const {
  return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::setNormalizedValue(float t) { setValue(mathf::lerpUnclamped(minValue, maxValue, mathf::clamp01(t))); }

void Slider::moveTo(Vec2 screenPoint) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || !isInteractable()) return;
  const Rect r = rt->rect();
  if (r.width <= 0.0f) return;
  const Vec3 local = rt->inverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
  // r.x is the left edge relative to the pivot: at width 200 and pivot 0.5, local x 50 gives (50 +
  // 100) / 200 = 0.75.
  setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::onPointerDown(PointerEventData& eventData) {
  Selectable::onPointerDown(eventData);
  moveTo(eventData.position);
}

void Slider::onDrag(PointerEventData& eventData) { moveTo(eventData.position); }

void Slider::lateUpdate() {
  Selectable::lateUpdate();
  updateVisuals();
}

void Slider::updateVisuals() {
  const float t = mathf::clamp01(normalizedValue());
  if (RectTransform* fill = fillRect.get()) {
    // Anchor setters redo layout even for equal values, so unchanged ones are skipped.
    if (fill->anchorMin().x != 0.0f) fill->setAnchorMin({0.0f, fill->anchorMin().y});
    if (fill->anchorMax().x != t) fill->setAnchorMax({t, fill->anchorMax().y});
  }
  if (RectTransform* handle = handleRect.get()) {
    if (handle->anchorMin().x != t) handle->setAnchorMin({t, handle->anchorMin().y});
    if (handle->anchorMax().x != t) handle->setAnchorMax({t, handle->anchorMax().y});
  }
}
