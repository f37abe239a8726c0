#pragma once

// A horizontal slider (left = minValue, right = maxValue). Pressing or dragging on
// the slider's rectangle moves the value to the pointer. The fill rectangle's right
// anchor and the handle's anchors follow the value, as fractions of their parents.

#include <functional>
#include <vector>

#include "engine/data/method_binding.h"
#include "engine/ui/selectable.h"

class Slider : public Selectable, public IDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Called after each change of the value, with their own bound argument.
  std::vector<MethodBinding> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds with wholeNumbers); calls the listeners when the value changed.
  void setValue(float v);
  // Sets the value without calling listeners.
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void onPointerDown(PointerEventData& eventData) override;
  void onDrag(PointerEventData& eventData) override;

  // Scene data sets the initial value through this.
  float initialValue = 0.0f;

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  void moveTo(Vec2 screenPoint);
  void updateVisuals();
  float clampValue(float v) const;

  float value_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};
