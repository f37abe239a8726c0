// Level screens and saved progress through the real executable, as a player meets
// them: what the report says was saved, the outcome flags and control flags that one
// level must not hand to the next, the level-two guide point beside the pause screen,
// and the coins of the win screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/program_run.h"

namespace {

// Level 1 is won by holding accelerate: the finish at about 11.45 s, the win screen at
// about 12.45 s, its total counted up from about 14.45 s to 14.95 s (the next-level
// button shows as the total starts to count).
constexpr const char* kWinLevelOne = "accelerate@0-12";

nlohmann::json play(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--headless"};
  all.insert(all.end(), args.begin(), args.end());
  const ProgramRun run = runProgram(BIKEGAME_EXECUTABLE, all);
  EXPECT_EQ(run.exitCode, 0);
  return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(LevelProgressRunTest, TheReportTellsWhatWasSaved) {
  // The run ends on the win screen after its count: the coins are paid as the screen
  // goes away with the run, and the report is read after that.
  const auto counted = play({"--level", "1", "--seconds", "16", "--input", kWinLevelOne});
  EXPECT_EQ(counted["outcome"], "win");
  EXPECT_EQ(counted["stars"], 3);
  EXPECT_EQ(counted["store"]["StarLevel1"], 3);
  EXPECT_EQ(counted["coins"], 300);
  EXPECT_EQ(counted["store"]["Coin"], 300);

  // Ended before the win screen has rated the run: no stars were saved, so none are
  // reported; the whole total is still paid as the screen goes.
  const auto early = play({"--level", "1", "--seconds", "13", "--input", kWinLevelOne});
  EXPECT_EQ(early["outcome"], "win");
  EXPECT_EQ(early["stars"], 0);
  EXPECT_FALSE(early["store"].contains("StarLevel1"));
  EXPECT_EQ(early["coins"], 300);
  EXPECT_EQ(early["store"]["Coin"], 300);
}

TEST(LevelProgressRunTest, ALevelEnteredAfterATimeOutLeftByHomeStartsWithItsFullTime) {
  // The time runs out behind the pause screen; Home, then the menu's Start.
  const auto again = play({"--level", "3", "--seconds", "46", "--input",
                           "click:PauseButton@39.8,click:HomeButton@41,click:StartButton@44.5"});
  EXPECT_EQ(again["scene"], "Level1");
  EXPECT_EQ(again["screen"], "guide");  // a new store: level one's tutorial
  EXPECT_EQ(again["outcome"], "playing");
  EXPECT_EQ(again["timeScale"], 1.0);
  EXPECT_GT(again["remainTime"].get<double>(), 38.0);
}

TEST(LevelProgressRunTest, RotateClockwiseInLevelTwoDoesNotUndoThePauseScreen) {
  const auto paused = play({"--level", "2", "--seconds", "6", "--input", "accelerate@0-6,cw@1-3,click:PauseButton@2"});
  EXPECT_EQ(paused["screen"], "pause");
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_NEAR(paused["remainTime"].get<double>(), 37.5, 0.05);  // frozen 0.5 s after the screen opened
}

TEST(LevelProgressRunTest, TheWinScreenPaysItsWholeTotalOnceAndDoublesOnce) {
  struct Case {
    const char* what;
    std::string input;
    int coins;
  };
  const std::string win = kWinLevelOne;
  for (const Case& c : {
           Case{"next while the total counts", win + ",click:NextButton@14.7", 300},
           Case{"next after the count", win + ",click:NextButton@15.5", 300},
           Case{"the video, again and again",
                win + ",click:DoubleCoinButton@13,click:DoubleCoinButton@14,"
                      "click:DoubleCoinButton@15,click:NextButton@16",
                600},
       }) {
    const auto r = play({"--level", "1", "--seconds", "17", "--input", c.input});
    EXPECT_EQ(r["scene"], "Level2") << c.what;
    EXPECT_EQ(r["coins"], c.coins) << c.what;
    EXPECT_EQ(r["store"]["Coin"], c.coins) << c.what;
  }
}

}  // namespace
