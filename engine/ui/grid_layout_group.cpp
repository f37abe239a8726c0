/*
 * Computes a column count from the constraint and then assigns each active child with a rectangle
 * to a cell by its running index. Both the count and the placement skip the same children, so
 * hidden ones leave no holes.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

int GridLayoutGroup::activeChildCount() const {
  int n = 0;
  for (const Transform* child : transform()->children()) {
    if (child->gameObject()->activeSelf() && child->hasRect()) ++n;
  }
  return n;
}

void GridLayoutGroup::gridSize(int& columns, int& rows) const {
  const int n = activeChildCount();
  const int count = std::max(constraintCount, 1);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = count;
  } else if (constraint == GridConstraint::FixedRowCount) {
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    columns = std::max((n + count - 1) / count, 1);
  } else {
    const RectTransform* rt = rectTransform();
    const float width = rt != nullptr ? rt->size().x - paddingLeft : 0.0f;
    const float pitch = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one spacing is added to the width: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. At least one column is kept,
    // as the callers divide by it.
    columns = pitch > 0.0f ? std::max(static_cast<int>(std::floor((width + spacing.x) / pitch)), 1) : 1;
  }
  rows = std::max((n + columns - 1) / columns, 1);
}

void GridLayoutGroup::layout() {
  const RectTransform* own = rectTransform();
  if (own == nullptr) return;
  int columns = 1;
  int rows = 1;
  gridSize(columns, rows);
  int index = 0;
  for (Transform* child : transform()->children()) {
    RectTransform* rt = child->asRect();
    if (rt == nullptr || !child->gameObject()->activeSelf()) continue;
    const int column = index % columns;
    const int row = index / columns;
    ++index;
    const Vec2 pivot = rt->pivot();
    // Positions the pivot, not the corner, and y is negative because the anchor is at the top: a
    // 100 by 100 cell with a centred pivot starts at (50, -50) without padding.
    const Vec2 position{
        paddingLeft + static_cast<float>(column) * (cellSize.x + spacing.x) + pivot.x * cellSize.x,
        -(paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y) + (1.0f - pivot.y) * cellSize.y)};
    // Only writes that change something, so an idle layout costs no re-layout below.
    if (rt->anchorMin() != Vec2{0.0f, 1.0f}) rt->setAnchorMin({0.0f, 1.0f});
    if (rt->anchorMax() != Vec2{0.0f, 1.0f}) rt->setAnchorMax({0.0f, 1.0f});
    if (rt->sizeDelta() != cellSize) rt->setSizeDelta(cellSize);
    if (rt->anchoredPosition() != position) rt->setAnchoredPosition(position);
  }
}
