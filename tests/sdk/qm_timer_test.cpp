/*
 * Drives the timers with engine frames of known length and checks when their callbacks fire,
 * repeat and disappear. Timers and tags are static state that outlives a test, so the fixture
 * resets them on both sides. Delays are measured in scaled frame time, which means that nothing
 * fires unless frames run.
 */
#include "sdk/qm_timer.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {

// Frame time that adds up exactly in binary floating point.
constexpr double kDt = 0.125;

class QmTimerTest : public ::testing::Test {
 protected:
  // Reset must also restart the tag counter, as the first test expects 1001 whatever ran before
  // it.
  QmTimerTest() { QmTimer::Reset(); }
  ~QmTimerTest() override {
    QmTimer::Reset();
    Time::setTimeScale(1.0f);
  }
  Engine engine;
};

TEST_F(QmTimerTest, TagsStartAt1001AndCreateTheTimerNode) {
  EXPECT_EQ(QmTimer::SetInterval(
                1.0f, [] {}, -1),
            1001);
  EXPECT_EQ(QmTimer::SetTimeout(1.0f, [] {}), 1002);
  EXPECT_NE(GameObject::find("TimerNode"), nullptr);
}

TEST_F(QmTimerTest, TimeoutFiresOnceWhenTheFrameTimeReachesItsDelay) {
  int calls = 0;
  const int tag = QmTimer::SetTimeout(0.5f, [&] { ++calls; });
  // Three frames add up to 0.375 s, short of the delay. The fourth reaches exactly 0.5 s, and
  // reaching it is enough to fire.
  engine.runFrames(3, kDt);
  EXPECT_EQ(calls, 0);
  engine.runFrames(1, kDt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(QmTimer::GetTimer(tag), nullptr);
  engine.runFrames(20, kDt);
  EXPECT_EQ(calls, 1);
}

TEST_F(QmTimerTest, IntervalFiresItsCountThenRemovesItself) {
  int calls = 0;
  const int tag = QmTimer::SetInterval(
      1.0f, [&] { ++calls; }, 3);
  // Eight frames make 1 s and give the first firing. The next 40 add 5 s, room for five more, but
  // the count stops the timer at three.
  engine.runFrames(8, kDt);
  EXPECT_EQ(calls, 1);
  engine.runFrames(40, kDt);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(QmTimer::GetTimer(tag), nullptr);
}

TEST_F(QmTimerTest, ABacklogDrainsOneFiringPerFrame) {
  int calls = 0;
  QmTimer::SetInterval(
      0.1f, [&] { ++calls; }, -1);
  // One long frame holds three intervals: one firing now, the rest carried...
  engine.runFrames(1, 1.0 / 3.0);
  EXPECT_EQ(calls, 1);
  // ...and drained one per frame, however short the frames (reset, the carry would be lost).
  engine.runFrames(1, 0.001);
  EXPECT_EQ(calls, 2);
  engine.runFrames(1, 0.001);
  EXPECT_EQ(calls, 3);
  // After the first firing about 0.233 s is carried. Two more firings take 0.2 s of it, so even
  // with the short frames added only about 0.036 s remains, less than one interval.
  engine.runFrames(1, 0.001);
  EXPECT_EQ(calls, 3);
}

TEST_F(QmTimerTest, NothingAdvancesAtTimeScaleZero) {
  int calls = 0;
  QmTimer::SetTimeout(0.5f, [&] { ++calls; });
  engine.runFrames(2, kDt);
  Time::setTimeScale(0.0f);
  engine.runFrames(100, kDt);
  EXPECT_EQ(calls, 0);
  Time::setTimeScale(1.0f);
  // 0.25 s had passed before the stop and is kept, so the second frame from here completes the 0.5
  // s.
  engine.runFrames(1, kDt);
  EXPECT_EQ(calls, 0);
  engine.runFrames(1, kDt);
  EXPECT_EQ(calls, 1);
}

TEST_F(QmTimerTest, ClearTimerStopsARepeatingTimerAndIgnoresUnknownTags) {
  int calls = 0;
  const int tag = QmTimer::SetInterval(
      0.25f, [&] { ++calls; }, -1);
  engine.runFrames(4, kDt);
  EXPECT_EQ(calls, 2);
  // An unknown tag must leave the running timer in the list, and clearing the same tag twice must
  // do no harm.
  QmTimer::ClearTimer(tag + 100);
  EXPECT_EQ(QmTimer::components().size(), 1u);
  QmTimer::ClearTimer(tag);
  QmTimer::ClearTimer(tag);
  engine.runFrames(8, kDt);
  EXPECT_EQ(calls, 2);
}

struct Counter {
  int calls = 0;
  void hit() { ++calls; }
};

TEST_F(QmTimerTest, CallerLateSchedulesTheSameCallbackOnceUntilItFired) {
  Counter counter;
  // The two bind calls build separate objects, so they count as the same callback only if target
  // and method are compared. Once the timer has fired, the callback can be scheduled again.
  QmTimer::CallerLate(0.25f, TimerCallback::bind(&counter, &Counter::hit));
  QmTimer::CallerLate(0.25f, TimerCallback::bind(&counter, &Counter::hit));
  EXPECT_EQ(QmTimer::components().size(), 1u);
  engine.runFrames(4, kDt);
  EXPECT_EQ(counter.calls, 1);
  QmTimer::CallerLate(0.25f, TimerCallback::bind(&counter, &Counter::hit));
  engine.runFrames(4, kDt);
  EXPECT_EQ(counter.calls, 2);
}

TEST_F(QmTimerTest, ATimerAddedByACallbackRunsInTheSamePass) {
  int inner = 0;
  // The inner timer is added while the timers are being run. Its zero delay is due in that same
  // frame, so the loop must tolerate a growing list and also reach the new entry.
  QmTimer::SetTimeout(0.0f, [&] { QmTimer::SetTimeout(0.0f, [&] { ++inner; }); });
  engine.runFrames(1, kDt);
  EXPECT_EQ(inner, 1);
}

TEST_F(QmTimerTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  // Keeps the expected error lines out of the test output; the capture still sees them. The echo
  // is a global setting and has to be switched back on.
  Log::setEchoToStderr(false);
  Log::Capture capture;
  int calls = 0;
  QmTimer::SetInterval(
      0.0f, [] { throw std::runtime_error("boom"); }, -1);
  QmTimer::SetInterval(
      0.0f, [&] { ++calls; }, -1);
  engine.runFrames(3, kDt);
  Log::setEchoToStderr(true);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(capture.contains("[QmCommon]:erro timer callback failed: boom"));
}

TEST_F(QmTimerTest, TimersStandStillWhileTheApplicationIsPaused) {
  int calls = 0;
  QmTimer::SetTimeout(0.5f, [&] { ++calls; });
  engine.runFrames(2, kDt);
  engine.setApplicationPaused(true);
  // These ten frames would be 1.25 s, well past the delay. The 0.25 s from before the pause is
  // kept, so the timer fires two frames after resuming.
  engine.runFrames(10, kDt);
  EXPECT_EQ(calls, 0);
  engine.setApplicationPaused(false);
  engine.runFrames(3, kDt);
  EXPECT_EQ(calls, 1);
}

}  // namespace
