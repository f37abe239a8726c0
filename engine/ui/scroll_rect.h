#pragma once

// A scroll view: drags move `content` inside `viewport` (the scroll view's own
// rectangle when unset) along the enabled axes. After a drag the content keeps its
// velocity (canvas units per second) and slows by `decelerationRate` per second when
// `inertia` is set; with the Elastic movement type it springs back inside the
// viewport, with Clamped it never leaves it. The motion runs in lateUpdate on
// unscaled time, so a scroll view moves at time scale 0 too.
//
// `velocity` may be read and written at any time (a snapping carousel zeroes it).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerDownHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  // Seconds the elastic spring takes, roughly, to pull the content back.
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the velocity left after one second.
  float decelerationRate = 0.135f;
  Vec2 velocity{};

  bool dragging() const { return dragging_; }

  // 0 at the left/bottom end of the content, 1 at the right/top end.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float y);
  void stopMovement() { velocity = {}; }

  void onPointerDown(PointerEventData& eventData) override;
  void onBeginDrag(PointerEventData& eventData) override;
  void onDrag(PointerEventData& eventData) override;
  void onEndDrag(PointerEventData& eventData) override;

 protected:
  void onDisable() override;
  void lateUpdate() override;

 private:
  RectTransform* viewRect() const;
  // Content and viewport bounds in the viewport's local space.
  void bounds(Rect& view, Rect& contentBounds) const;
  // How far the content sits outside the viewport, after moving it by `delta`.
  Vec2 calculateOffset(Vec2 delta) const;
  void setContentAnchoredPosition(Vec2 position);
  bool localPointer(Vec2 screen, Vec2& local) const;

  bool dragging_ = false;
  Vec2 pointerStartLocal_{};
  Vec2 contentStartPosition_{};
  Vec2 previousPosition_{};
  bool hasPrevious_ = false;
};
