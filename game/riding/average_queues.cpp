/*
 * Keeps the newest samples in fixed arrays and averages as many of them as the caller asks for.
 * Enqueue writes at nextIndex and steps on; readers go back from nextIndex by the number wanted,
 * and count_ says how far back is valid. The averages are stored results that change only in
 * UpdateAverage and Clear, so after a Dequeue, or an Enqueue without an update, they still
 * describe the earlier window.
 */
#include "game/riding/average_queues.h"

#include <algorithm>

// The ring arithmetic runs on the arrays' real size rather than on Capacity(): the
// Capacity setter only stores a number, and indexing by it could leave the arrays.

Vector2AverageQueue::Vector2AverageQueue(int capacity)
    : xValues(static_cast<std::size_t>(std::max(capacity, 1)), 0.0f),
      yValues(static_cast<std::size_t>(std::max(capacity, 1)), 0.0f),
      capacity_(std::max(capacity, 1)) {}

// With 3 slots, the fourth sample overwrites slot 0, lastIndex becomes 0, nextIndex 1, and count_
// stays at 3.
void Vector2AverageQueue::Enqueue(float x, float y, bool updateAverage) {
  xValues[static_cast<std::size_t>(nextIndex)] = x;
  yValues[static_cast<std::size_t>(nextIndex)] = y;
  lastIndex = nextIndex;
  nextIndex = mod(nextIndex + 1, slots());
  if (count_ < slots()) ++count_;
  if (updateAverage) UpdateAverage(count_);
}

// An empty optional is skipped and leaves the average as it was; a present one refreshes it over
// the whole window.
void Vector2AverageQueue::Enqueue(std::optional<Vec2> vector) {
  if (vector) Enqueue(vector->x, vector->y, true);
}

void Vector2AverageQueue::UpdateAverage(int numOfEntriesToAverage) {
  const int m = std::min(count_, numOfEntriesToAverage);
  // An empty queue or a request below 1 gives a zero average instead of a division by zero.
  if (m < 1) {
    averageX_ = 0.0f;
    averageY_ = 0.0f;
    return;
  }
  float sumX = 0.0f;
  float sumY = 0.0f;
  // Oldest first, as the sums always ran; the slot steps round the ring without a
  // division per entry (the camera and the bike average every frame).
  for (int i = 0, slot = mod(nextIndex - m, slots()); i < m; ++i, slot = slot + 1 == slots() ? 0 : slot + 1) {
    sumX += xValues[static_cast<std::size_t>(slot)];
    sumY += yValues[static_cast<std::size_t>(slot)];
  }
  averageX_ = sumX / static_cast<float>(m);
  averageY_ = sumY / static_cast<float>(m);
}

void Vector2AverageQueue::TakeLastNonAlloc(int n, std::vector<Vec2>& list) const {
  list.clear();
  // A negative n makes m negative, so the loop does not run and the list stays empty.
  const int m = std::min(n, count_);
  for (int i = 0; i < m; ++i) {
    const auto slot = static_cast<std::size_t>(mod(nextIndex - m + i, slots()));
    list.emplace_back(xValues[slot], yValues[slot]);
  }
}

void Vector2AverageQueue::Dequeue() {
  if (count_ > 0) --count_;
}

// The old values stay in the arrays; count_ at 0 is what hides them from the averages.
void Vector2AverageQueue::Clear() {
  count_ = 0;
  averageX_ = 0.0f;
  averageY_ = 0.0f;
  lastIndex = -1;
  nextIndex = 0;
}

FloatAverageQueue::FloatAverageQueue(int capacity)
    : values(static_cast<std::size_t>(std::max(capacity, 1)), 0.0f), capacity_(std::max(capacity, 1)) {}

void FloatAverageQueue::Enqueue(float value, bool updateAverage) {
  values[static_cast<std::size_t>(nextIndex)] = value;
  lastIndex = nextIndex;
  nextIndex = mod(nextIndex + 1, slots());
  if (count_ < slots()) ++count_;
  if (updateAverage) UpdateAverage(count_);
}

void FloatAverageQueue::Enqueue(std::optional<float> value) {
  if (value) Enqueue(*value, true);
}

void FloatAverageQueue::UpdateAverage(int numOfEntriesToAverage) {
  const int m = std::min(count_, numOfEntriesToAverage);
  if (m < 1) {
    averageValue_ = 0.0f;
    return;
  }
  float sum = 0.0f;
  // With 5 slots, nextIndex 1 and m 3, the start is mod(-2, 5) = 3 and the walk reads slots 3, 4
  // and 0.
  for (int i = 0, slot = mod(nextIndex - m, slots()); i < m; ++i, slot = slot + 1 == slots() ? 0 : slot + 1)
    sum += values[static_cast<std::size_t>(slot)];
  averageValue_ = sum / static_cast<float>(m);
}

void FloatAverageQueue::TakeLastNonAlloc(int n, std::vector<float>& list) const {
  list.clear();
  const int m = std::min(n, count_);
  for (int i = 0; i < m; ++i) list.push_back(values[static_cast<std::size_t>(mod(nextIndex - m + i, slots()))]);
}

void FloatAverageQueue::Dequeue() {
  if (count_ > 0) --count_;
}

void FloatAverageQueue::Clear() {
  count_ = 0;
  averageValue_ = 0.0f;
  lastIndex = -1;
  nextIndex = 0;
}
