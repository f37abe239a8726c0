#pragma once

// The transform of UI objects: a rectangle placed relative to its parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent rectangle (equal for a fixed-size
// element, apart to stretch); pivot is the fraction of the own rectangle that the
// position refers to; anchoredPosition is the pivot's offset from the anchor reference
// point; sizeDelta is the size beyond the anchored span (the size itself when the
// anchors meet). Units are the canvas's (reference pixels).
//
// The local position is kept in step both ways: setting the anchored position (or
// anchors, pivot, size of this or of the parent) moves the local position, and moving
// the transform by any Transform call updates the anchored position. A parent without
// a rectangle counts as an empty rectangle at its origin.

#include <array>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/transform.h"

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  bool hasRect() const override { return true; }
  RectTransform* asRect() override { return this; }
  // `t` as a RectTransform, or nullptr.
  static const RectTransform* of(const Transform* t) {
    return t != nullptr && t->hasRect() ? static_cast<const RectTransform*>(t) : nullptr;
  }
  static RectTransform* of(Transform* t) { return t != nullptr && t->hasRect() ? static_cast<RectTransform*>(t) : nullptr; }

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 v);
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 v);

  // The rectangle in local space (its pivot at the origin).
  Rect rect() const;
  Vec2 size() const;
  // The size of the parent's rectangle (zero under a transform without one).
  Vec2 parentSize() const;
  // size() and rect() for a given size of the parent's rectangle: a walk down a tree
  // that knows it already saves the walk up to the root.
  Vec2 sizeFor(Vec2 parentSize) const {
    return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  Rect rectFor(Vec2 size) const { return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}; }
  // Sets sizeDelta so that the rectangle gets this size with the current anchors.
  void setSize(Vec2 size);

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void getWorldCorners(Vec3 (&corners)[4]) const;
  void getWorldCorners(std::array<Vec3, 4>& corners) const;
  void getLocalCorners(Vec3 (&corners)[4]) const;

  // Re-applies the anchored position of this rectangle and its descendants (after the
  // parent's size changed behind their back, e.g. the canvas following the window).
  void refreshLayout();

  // While held, the setters only note which layouts they would redo (this rectangle's
  // position, its descendants' positions) and when the position was last written
  // directly. finishLayout() then redoes, once and with the final values, each layout
  // that came due after the last direct write: the same floats as laying out at every
  // change, since a rectangle's anchor reference depends on values alone, never on
  // positions. Parents must finish before their children.
  void holdLayout() override;
  void finishLayout() override;

 protected:
  void localPositionChanged() override;
  void parentChanged() override;

 private:
  Vec2 anchorReference() const;
  void applyAnchoredPosition();
  void refreshChildren();
  // A change that moves this rectangle (`self`) and/or its descendants (`children`).
  void layoutDue(bool self, bool children);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100.0f, 100.0f};
  bool applying_ = false;

  // Layout clock ticks while held (see holdLayout): when it was held, when its own
  // layout and its descendants' last came due, when its position was last written,
  // and what its ancestors made due for it (found when it finishes).
  struct HeldLayout {
    std::uint64_t since = 0;
    std::uint64_t selfDue = 0;
    std::uint64_t childrenDue = 0;
    std::uint64_t written = 0;
    std::uint64_t inheritedDue = 0;
  };
  static inline std::uint64_t layoutClock_ = 0;
  bool layoutHeld_ = false;
  HeldLayout held_;
};
