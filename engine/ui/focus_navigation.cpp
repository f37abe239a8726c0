/*
 * Picks the next box to focus purely from positions, either in a direction or along the reading
 * order. A directional move runs a single pass: measure() turns each candidate into distances
 * relative to the focused box, better() ranks two of them, and the best index so far is kept.
 * Reading order sorts an array of indices twice, first by height and then by x within each row,
 * and steps through it modulo the count. The boxes themselves are not reordered, so results are
 * indices into the caller's span.
 */
#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Makes distance along the move cost more than sideways drift: a gap of 10 with no offset scores
// 1300, the same as no gap with an offset of about 36.
constexpr float kGapWeight = 13.0f;

struct Along {
  bool ahead;    // the candidate lies that way: past the box's near edge, reaching farther
  float gap;     // between the facing edges, 0 when they overlap
  float offset;  // between the centres, across the move
  bool inBeam;   // the boxes overlap across the move
};

Along measure(const ScreenBox& from, const ScreenBox& to, FocusMove move) {
  const Vec2 a = from.center();
  const Vec2 b = to.center();
  Along m{};
  switch (move) {
    // Y grows upwards here, so top is the larger value. The first half of each test accepts
    // overlapping boxes: for Right, 20..150 is ahead of 0..100, with a raw gap of -80, while
    // 0..150 is not, since it neither starts farther right nor clears the far edge.
    case FocusMove::Up:
      m.ahead = (from.bottom < to.bottom || from.top <= to.bottom) && from.top < to.top;
      m.gap = to.bottom - from.top;
      break;
    case FocusMove::Down:
      m.ahead = (from.top > to.top || from.bottom >= to.top) && from.bottom > to.bottom;
      m.gap = from.bottom - to.top;
      break;
    case FocusMove::Right:
      m.ahead = (from.left < to.left || from.right <= to.left) && from.right < to.right;
      m.gap = to.left - from.right;
      break;
    case FocusMove::Left:
      m.ahead = (from.right > to.right || from.left >= to.right) && from.left > to.left;
      m.gap = from.left - to.right;
      break;
  }
  const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
  // Overlap gives a negative gap; unclamped, deeper overlap would win inside the beam, and
  // squaring in better() would count it as distance outside it.
  m.gap = std::max(m.gap, 0.0f);
  m.offset = vertical ? std::fabs(b.x - a.x) : std::fabs(b.y - a.y);
  // The comparisons are strict, so boxes that merely share an edge line are not in the beam.
  m.inBeam = vertical ? (to.left < from.right && to.right > from.left) : (to.bottom < from.top && to.top > from.bottom);
  return m;
}

// True when `a` is the better target than `b`.
bool better(const Along& a, const Along& b) {
  if (a.inBeam != b.inBeam) return a.inBeam;
  if (a.inBeam) {
    if (a.gap != b.gap) return a.gap < b.gap;
    return a.offset < b.offset;
  }
  return kGapWeight * a.gap * a.gap + a.offset * a.offset < kGapWeight * b.gap * b.gap + b.offset * b.offset;
}

int usable(std::span<const ScreenBox> boxes) {
  return static_cast<int>(std::min<std::size_t>(boxes.size(), FocusNavigation::kMaxBoxes));
}

}  // namespace

int FocusNavigation::inDirection(std::span<const ScreenBox> boxes, int from, FocusMove move) {
  const int count = usable(boxes);
  if (from < 0 || from >= count) return -1;
  const ScreenBox& origin = boxes[static_cast<std::size_t>(from)];
  int best = -1;
  Along bestAlong{};
  for (int i = 0; i < count; ++i) {
    if (i == from) continue;
    const Along m = measure(origin, boxes[static_cast<std::size_t>(i)], move);
    if (!m.ahead) continue;
    // better() is false for equal candidates, so the earlier index stays.
    if (best < 0 || better(m, bestAlong)) {
      best = i;
      bestAlong = m;
    }
  }
  return best;
}

int FocusNavigation::readingOrder(std::span<const ScreenBox> boxes, std::array<int, kMaxBoxes>& order) {
  const int count = usable(boxes);
  for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  auto box = [&](int i) -> const ScreenBox& { return boxes[static_cast<std::size_t>(i)]; };
  // Top to bottom first (ties by index, so the order is total) ...
  std::sort(order.begin(), order.begin() + count, [&](int a, int b) {
    const float ya = box(a).center().y;
    const float yb = box(b).center().y;
    return ya != yb ? ya > yb : a < b;
  });
  // ... then each row, cut where a centre falls below half its first box's height, by x.
  int rowStart = 0;
  while (rowStart < count) {
    const ScreenBox& first = box(order[static_cast<std::size_t>(rowStart)]);
    // The limit comes from the row's first box, not the previous one, so a gently descending line
    // cannot drift into one row. With a centre at 500 and height 40, 480 still belongs and 479
    // starts the next row.
    const float limit = first.center().y - first.height() * 0.5f;
    int rowEnd = rowStart + 1;
    while (rowEnd < count && box(order[static_cast<std::size_t>(rowEnd)]).center().y >= limit) ++rowEnd;
    std::sort(order.begin() + rowStart, order.begin() + rowEnd, [&](int a, int b) {
      const float xa = box(a).center().x;
      const float xb = box(b).center().x;
      return xa != xb ? xa < xb : a < b;
    });
    rowStart = rowEnd;
  }
  return count;
}

int FocusNavigation::inReadingOrder(std::span<const ScreenBox> boxes, int from, int step) {
  std::array<int, kMaxBoxes> order{};
  const int count = readingOrder(boxes, order);
  if (count == 0) return -1;
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (order[static_cast<std::size_t>(i)] == from) at = i;
  }
  if (at < 0) return order[static_cast<std::size_t>(step >= 0 ? 0 : count - 1)];
  // The remainder of a negative number is negative in C++, hence the second step: at 0, step -1,
  // count 5 gives -1, then 4.
  const int next = ((at + step) % count + count) % count;
  return order[static_cast<std::size_t>(next)];
}
