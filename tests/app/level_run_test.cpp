// Plays the shipped levels through the real executable, as a player would with the
// on-screen buttons, on a new store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Runs the game in a shell and parses what it prints on standard output as JSON. Standard error is
// dropped so that it can't mix with the report. A failed exit is recorded as a test failure but
// the output is still parsed, and output that isn't JSON gives a discarded value instead of an
// exception.
nlohmann::json play(const std::string& args) {
  const std::string command = std::string(BIKEGAME_EXECUTABLE) + " --headless " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  // Closing waits for the game to exit, so it comes after the pipe has been read to its end; a
  // game blocked on a full pipe would otherwise never finish.
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return nlohmann::json::parse(out, nullptr, false);
}

// Compares whole log lines, so a line that merely contains the text doesn't count.
bool logged(const nlohmann::json& report, const std::string& line) {
  for (const auto& l : report["log"]) {
    if (l == line) return true;
  }
  return false;
}

// Once the start-up grace (30 s) is over, a screen's banner request shows the native
// banner on the scene's "Canvas", in the menu and in a level alike.
TEST(LevelRunTest, NativeBannersShowOnTheSceneCanvasInTheMenuAndInALevel) {
  for (const char* args : {"--scene Main --seconds 32 --platform editor --input click:LevelsButton@31",
                           "--level 3 --seconds 33 --platform editor --input click:PauseButton@32"}) {
    SCOPED_TRACE(args);
    const auto r = play(args);
    EXPECT_TRUE(logged(r, "[QmCommon]:[createNativeBanner]"));
    EXPECT_TRUE(logged(r, "[QmCommon]:ratio=0.7 Screen.width=1920 Screen.height=1080"));
    for (const auto& line : r["log"])
      EXPECT_EQ(line.get<std::string>().find("场景中没有Canvas"), std::string::npos) << line;
  }
}

TEST(LevelRunTest, HoldingAccelerateWinsLevelOneWithThreeStars) {
  const auto r = play("--level 1 --seconds 16 --input accelerate@0-16");
  EXPECT_EQ(r["scene"], "Level1");
  EXPECT_EQ(r["outcome"], "win");
  EXPECT_EQ(r["screen"], "win");
  EXPECT_EQ(r["stars"], 3);
  EXPECT_GE(r["remainTime"].get<double>(), 15.0);
  EXPECT_EQ(r["store"]["StarLevel1"], 3);
  EXPECT_EQ(r["store"]["UnlockLevel"], 2);
  EXPECT_TRUE(logged(r, "完成了"));
}

TEST(LevelRunTest, NextLevelPaysTheTotalAndLevelTwoStopsAtItsGuideUntilRotateClockwise) {
  // The process id in the name keeps test processes running at the same time from sharing a store.
  const auto store =
      std::filesystem::temp_directory_path() / ("bikegame-level-run-next-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(store);
  // Level 1 is won by 11.5 s; its count ends 3.5 s later.
  const std::string levelOne = "accelerate@0-15,click:NextButton@15.3";
  // The count ends at about 11.5 + 3.5 = 15 s, so the click at 15.3 s finds it finished. The
  // accelerator is pressed anew at 15.5 s, after the change of level.
  const auto stopped =
      play("--level 1 --seconds 22 --store " + store.string() + " --input " + levelOne + ",accelerate@15.5-22");
  EXPECT_EQ(stopped["scene"], "Level2");
  EXPECT_EQ(stopped["coins"], 300);
  EXPECT_EQ(stopped["store"]["Coin"], 300);
  EXPECT_EQ(stopped["store"]["CurrentLevel"], 2);
  EXPECT_EQ(stopped["screen"], "guide");
  EXPECT_EQ(stopped["timeScale"], 0.0);
  EXPECT_TRUE(logged(stopped, "时停"));
  EXPECT_EQ(stopped["store"]["firstTimePlayLevelTwo"], 1);

  // The first run has saved that the guide was shown, so the store is removed to meet the guide
  // again. The run after this one keeps the store on purpose. The cw press at 21 s has to arrive
  // while timeScale is 0, so script times must go on through the stop.
  std::filesystem::remove(store);
  const auto won = play("--level 1 --seconds 40 --store " + store.string() + " --input " + levelOne +
                        ",accelerate@15.5-40,cw@21-21.3");
  EXPECT_EQ(won["scene"], "Level2");
  EXPECT_EQ(won["outcome"], "win");
  EXPECT_EQ(won["timeScale"], 1.0);
  EXPECT_EQ(won["store"]["StarLevel2"], 3);

  // Once shown, the guide stop never comes back.
  const auto again = play("--level 2 --seconds 20 --store " + store.string() + " --input accelerate@0-20");
  EXPECT_FALSE(logged(again, "时停"));
  EXPECT_EQ(again["outcome"], "win");
  std::filesystem::remove(store);
}

TEST(LevelRunTest, AHeadStrikeLosesAndTheContinueVideoRidesOn) {
  // Holding rotate counter-clockwise at speed loops the bike over onto the rider's head.
  const auto lost = play("--level 3 --seconds 4 --input accelerate@0-4,ccw@1-4");
  EXPECT_EQ(lost["outcome"], "lose");
  EXPECT_EQ(lost["screen"], "lose");
  EXPECT_TRUE(logged(lost, "失败"));

  // The "reward received" box holds the ride still until it is closed (Return presses its
  // OK); then a fresh countdown runs.
  const std::string continued = "accelerate@0-3,ccw@1-3,click:ContinueButton@4";
  const auto underBox = play("--level 3 --seconds 6 --input " + continued);
  EXPECT_EQ(underBox["outcome"], "playing");
  EXPECT_EQ(underBox["timeScale"], 0.0);
  EXPECT_GT(underBox["remainTime"].get<double>(), 39.9);
  const auto resumed = play("--level 3 --seconds 6 --input " + continued + ",key:return@4.5,accelerate@4.5-6");
  EXPECT_EQ(resumed["outcome"], "playing");
  EXPECT_EQ(resumed["screen"], "none");
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_TRUE(logged(resumed, "继续游戏"));
  EXPECT_GT(resumed["remainTime"].get<double>(), 38.0);
  EXPECT_LT(resumed["remainTime"].get<double>(), 39.0);
}

double bikeValue(const nlohmann::json& report, const char* key) { return report["bike"][key].get<double>(); }

TEST(LevelRunTest, LavaEndsTheRideAtOnceAndTheContinuePutsTheBikeAtRestOnTheGroundBeforeIt) {
  // On the lava fields (level 18) held accelerate carries the bike off the ledge at x 95 over the island and
  // its kicker, into the lava pit past x 108.7.
  const auto falling = play("--level 18 --seconds 7 --input accelerate@0-7");
  EXPECT_EQ(falling["outcome"], "playing");
  const auto lost = play("--level 18 --seconds 7.5 --input accelerate@0-7.5");
  EXPECT_EQ(lost["outcome"], "lose");
  EXPECT_EQ(lost["screen"], "lose");
  EXPECT_TRUE(logged(lost, "掉进危险区"));

  const std::string resume = "accelerate@0-7.6,click:ContinueButton@9,click:MessageCloseButton@9.2";
  const auto placed = play("--level 18 --seconds 10 --input " + resume);
  EXPECT_EQ(placed["outcome"], "playing");
  EXPECT_EQ(placed["screen"], "none");
  EXPECT_LT(bikeValue(placed, "speed"), 0.3);  // settled where it was put
  EXPECT_LT(bikeValue(placed, "x"), 95.0);     // on the ground before the ledge's edge
  EXPECT_GT(bikeValue(placed, "y"), -2.0);
  const double angle = bikeValue(placed, "angle");
  EXPECT_TRUE(angle < 40.0 || angle > 320.0) << angle;
  // From there the ride goes on.
  const auto riding = play("--level 18 --seconds 12 --input " + resume + ",accelerate@10-12");
  EXPECT_EQ(riding["outcome"], "playing");
  EXPECT_GT(bikeValue(riding, "x"), bikeValue(placed, "x") + 5.0);
}

TEST(LevelRunTest, AContinueAfterAHeadStrikeLeavesTheBikeWhereItLies) {
  // By 6 s the thrown-off bike has come to rest.
  const auto lost = play("--level 3 --seconds 6 --input accelerate@0-3,ccw@1-3");
  const auto resumed = play(
      "--level 3 --seconds 6.2 --input accelerate@0-3,ccw@1-3,click:ContinueButton@6,click:MessageCloseButton@6.1");
  EXPECT_EQ(resumed["outcome"], "playing");
  EXPECT_FALSE(logged(resumed, "掉进危险区"));
  EXPECT_NEAR(bikeValue(resumed, "x"), bikeValue(lost, "x"), 1.0);
}

TEST(LevelRunTest, AnUntouchedLevelTimesOutAndTheVideoGivesThirtySecondsMore) {
  const auto out = play("--level 3 --seconds 42");
  EXPECT_EQ(out["outcome"], "timeout");
  EXPECT_EQ(out["screen"], "timeover");
  EXPECT_EQ(out["timeScale"], 0.0);

  // The ride stands still under the "reward received" box until Escape closes it at 43 s.
  const auto more = play("--level 3 --seconds 45 --input click:MoreTimeButton@42,key:escape@43");
  EXPECT_EQ(more["outcome"], "playing");
  EXPECT_EQ(more["timeScale"], 1.0);
  EXPECT_NEAR(more["remainTime"].get<double>(), 28.0, 0.1);
}

TEST(LevelRunTest, LevelSeventeenCountsDownFromAMinuteAndItsPauseButtonWorks) {
  const auto start = play("--level 17 --seconds 2");
  EXPECT_EQ(start["outcome"], "playing");
  EXPECT_NEAR(start["remainTime"].get<double>(), 58.0, 0.1);
  // Past the ordinary panel's 40 s the level is still on; the minute runs out at 60 s.
  EXPECT_EQ(play("--level 17 --seconds 45")["outcome"], "playing");
  EXPECT_EQ(play("--level 17 --seconds 61")["outcome"], "timeout");
  // The video after a time-out gives 30 s, as on the ordinary panel.
  const auto more = play("--level 17 --seconds 64 --input click:MoreTimeButton@62,click:MessageCloseButton@62.5");
  EXPECT_EQ(more["outcome"], "playing");
  EXPECT_NEAR(more["remainTime"].get<double>(), 28.5, 0.1);
  const auto paused = play("--level 17 --seconds 3 --input click:PauseButton@1");
  EXPECT_EQ(paused["screen"], "pause");
  EXPECT_NEAR(paused["remainTime"].get<double>(), 58.5, 0.1);  // time stops 0.5 s after the screen opens
}

TEST(LevelRunTest, PauseFreezesAndHomeOpensTheMenu) {
  const auto paused = play("--level 3 --seconds 3 --input click:PauseButton@1");
  EXPECT_EQ(paused["screen"], "pause");
  EXPECT_EQ(paused["timeScale"], 0.0);
  const auto home = play("--level 3 --seconds 4 --input click:PauseButton@1,click:HomeButton@2");
  EXPECT_EQ(home["scene"], "Main");
  // The pause had set the scale to 0, and the menu would stand still if that value were carried
  // into it.
  EXPECT_EQ(home["timeScale"], 1.0);
}

}  // namespace

namespace {

// A ride that ends on each result screen, and the time by which that screen is up.
struct ResultScreenCase {
  const char* screen;
  int level;
  const char* input;  // the ride's --input, empty for none
  double shownAt;
};

// The command line of a run of `c` that lasts `seconds`, with `more` input items after the ride's.
std::string resultRun(const ResultScreenCase& c, double seconds, const std::string& more = "") {
  std::string input = c.input;
  if (!more.empty()) input += (input.empty() ? "" : ",") + more;
  return "--level " + std::to_string(c.level) + " --seconds " + std::to_string(seconds) +
         (input.empty() ? "" : " --input " + input);
}

constexpr std::array<ResultScreenCase, 3> kResultScreens{{
    {"win", 1, "accelerate@0-3,accelerate@3.3-8.1,accelerate@8.2-11.5", 15.0},
    {"lose", 3, "accelerate@0-4,ccw@1-4", 4.5},
    {"timeover", 1, "", 42.0},
}};

}  // namespace

TEST(LevelRunTest, EveryResultScreenHasAWayHome) {
  for (const ResultScreenCase& c : kResultScreens) {
    SCOPED_TRACE(c.screen);
    ASSERT_EQ(play(resultRun(c, c.shownAt))["screen"], c.screen);
    const auto home = play(resultRun(c, c.shownAt + 1, "click:HomeButton@" + std::to_string(c.shownAt)));
    EXPECT_EQ(home["scene"], "Main");
    EXPECT_EQ(home["timeScale"], 1.0);
  }
}

TEST(LevelRunTest, AfterHomeFromTheTimeOverScreenTheNextRideHasItsFullTime) {
  const auto again = play("--level 1 --seconds 46 --input click:HomeButton@43,click:StartButton@44.5");
  EXPECT_EQ(again["scene"], "Level1");
  EXPECT_EQ(again["outcome"], "playing");
  EXPECT_GT(again["remainTime"].get<double>(), 38.0);
}

TEST(LevelRunTest, TheWinScreensHomePaysTheCoinsWon) {
  const auto home =
      play("--level 1 --seconds 17 --input accelerate@0-3,accelerate@3.3-8.1,accelerate@8.2-11.5,click:HomeButton@16");
  EXPECT_EQ(home["scene"], "Main");
  EXPECT_EQ(home["coins"], 300);
}
