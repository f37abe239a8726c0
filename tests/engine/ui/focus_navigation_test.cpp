#include "engine/ui/focus_navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A box of `size` centred at `centre` (screen pixels, y up).
ScreenBox at(Vec2 centre, Vec2 size) {
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
}

// A pause screen: two round switches over a wide button over two small ones.
enum { kMusic, kSound, kResume, kRestart, kHome };
const std::vector<ScreenBox> kPause = {
    at({830, 630}, {190, 190}),  // music
    at({1090, 630}, {190, 190}),  // sound
    at({960, 430}, {520, 120}),   // resume
    at({810, 280}, {260, 110}),   // restart
    at({1110, 280}, {260, 110}),  // home
};

TEST(FocusNavigationTest, MovesGoToTheNearestBoxThatWayBeforeFartherOnes) {
  struct Case {
    int from;
    FocusMove move;
    int to;
  };
  const Case cases[] = {
      {kMusic, FocusMove::Right, kSound},
      {kSound, FocusMove::Left, kMusic},
      {kMusic, FocusMove::Down, kResume},  // the row below first, not the farther button under it
      {kSound, FocusMove::Down, kResume},
      {kResume, FocusMove::Up, kMusic},     // two alike: the lower index
      {kResume, FocusMove::Down, kRestart},
      {kRestart, FocusMove::Right, kHome},
      {kHome, FocusMove::Up, kResume},
      {kRestart, FocusMove::Up, kResume},
      {kMusic, FocusMove::Up, -1},  // nothing above
      {kMusic, FocusMove::Left, -1},
      {kRestart, FocusMove::Down, -1},
      {kResume, FocusMove::Right, kHome},  // nothing level with it: the nearest box that way
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FocusNavigation::inDirection(kPause, c.from, c.move), c.to)
        << "from " << c.from << " move " << static_cast<int>(c.move);
  }
}

TEST(FocusNavigationTest, ABoxInLineBeatsACloserOneOffTheLine) {
  // From the left box, Right: the far box level with it wins over a near one above.
  const std::vector<ScreenBox> boxes = {at({100, 500}, {100, 100}), at({300, 700}, {100, 100}),
                                        at({900, 510}, {100, 100})};
  EXPECT_EQ(FocusNavigation::inDirection(boxes, 0, FocusMove::Right), 2);
  EXPECT_EQ(FocusNavigation::inDirection(boxes, 2, FocusMove::Left), 0);
}

TEST(FocusNavigationTest, ReadingOrderRunsInRowsFromTheTopLeftAndWraps) {
  // Tab from each box in turn, then Shift+Tab back.
  const int forward[] = {kMusic, kSound, kResume, kRestart, kHome, kMusic};
  for (int i = 0; i + 1 < 6; ++i) EXPECT_EQ(FocusNavigation::inReadingOrder(kPause, forward[i], 1), forward[i + 1]);
  EXPECT_EQ(FocusNavigation::inReadingOrder(kPause, kMusic, -1), kHome);
  EXPECT_EQ(FocusNavigation::inReadingOrder(kPause, -1, 1), kMusic);
  EXPECT_EQ(FocusNavigation::inReadingOrder(kPause, -1, -1), kHome);
  EXPECT_EQ(FocusNavigation::inReadingOrder({}, -1, 1), -1);
  // Centres a little apart in height are one row, read left to right.
  const std::vector<ScreenBox> row = {at({500, 505}, {100, 100}), at({100, 495}, {100, 100}),
                                      at({300, 500}, {100, 100})};
  EXPECT_EQ(FocusNavigation::inReadingOrder(row, -1, 1), 1);
  EXPECT_EQ(FocusNavigation::inReadingOrder(row, 1, 1), 2);
  EXPECT_EQ(FocusNavigation::inReadingOrder(row, 2, 1), 0);
}

}  // namespace
