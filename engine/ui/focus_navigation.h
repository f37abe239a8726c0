#pragma once

// Where the keyboard's or a controller's focus goes next among buttons on the screen:
// pure geometry over their screen boxes, so any screen works the same way.
//
// A move in a direction goes to the nearest box that way: one that reaches farther that
// way than the focused box and starts past its near edge, or past its far one (a box
// below and a little to the left is not "left"). Boxes overlapping the focused one
// across the move (above or below it for Left and Right, beside it for Up and Down)
// come first; among those the smallest gap between the edges wins, then the smallest
// offset of the centres across the move. Other boxes that way are ranked by
// 13 gap² + offset², the weighting that keeps a move close to its line. Ties go to the
// lower index.
//
// Reading order (Tab) runs in rows from the top, left to right in a row: a box starts a
// new row when its centre lies lower than half the height of the row's first box.

#include <array>
#include <span>

#include "engine/render/ui_draw_context.h"

enum class FocusMove { Up, Down, Left, Right };

class FocusNavigation {
 public:
  // Boxes taken into account; the rest are ignored.
  static constexpr int kMaxBoxes = 96;

  // The index of the box a move from box `from` lands on, or -1 when none lies that way.
  static int inDirection(std::span<const ScreenBox> boxes, int from, FocusMove move);
  // The box `step` places (+1 next, -1 previous) after `from` in reading order,
  // wrapping round; from -1, the first (or, stepping back, the last). -1 without boxes.
  static int inReadingOrder(std::span<const ScreenBox> boxes, int from, int step);

 private:
  // Indices of `boxes` in reading order; returns how many.
  static int readingOrder(std::span<const ScreenBox> boxes, std::array<int, kMaxBoxes>& order);
};
