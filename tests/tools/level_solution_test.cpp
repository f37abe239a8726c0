// Replays the solution shipped with every track (assets/tracks/NN.solution, one line
// of --input) through the real executable on a new store, as
// `bikegame --headless --level N --input "$(cat NN.solution)"` does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/program_run.h"

namespace {

// Splits the levels for the accelerate-only test: lower ones are skipped, since holding accelerate
// is enough to win them.
constexpr int kFirstLevelNeedingMoreThanAccelerate = 4;
// Least time that must remain at the finish for the replay to pass, checked in addition to the
// reported star count.
constexpr double kThreeStarSeconds = 15.0;

std::filesystem::path tracksDir() { return std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks"; }

// The level numbers of the shipped tracks: NN.json with NN a number.
std::vector<int> shippedLevels() {
  std::vector<int> levels;
  std::error_code ec;
  // With the error code, a missing directory gives an empty list instead of an exception. That
  // matters because the list is also built while tests are being registered, before one of them
  // could report the failure.
  for (const auto& entry : std::filesystem::directory_iterator(tracksDir(), ec)) {
    const auto& p = entry.path();
    const std::string stem = p.stem().string();
    // The empty check is needed because all_of is true for an empty range, and stoi would then
    // throw.
    if (p.extension() != ".json" || stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit)) continue;
    levels.push_back(std::stoi(stem));
  }
  // Directory order is unspecified; sorting keeps the order of the test instances stable.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// Pads to two digits to match the file names: 4 gives "04" and 12 gives "12".
std::string trackName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d", level);
  return name;
}

// bikegame's report for these arguments.
std::string runGame(const std::vector<std::string>& args) {
  // A bad exit code is recorded without stopping, so the caller still gets the output and can show
  // it in its own message.
  const ProgramRun run = runProgram(BIKEGAME_EXECUTABLE, args);
  EXPECT_EQ(run.exitCode, 0) << "bikegame exited abnormally";
  return run.out;
}

class SolutionTest : public ::testing::TestWithParam<int> {
 protected:
  int level() const { return GetParam(); }
  std::string track() const { return "assets/tracks/" + trackName(level()); }
  std::string remake() const {
    return "Tracks or the tuning changed? Re-make it: build/tools/level_solver --level " + std::to_string(level()) +
           " --write";
  }
};

TEST_P(SolutionTest, ReplayWinsWithThreeStarsTheSameEveryTime) {
  std::ifstream file(tracksDir() / (trackName(level()) + ".solution"));
  ASSERT_TRUE(file) << track() << ".json has no " << track() << ".solution. " << remake();
  std::string solution;
  std::getline(file, solution);
  std::string rest;
  while (std::getline(file, rest)) ASSERT_TRUE(rest.empty()) << track() << ".solution must be one line";

  const std::vector<std::string> args = {"--headless", "--level", std::to_string(level()), "--input", solution};
  const std::string text = runGame(args);
  // Parsing without exceptions turns broken output into a discarded value, which the is_object
  // check below reports together with the text.
  const auto report = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(report.is_object()) << track() << ".solution: no report from bikegame:\n" << text;
  // A report without this field counts as 0 seconds left and so fails the limit below.
  const double remain = report.value("remainTime", 0.0);
  EXPECT_TRUE(report["outcome"] == "win" && report["stars"] == 3 && remain >= kThreeStarSeconds)
      << track() << ".solution no longer wins level " << level() << " with three stars: outcome " << report["outcome"]
      << ", " << remain << " s left, " << report["stars"] << " stars, bike "
      << report.value("bike", nlohmann::json()).dump() << ". " << remake();
  // The two reports are compared as text, so a difference in a single printed digit shows that the
  // simulation is not repeatable.
  EXPECT_EQ(runGame(args), text) << track() << ".solution: a second replay printed a different report";
}

TEST_P(SolutionTest, FromLevelFourHoldingAccelerateAloneDoesNotWin) {
  if (level() < kFirstLevelNeedingMoreThanAccelerate) GTEST_SKIP() << "levels 1 to 3 are won by holding accelerate";
  // Accelerate is held from 0 to 70, the whole length of the run, so the result does not depend on
  // when it is released.
  const auto report = nlohmann::json::parse(
      runGame({"--headless", "--level", std::to_string(level()), "--seconds", "70", "--input", "accelerate@0-70"}),
      nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_FALSE(report["outcome"] == "win")
      << track() << ".json is won by holding accelerate alone (" << report["remainTime"] << " s left); from level "
      << kFirstLevelNeedingMoreThanAccelerate << " on a track must ask for more";
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, SolutionTest, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& param) { return "Track" + trackName(param.param); });

// With no tracks found the parameterised suite would have no instances and nothing in it could
// fail; this test catches that.
TEST(ShippedTracksTest, AtLeastLevelsOneToThreeShip) {
  EXPECT_GE(shippedLevels().size(), 3u) << "no tracks found in " << tracksDir();
}

}  // namespace
