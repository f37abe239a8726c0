#include "engine/render/span_coverage.h"

void SpanCoverage::reset(int height) {
  height_ = std::max(height, 0);
  if (rows_.size() < static_cast<std::size_t>(height_)) rows_.resize(static_cast<std::size_t>(height_));
  reserveRows(rows_, runsPerRow_);
  for (int r = 0; r < height_; ++r) rows_[static_cast<std::size_t>(r)].clear();
}

void SpanCoverage::take(std::vector<Run>& runs, std::size_t i, std::size_t j, int first, int end) {
  int newFirst = first;
  int newEnd = end;
  if (i < j) {
    newFirst = std::min(first, runs[i].first);
    newEnd = std::max(end, runs[j - 1].end);
  }
  // Runs that only touch the new one join it, so a row filled piece by piece ends as one run.
  if (i > 0 && runs[i - 1].end == newFirst) {
    --i;
    newFirst = runs[i].first;
  }
  if (j < runs.size() && runs[j].first == newEnd) {
    newEnd = runs[j].end;
    ++j;
  }
  const auto at = runs.begin() + static_cast<std::ptrdiff_t>(i);
  if (i == j) {
    runs.insert(at, Run{newFirst, newEnd});
    return;
  }
  *at = Run{newFirst, newEnd};
  runs.erase(at + 1, runs.begin() + static_cast<std::ptrdiff_t>(j));
}
