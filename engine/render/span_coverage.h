#pragma once

// Which pixels of each row are already taken by what lies in front, kept as sorted,
// disjoint runs per row. Drawing front to back asks for the parts of a row span that
// are still open and takes them; runs merge as they meet, so a row drawn across its
// whole width answers with one comparison. Storage is kept between frames: once it
// has grown, a frame allocates nothing.

#include <algorithm>
#include <cstddef>
#include <vector>

class SpanCoverage {
 public:
  // Every row of a `height`-row target open again.
  void reset(int height);

  // Calls open(a, b) for each part [a, b) of [first, end) on `row` that is not taken
  // yet, left to right; with `take`, those parts are taken afterwards. `row` must be a
  // row of the target.
  template <typename Open>
  void visit(int row, int first, int end, bool take, Open&& open);

  // True when nothing on `row` is taken.
  bool rowOpen(int row) const { return rows_[static_cast<std::size_t>(row)].empty(); }
  // `row` taken as it is in `from` (both reset to the same height).
  void copyRow(const SpanCoverage& from, int row) {
    rows_[static_cast<std::size_t>(row)] = from.rows_[static_cast<std::size_t>(row)];
  }

 private:
  struct Run {
    int first;
    int end;
  };
  // Takes [first, end) on `row`, merging runs [i, j) (those it overlaps) and the
  // neighbours it touches.
  void take(std::vector<Run>& runs, std::size_t i, std::size_t j, int first, int end);

  std::vector<std::vector<Run>> rows_;
  std::size_t runsPerRow_ = 64;
  int height_ = 0;
};

// Gives every row room for as many entries as the fullest row has ever held (at least
// `perRow`, which it raises): a row that outgrew its room in one frame grows alone,
// and from the next frame on every row has that room, so growth stops after a few
// frames instead of going on row by row as the picture moves.
template <typename Row>
void reserveRows(std::vector<Row>& rows, std::size_t& perRow) {
  std::size_t most = perRow;
  for (const Row& row : rows) most = std::max(most, row.capacity());
  if (most == perRow && !rows.empty() && rows.back().capacity() >= perRow) return;
  perRow = most;
  for (Row& row : rows) row.reserve(perRow);
}

template <typename Open>
void SpanCoverage::visit(int row, int first, int end, bool takeOpen, Open&& open) {
  std::vector<Run>& runs = rows_[static_cast<std::size_t>(row)];
  if (runs.size() == 1 && runs[0].first <= first && runs[0].end >= end) return;
  // The first run that ends past `first`.
  const auto from = std::partition_point(runs.begin(), runs.end(), [first](const Run& r) { return r.end <= first; });
  const auto i = static_cast<std::size_t>(from - runs.begin());
  std::size_t j = i;
  int x = first;
  bool opened = false;
  for (; j < runs.size() && runs[j].first < end; ++j) {
    if (runs[j].first > x) {
      open(x, runs[j].first);
      opened = true;
    }
    x = std::max(x, runs[j].end);
  }
  if (x < end) {
    open(x, end);
    opened = true;
  }
  if (takeOpen && opened) take(runs, i, j, first, end);
}
