#pragma once

// Lays the active children of its object out in a grid of equal cells, from the
// top-left corner of the own rectangle (after padding), row by row. Each child gets
// anchors at the top-left, size `cellSize` and the position of its cell; its pivot,
// rotation and scale are left alone. The layout is applied when enabled and in every
// lateUpdate, so fields may be changed directly.

#include "engine/core/component.h"
#include "engine/core/math.h"

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public Behaviour {
 public:
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  float paddingLeft = 0.0f;
  float paddingTop = 0.0f;

  // Places the children now.
  void layout();
  // Columns and rows the current children need.
  void gridSize(int& columns, int& rows) const;

 protected:
  void onEnable() override { layout(); }
  void lateUpdate() override { layout(); }

 private:
  int activeChildCount() const;
};
