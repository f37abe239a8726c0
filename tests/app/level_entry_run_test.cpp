// A level plays the same however it is entered: straight from the command line
// (--level), from the menu's Start, from the win screen's Next and from the pause
// screen's Restart. Each way in replays the same input after the level's scene has
// loaded, frame for frame, through the real executable; the rides must end the same,
// byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/program_run.h"

namespace {

constexpr int kFps = 60;  // the headless default
constexpr double kFrameSeconds = 1.0 / kFps;
constexpr int kLevel = 3;
// From the finish: the win banner, the win screen's wait and count, and some to spare.
constexpr double kWinSettleSeconds = 4.0;

std::string solutionOf(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "tracks/%02d.solution", level);
  std::ifstream file(std::filesystem::path(BIKEGAME_ASSET_DIR) / name);
  std::string line;
  std::getline(file, line);
  return line;
}

// The first frame whose time (frame × frame length, as the headless run counts it)
// reaches `seconds`: the frame in which an input at that time acts.
int frameAt(double seconds) {
  int frame = 0;
  while (frame * kFrameSeconds < seconds) ++frame;
  return frame;
}

// A time that acts in `frame`, written as the input language takes it.
std::string timeOfFrame(int frame) {
  if (frame == 0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", frame * kFrameSeconds - 1e-7);
  return text;
}

struct Input {
  std::string spec;
  int lastFrame = 0;  // the frame of the last span end or click
};

// `spec` (spans and clicks) moved `frames` frames later, each time acting on the same
// frame counted from the move as it did counted from 0.
Input shifted(const std::string& spec, int frames) {
  Input out;
  std::size_t from = 0;
  while (from < spec.size()) {
    const std::size_t comma = std::min(spec.find(',', from), spec.size());
    const std::string item = spec.substr(from, comma - from);
    from = comma + 1;
    const std::size_t at = item.find('@');
    const std::string times = item.substr(at + 1);
    const std::size_t dash = times.find('-', 1);
    std::string moved = item.substr(0, at + 1);
    const int first = frameAt(std::stod(times.substr(0, dash))) + frames;
    moved += timeOfFrame(first);
    out.lastFrame = std::max(out.lastFrame, first);
    if (dash != std::string::npos) {
      const int last = frameAt(std::stod(times.substr(dash + 1))) + frames;
      moved += "-" + timeOfFrame(last);
      out.lastFrame = std::max(out.lastFrame, last);
    }
    out.spec += (out.spec.empty() ? "" : ",") + moved;
  }
  return out;
}

nlohmann::json play(std::vector<std::string> args) {
  args.insert(args.begin(), "--headless");
  const ProgramRun run = runProgram(BIKEGAME_EXECUTABLE, args);
  EXPECT_EQ(run.exitCode, 0);
  return nlohmann::json::parse(run.out, nullptr, false);
}

// What of a report tells how the ride went.
nlohmann::json ride(const nlohmann::json& report) {
  return {{"scene", report["scene"]},
          {"outcome", report["outcome"]},
          {"remainTime", report["remainTime"]},
          {"stars", report["stars"]},
          {"bike", report["bike"]},
          {"screen", report["screen"]},
          {"stored", report["store"].value("StarLevel" + std::to_string(kLevel), 0)}};
}

class LevelEntryRunTest : public ::testing::Test {
 protected:
  LevelEntryRunTest() {
    store_ = std::filesystem::temp_directory_path() / ("bikegame-level-entry-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(store_);
  }
  ~LevelEntryRunTest() override { std::filesystem::remove(store_); }

  // The ride of `input` (level time) after each way into level 3, by name.
  std::vector<std::pair<std::string, nlohmann::json>> ridesAfterEachWayIn(const std::string& input, int levelFrames) {
    std::vector<std::pair<std::string, nlohmann::json>> rides;
    const auto run = [&](const std::string& way, std::vector<std::string> args, const std::string& before,
                         int loadFrame) {
      // The scene loads at the end of the click's frame; the level's first frame follows.
      const Input after = shifted(input, loadFrame + 1);
      args.insert(args.end(), {"--frames", std::to_string(loadFrame + 1 + levelFrames), "--input",
                               before + (before.empty() ? "" : ",") + after.spec});
      rides.emplace_back(way, ride(play(args)));
    };
    rides.emplace_back(
        "--level",
        ride(play({"--level", std::to_string(kLevel), "--frames", std::to_string(levelFrames), "--input", input})));

    // Level 2 won with its solution; Next once the win screen has counted. This also
    // leaves level 3 as the saved level that the menu's Start opens.
    const std::string previous = solutionOf(kLevel - 1);
    const int next = shifted(previous, 0).lastFrame + frameAt(kWinSettleSeconds);
    run("Next", {"--level", std::to_string(kLevel - 1), "--store", store_.string()},
        previous + ",click:NextButton@" + timeOfFrame(next), next);

    const int restart = frameAt(2.5);
    run("Restart", {"--level", std::to_string(kLevel)},
        "accelerate@0-1,click:PauseButton@1.5,click:RestartButton@" + timeOfFrame(restart), restart);

    const int start = frameAt(1.5);
    run("Start", {"--scene", "Main", "--store", store_.string()}, "click:StartButton@" + timeOfFrame(start), start);
    return rides;
  }

  std::filesystem::path store_;
};

TEST_F(LevelEntryRunTest, TheShippedSolutionWinsTheSameAfterEveryWayIn) {
  const std::string solution = solutionOf(kLevel);
  ASSERT_FALSE(solution.empty());
  const int frames = shifted(solution, 0).lastFrame + frameAt(kWinSettleSeconds);
  const auto rides = ridesAfterEachWayIn(solution, frames);
  EXPECT_EQ(rides[0].second["outcome"], "win");
  EXPECT_EQ(rides[0].second["stored"], 3);
  for (const auto& [way, r] : rides) EXPECT_EQ(r, rides[0].second) << "entered by " << way;
}

TEST_F(LevelEntryRunTest, ABikeLeftToRollIsNotBrakedByTheLevelBefore) {
  // Accelerate, then let go: the bike rolls on. The level before hid its buttons,
  // which brakes the bike of that level only.
  const auto rides = ridesAfterEachWayIn("accelerate@0.5-2.5", frameAt(4.0));
  EXPECT_GT(rides[0].second["bike"]["speed"].get<double>(), 1.0);
  for (const auto& [way, r] : rides) EXPECT_EQ(r, rides[0].second) << "entered by " << way;
}

}  // namespace
