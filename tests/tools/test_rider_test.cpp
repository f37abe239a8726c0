// The test rider over every shipped level, as CI runs it: every level is ridden, reported
// and won by the plain rider (0.15 s late, seed 0), so a person reacting that late can
// climb them all, and the same run reports the same; the difficulty measure rides a level
// over its grid of riders, and over every level no level is easier than the one two
// before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/program_run.h"

namespace {

int shippedLevelCount() {
  int n = 0;
  char name[32];
  for (;; ++n) {
    std::snprintf(name, sizeof name, "%02d.json", n + 1);
    if (!std::filesystem::exists(std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks" / name)) return n;
  }
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(TestRiderTest, RidesAndWinsEveryLevel) {
  const ProgramRun run = runProgram(BIKEGAME_TEST_RIDER, {"--all", "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<std::string> got = lines(run.out);
  const int levels = shippedLevelCount();
  ASSERT_EQ(static_cast<int>(got.size()), levels + 1) << run.out;
  const std::regex reported(R"(^level (\d+): (win with [0-9.]+ s left, [1-3] stars|lose at x -?[0-9.]+ after [0-9.]+ s|timeout at x -?[0-9.]+)$)");
  for (int level = 1; level <= levels; ++level) {
    const std::string& line = got[static_cast<std::size_t>(level - 1)];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, reported)) << line;
    EXPECT_EQ(std::stoi(m[1].str()), level) << line;
    EXPECT_EQ(line.find("win with"), line.find(": ") + 2) << "the plain rider no longer wins: " << line;
  }
  EXPECT_EQ(got.back(), std::to_string(levels) + " of " + std::to_string(levels) + " levels won");
  // Reactions are scattered only by a seed; the default run is the same every time.
  EXPECT_EQ(runProgram(BIKEGAME_TEST_RIDER, {"--level", "2"}).out, got[1] + "\n");
}

TEST(TestRiderTest, TheDifficultyMeasureRidesALevelOverTheGridOfRiders) {
  const ProgramRun run = runProgram(BIKEGAME_TEST_RIDER, {"--difficulty", "--level", "1", "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  std::smatch m;
  const std::string out = run.out;
  ASSERT_TRUE(std::regex_match(out, m, std::regex(R"(^level 1: won (\d+) of 40 \(([0-9.]+)\), 3 stars in (\d+)\n$)")))
      << out;
  // The first tutorial is won by every rider of the grid.
  EXPECT_EQ(m[1].str(), "40") << out;
  EXPECT_EQ(m[2].str(), "1.00") << out;
  EXPECT_LE(std::stoi(m[3].str()), 40) << out;
}

TEST(TestRiderTest, NoLevelIsEasierThanTheOneTwoBeforeIt) {
#ifdef BIKEGAME_SANITIZED
  GTEST_SKIP() << "800 rides take minutes under the sanitizers";
#endif
  // The share of the 40 riders that win may not rise from a level to the one two after it,
  // and the tutorials are won by all of them.
  const ProgramRun run = runProgram(BIKEGAME_TEST_RIDER, {"--difficulty", "--all", "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<std::string> got = lines(run.out);
  const int levels = shippedLevelCount();
  ASSERT_EQ(static_cast<int>(got.size()), levels) << run.out;
  std::vector<int> won;
  const std::regex rated(R"(^level (\d+): won (\d+) of 40 \([0-9.]+\), 3 stars in \d+$)");
  for (int level = 1; level <= levels; ++level) {
    std::smatch m;
    const std::string& line = got[static_cast<std::size_t>(level - 1)];
    ASSERT_TRUE(std::regex_match(line, m, rated)) << line;
    ASSERT_EQ(std::stoi(m[1].str()), level) << line;
    won.push_back(std::stoi(m[2].str()));
  }
  for (int level = 1; level <= std::min(3, levels); ++level) EXPECT_EQ(won[level - 1], 40) << "tutorial " << level;
  for (int level = 3; level <= levels; ++level) {
    EXPECT_LE(won[static_cast<std::size_t>(level - 1)], won[static_cast<std::size_t>(level - 3)])
        << "level " << level << " is easier than level " << level - 2 << "\n" << run.out;
  }
}

TEST(TestRiderTest, BadCommandLinesExitWithUsage) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"--level"}, {"--level", "0"}, {"--all", "--level", "1"}, {"--level", "1", "--delay", "-1"},
           {"--level", "1", "--jobs", "0"}, {"--level", "x"}, {"--bogus"}, {"--difficulty"},
           {"--difficulty", "--level", "1", "--delay", "0.2"}, {"--difficulty", "--all", "--seed", "3"}}) {
    EXPECT_EQ(runProgram(BIKEGAME_TEST_RIDER, args).exitCode, 2) << testing::PrintToString(args);
  }
}

}  // namespace
