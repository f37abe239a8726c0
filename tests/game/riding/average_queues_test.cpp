/*
 * Pins down the two ring buffers that keep the newest samples and average them, one for 2D vectors
 * and one for floats. Enqueue writes at nextIndex and, once the slots are full, replaces the
 * oldest sample; lastIndex marks the newest. The average is a stored value: it changes when
 * UpdateAverage runs or when Enqueue is asked to refresh it, so the tests update it before they
 * read it.
 */
#include "game/riding/average_queues.h"

#include <gtest/gtest.h>

namespace {
// Stores -x as y, so a mix-up of the two axes shows as a wrong sign. The false leaves the average
// alone.
Vector2AverageQueue filled(int capacity, std::initializer_list<float> xs) {
  Vector2AverageQueue q(capacity);
  for (float x : xs) q.Enqueue(x, -x, false);
  return q;
}

TEST(Vector2AverageQueue, FullQueueOverwritesTheOldestSample) {
  // The fourth sample wraps round to slot 0 and replaces the 1, leaving 4, 2, 3 with slot 1 next.
  auto q = filled(3, {1, 2, 3, 4});
  EXPECT_EQ(q.Count(), 3);
  EXPECT_EQ(q.lastIndex, 0);
  EXPECT_EQ(q.nextIndex, 1);
  EXPECT_FLOAT_EQ(q.LastX(), 4.0f);
  EXPECT_FLOAT_EQ(q.LastY(), -4.0f);
}

TEST(Vector2AverageQueue, AveragesTheNewestEntries) {
  struct Case {
    int n;
    float expected;
  };
  // The queue holds 2, 3 and 4. n = 2 gives (3 + 4) / 2 = 3.5; n = 10 is cut to the three held and
  // gives 3; zero and negative n give 0.
  const Case cases[] = {{2, 3.5f}, {10, 3.0f}, {1, 4.0f}, {0, 0.0f}, {-3, 0.0f}};
  for (const auto& c : cases) {
    auto q = filled(3, {1, 2, 3, 4});
    q.UpdateAverage(c.n);
    EXPECT_FLOAT_EQ(q.AverageX(), c.expected) << "n = " << c.n;
    EXPECT_FLOAT_EQ(q.AverageY(), -c.expected) << "n = " << c.n;
    EXPECT_EQ(q.Average(), Vec2(q.AverageX(), q.AverageY()));
  }
}

TEST(Vector2AverageQueue, EmptyQueueAveragesToZero) {
  Vector2AverageQueue q(4);
  q.UpdateAverage();
  EXPECT_EQ(q.Average(), Vec2(0, 0));
  // -1 means that nothing has been written yet.
  EXPECT_EQ(q.lastIndex, -1);
}

TEST(Vector2AverageQueue, EnqueueWithAverageRecomputesOverAllSamples) {
  Vector2AverageQueue q(5);
  q.Enqueue(Vec2{2, 4}, true);
  // No flag is passed and the average still follows: (2 + 4) / 2 = 3 and (4 + 8) / 2 = 6.
  q.Enqueue(std::optional<Vec2>{Vec2{4, 8}});
  q.Enqueue(std::optional<Vec2>{});  // absent: nothing
  EXPECT_EQ(q.Count(), 2);
  EXPECT_EQ(q.Average(), Vec2(3, 6));
}

TEST(Vector2AverageQueue, ClearThenEnqueueUsesSlotZero) {
  auto q = filled(3, {1, 2, 3, 4});
  q.Clear();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_EQ(q.Average(), Vec2(0, 0));
  // Clear goes back to slot 0 even though the next write was due in slot 1, and it keeps the
  // capacity.
  q.Enqueue(9, 8, false);
  EXPECT_EQ(q.lastIndex, 0);
  EXPECT_EQ(q.Last(), Vec2(9, 8));
  EXPECT_EQ(q.Capacity(), 3);
}

TEST(Vector2AverageQueue, DequeueDropsTheOldestFromTheWindow) {
  Vector2AverageQueue empty(3);
  empty.Dequeue();
  EXPECT_EQ(empty.Count(), 0);

  auto q = filled(3, {1, 2, 3});
  // Removes the 1, leaving (2 + 3) / 2 = 2.5.
  q.Dequeue();
  q.UpdateAverage();
  EXPECT_FLOAT_EQ(q.AverageX(), 2.5f);
}

TEST(Vector2AverageQueue, TakeLastNonAllocReplacesTheListOldestFirst) {
  auto q = filled(4, {7, 8});
  std::vector<Vec2> list{{1, 1}, {2, 2}, {3, 3}};
  // Asks for five but only two are held, so the list shrinks from three entries to two and its old
  // contents are gone.
  q.TakeLastNonAlloc(5, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], Vec2(7, -7));
  EXPECT_EQ(list[1], Vec2(8, -8));
  q.TakeLastNonAlloc(1, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], Vec2(8, -8));
}

TEST(Vector2AverageQueue, CapacitySetterDoesNotResizeTheSlots) {
  auto q = filled(3, {1, 2});
  // Changes only the reported number. The three slots stay, so after five samples 3, 4 and 5
  // remain and average 4.
  q.Capacity(100);
  EXPECT_EQ(q.Capacity(), 100);
  for (float x : {3.0f, 4.0f, 5.0f}) q.Enqueue(x, 0, true);
  EXPECT_EQ(q.xValues.size(), 3u);
  EXPECT_EQ(q.Count(), 3);
  EXPECT_FLOAT_EQ(q.AverageX(), 4.0f);
}

TEST(AverageQueues, ModIsNonNegative) {
  EXPECT_EQ(Vector2AverageQueue::mod(-1, 300), 299);
  // The C++ remainder of -301 by 300 is -1; adding 300 gives 299, a valid slot.
  EXPECT_EQ(FloatAverageQueue::mod(-301, 300), 299);
  EXPECT_EQ(FloatAverageQueue::mod(7, 3), 1);
}

TEST(FloatAverageQueue, FollowsTheSameRules) {
  FloatAverageQueue q(3);
  for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) q.Enqueue(v, false);
  EXPECT_EQ(q.Count(), 3);
  EXPECT_EQ(q.lastIndex, 0);
  EXPECT_EQ(q.nextIndex, 1);
  q.UpdateAverage(2);
  EXPECT_FLOAT_EQ(q.Average(), 3.5f);
  q.UpdateAverage(10);
  EXPECT_FLOAT_EQ(q.AverageValue(), 3.0f);
  EXPECT_FLOAT_EQ(q.Last(), 4.0f);

  std::vector<float> list{5, 5, 5};
  q.TakeLastNonAlloc(2, list);
  EXPECT_EQ(list, (std::vector<float>{3, 4}));

  // Drops the 2, the oldest of 2, 3 and 4, so the average is (3 + 4) / 2 = 3.5.
  q.Dequeue();
  q.UpdateAverage();
  EXPECT_FLOAT_EQ(q.Average(), 3.5f);
  q.Clear();
  q.Enqueue(std::optional<float>{6.0f});
  EXPECT_EQ(q.lastIndex, 0);
  EXPECT_FLOAT_EQ(q.Average(), 6.0f);
  q.Enqueue(std::optional<float>{});
  EXPECT_EQ(q.Count(), 1);
}
}  // namespace
