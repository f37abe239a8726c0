#pragma once
// Fixed-capacity ring buffers of samples that average their newest N entries:
// Vector2AverageQueue (2D samples) and its scalar twin FloatAverageQueue.
//
// The valid samples are the Count() slots before nextIndex (cyclically): the oldest at
// mod(nextIndex - Count, Capacity), the newest at lastIndex (-1 when empty). A full
// queue overwrites its oldest sample. Storage is sized once at construction; nothing
// after that allocates (TakeLastNonAlloc reuses the caller's list, which allocates
// only if its own capacity is too small).
// Last()/LastX()/LastY() are defined only while Count() > 0.

#include <optional>
#include <vector>

#include "engine/core/math.h"

class Vector2AverageQueue {
 public:
  // Capacity at least 1.
  explicit Vector2AverageQueue(int capacity);

  int Capacity() const { return capacity_; }
  // Stores the number only; the slot arrays keep their size.
  void Capacity(int capacity) { capacity_ = capacity; }
  int Count() const { return count_; }
  float AverageX() const { return averageX_; }
  float AverageY() const { return averageY_; }

  void Enqueue(float x, float y, bool updateAverage);
  void Enqueue(Vec2 vector, bool updateAverage) { Enqueue(vector.x, vector.y, updateAverage); }
  void Enqueue(std::optional<Vec2> vector);
  void UpdateAverage() { UpdateAverage(count_); }
  void UpdateAverage(int numOfEntriesToAverage);
  Vec2 Average() const { return {averageX_, averageY_}; }
  Vec2 Last() const { return {LastX(), LastY()}; }
  float LastX() const { return xValues[static_cast<std::size_t>(lastIndex)]; }
  float LastY() const { return yValues[static_cast<std::size_t>(lastIndex)]; }
  // Replaces the list's contents with the newest min(n, Count) samples, oldest first.
  void TakeLastNonAlloc(int n, std::vector<Vec2>& list) const;
  // The oldest sample leaves the window; slots, indices and averages stay.
  void Dequeue();
  void Clear();

  // Remainder in 0..n-1, also for negative k.
  static int mod(int k, int n) { return ((k % n) + n) % n; }

  std::vector<float> xValues;
  std::vector<float> yValues;
  int lastIndex = -1;
  int nextIndex = 0;

 private:
  // The slot arrays' real size, which bounds every index.
  int slots() const { return static_cast<int>(xValues.size()); }

  int capacity_ = 0;
  int count_ = 0;
  float averageX_ = 0.0f;
  float averageY_ = 0.0f;
};

class FloatAverageQueue {
 public:
  explicit FloatAverageQueue(int capacity);

  int Capacity() const { return capacity_; }
  void Capacity(int capacity) { capacity_ = capacity; }
  int Count() const { return count_; }
  float AverageValue() const { return averageValue_; }

  void Enqueue(float value, bool updateAverage);
  void Enqueue(std::optional<float> value);
  void UpdateAverage() { UpdateAverage(count_); }
  void UpdateAverage(int numOfEntriesToAverage);
  float Average() const { return averageValue_; }
  float Last() const { return values[static_cast<std::size_t>(lastIndex)]; }
  void TakeLastNonAlloc(int n, std::vector<float>& list) const;
  void Dequeue();
  void Clear();

  static int mod(int k, int n) { return ((k % n) + n) % n; }

  std::vector<float> values;
  int lastIndex = -1;
  int nextIndex = 0;

 private:
  int slots() const { return static_cast<int>(values.size()); }

  int capacity_ = 0;
  int count_ = 0;
  float averageValue_ = 0.0f;
};
