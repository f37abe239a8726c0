// Recorded rides of a shipped level: played again they give the same poses bit for
// bit, the best run's ghost ends on the finish line at its recorded time, and the
// executable refuses a damaged replay by its file name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/input_script.h"
#include "app/replay_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"
#include "game/level/level_triggers.h"
#include "game/replay/best_runs.h"
#include "game/replay/ride_replays.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

// The in-process rides use this constant, but the tests below also spell level 3 out as
// "level03.best.replay", "Level3", "--level 3" and "\"level\": 3". Change them together.
constexpr int kLevel = 3;
// One rate serves the session's options, the script's clock and the length of a frame. If they
// differed, a control would be pressed at another step than its script time means.
constexpr double kFps = 60.0;

// Gives the first line of the level's solution, which is text for InputScript::parse and for
// --input. The number is padded to two digits, so level 3 reads tracks/03.solution. A file that
// cannot be opened gives an empty string.
std::string solutionOf(int level) {
  char name[64];
  std::snprintf(name, sizeof name, "%s/tracks/%02d.solution", BIKEGAME_ASSET_DIR, level);
  std::ifstream in(name);
  std::string line;
  std::getline(in, line);
  return line;
}

// Sessions given the same store path follow on from each other: the best run saved by one is there
// for the next to race.
RunOptions levelOptions(const std::filesystem::path& store) {
  RunOptions options;
  options.headless = true;
  options.level = kLevel;
  options.fps = kFps;
  options.store = store;
  return options;
}

// Gives each test an empty folder of its own, named by the process id so that test processes
// running side by side do not share a store. The static state that outlives a session is reset
// around each test.
class ReplayRideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEchoToStderr(false);
    dir = std::filesystem::temp_directory_path() / ("replay_ride_test_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id could hold a best run, so it is emptied
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    BestRuns::reset();
  }
  void TearDown() override {
    QmUtils::Reset();
    QmTimer::Reset();
    BestRuns::reset();
    std::filesystem::remove_all(dir);
    Log::setEchoToStderr(true);
  }
  std::filesystem::path dir;
};

// Three sessions on one store: the first records the scripted solution, the second rides that
// recording again beside the ghost of the best run, the third flips the ghost switch.
TEST_F(ReplayRideTest, ARecordedRideRiddenAgainGivesTheSamePosesAndItsGhostEndsOnTheFinishLine) {
  std::string error;
  Replay recorded;
  {
    GameSession session(levelOptions(dir / "settings.db"), error);
    ASSERT_EQ(error, "");
    auto script = InputScript::parse(solutionOf(kLevel), error);
    ASSERT_TRUE(script) << error;
    // The cap is 2400 frames, 40 s of game time, so a ride that never ends cannot hang the test.
    // Frame 90 applies the script at 1.5 s. Controls are applied before the frame runs, so that
    // frame already sees them.
    for (int frame = 0; frame < 40 * 60; ++frame) {
      const RideRecorder* recorder = RideRecorder::current();
      if (recorder != nullptr && recorder->over()) break;
      script->apply(frame / kFps);
      WebRequestSystem::completeInFlight();
      session.engine().frame(1.0 / kFps);
    }
    ASSERT_TRUE(RideRecorder::current());
    // Copied into a variable outside the block, because the recorder is not to be used once the
    // session has ended.
    recorded = RideRecorder::current()->replay();
    session.end();
  }
  ASSERT_EQ(recorded.outcome, ReplayOutcome::Win);
  ASSERT_GT(recorded.steps(), 100u);
  // Steps count from 0 and the finish is marked after the last one: a ride of 600 steps has poses
  // 0 to 599 and its Finish event at 600.
  EXPECT_EQ(recorded.stepOf(ReplayEvent::Finish), recorded.steps());
  EXPECT_EQ(recorded.parts.front(), "Bike");
  // Kept as the level's best run, in the folder beside the store.
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / "level03.best.replay"));
  // A 40 s ride stays well under 100 KB: this one takes its share of that.
  EXPECT_LT(recorded.encode().size(), 100'000 * recorded.seconds() / 40.0 / 2.0);

  std::optional<Replay> ridden;
  // The ghost is reached through a pointer, so its step and poses are copied out while the session
  // runs and checked after it has ended.
  std::size_t ghostStep = 0;
  ReplayPose ghostBike, ghostFront;
  float finishX = 0.0f;
  {
    GameSession session(levelOptions(dir / "settings.db"), error);
    ASSERT_EQ(error, "");
    ridden = rideAgain(session, recorded);
    const RideGhost* ghost = RideReplays::ghost();
    ASSERT_TRUE(ghost) << "the best run is raced";
    ghostStep = ghost->step();
    // A pose is looked up by its part's place in the parts list. The wheel's place is searched
    // for; the bike's is 0, as checked on the recording above.
    const auto front = std::find(ghost->run().parts.begin(), ghost->run().parts.end(), "FrontWheel");
    ASSERT_NE(front, ghost->run().parts.end());
    ghostFront = ghost->poseOf(static_cast<std::size_t>(front - ghost->run().parts.begin()));
    ghostBike = ghost->poseOf(0);
    GameObject* finish = GameObject::find("Finish");
    ASSERT_TRUE(finish);
    finishX = finish->transform()->position().x;
    session.end();
  }
  ASSERT_TRUE(ridden);
  EXPECT_EQ(ridden->outcome, ReplayOutcome::Win);
  EXPECT_EQ(ridden->remainTime, recorded.remainTime);
  ASSERT_EQ(ridden->steps(), recorded.steps());
  // The sizes must agree before memcmp, which reads as many poses from the second ride as the
  // recording holds and would run past the end of a shorter one.
  ASSERT_EQ(ridden->poses.size(), recorded.poses.size());
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different. The step
  // in the message reads 0 when firstDifference finds none.
  EXPECT_EQ(std::memcmp(ridden->poses.data(), recorded.poses.data(), recorded.poses.size() * sizeof(ReplayPose)), 0)
      << "first different step: " << firstDifference(recorded, *ridden).value_or(0);
  EXPECT_FALSE(firstDifference(recorded, *ridden));

  // The ghost kept step with the ride to its end, where it stands on the finish line.
  EXPECT_EQ(ghostStep + 1, recorded.steps());
  const ReplayPose last = recorded.posesAt(recorded.steps() - 1)[0];
  EXPECT_NEAR(ghostBike.x, last.x, 0.001f);
  EXPECT_NEAR(ghostBike.y, last.y, 0.001f);
  // With the finish at x 100, the front wheel may stand from 98.5 to 101.5, and the bike itself
  // must be short of 100.5.
  EXPECT_NEAR(ghostFront.x, finishX, 1.5f) << "the ghost's front wheel is on the finish line";
  EXPECT_LT(ghostBike.x, finishX + 0.5f);

  // The settings switch turns the ghost off.
  {
    GameSession session(levelOptions(dir / "settings.db"), error);
    ASSERT_EQ(error, "");
    // The level is loaded anew after each flip of the switch, and a few frames run before the
    // ghost is looked for. Switching back on shows that the ghost was missing because of the
    // switch and not for want of a best run.
    BestRuns::setGhostsOn(false);
    SceneManager::loadSceneNow("Level3");
    session.engine().runFrames(3, 1.0 / kFps);
    EXPECT_FALSE(RideReplays::ghost());
    BestRuns::setGhostsOn(true);
    SceneManager::loadSceneNow("Level3");
    session.engine().runFrames(3, 1.0 / kFps);
    EXPECT_TRUE(RideReplays::ghost());
    session.end();
  }
}

TEST_F(ReplayRideTest, TheExecutableRecordsChecksAndRefusesADamagedReplayByName) {
  const std::string exe = BIKEGAME_EXECUTABLE;
  const std::string file = (dir / "run.replay").string();
  // The quotes keep the whole script one shell argument. With no --seconds, the run lasts until
  // its script ends.
  const std::string record =
      exe + " --headless --level 3 --input '" + solutionOf(kLevel) + "' --record " + file + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(record.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string check = exe + " --headless --replay " + file + " 2>/dev/null";
  FILE* pipe = popen(check.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
  EXPECT_NE(out.find("\"level\": 3"), std::string::npos) << out;
  EXPECT_NE(out.find("\"outcome\": \"win\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"levelFilesMatch\": true"), std::string::npos) << out;
  EXPECT_NE(out.find("\"posesMatch\": true"), std::string::npos) << out;

  // Cutting off the last 7 bytes leaves a file that exists and still starts as before, so the
  // refusal must come from its damaged content.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 7);
  // The order of the redirections matters: stderr is joined to the pipe first, then stdout alone
  // is dropped. The other way round, both would go to /dev/null and the message would be lost.
  const std::string refused = exe + " --headless --replay " + file + " 2>&1 >/dev/null";
  pipe = popen(refused.c_str(), "r");
  ASSERT_TRUE(pipe);
  out.clear();
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 1);
  EXPECT_NE(out.find("bikegame: " + file + ": damaged replay"), std::string::npos) << out;
}

}  // namespace

namespace {

// The build rides every shipped solution into the level's ghost.
TEST(ShippedGhostTest, EveryShippedSolutionHasAGhostThatWinsItsLevel) {
  // The ghosts are read from beside the built executable, the solutions from the source assets;
  // the shared stem pairs them, so 03.solution needs 03.replay with level 3 inside.
  const std::filesystem::path ghosts = std::filesystem::path(BIKEGAME_EXECUTABLE).parent_path() / "assets" / "ghosts";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks")) {
    if (entry.path().extension() != ".solution") continue;
    const std::string number = entry.path().stem().string();
    SCOPED_TRACE(number);
    std::string error;
    const auto ghost = Replay::readFile((ghosts / (number + ".replay")).string(), error);
    ASSERT_TRUE(ghost) << error;
    EXPECT_EQ(ghost->level, std::stoi(number));
    EXPECT_EQ(ghost->outcome, ReplayOutcome::Win);
    EXPECT_GT(ghost->steps(), 0u);
    ++count;
  }
  // Without this, a folder holding no solutions would pass with nothing checked.
  EXPECT_GE(count, 1);
}

}  // namespace

namespace {

// Runs the executable from the menu and parses its report. Parsing does not throw: output that is
// not JSON gives a discarded value, and the exit code is not looked at.
nlohmann::json runMenu(const std::string& input, const std::string& seconds) {
  const std::string command = std::string(BIKEGAME_EXECUTABLE) + " --headless --scene Main --seconds " + seconds +
                              " --input '" + input + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  std::size_t n;
  while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pipe != nullptr) pclose(pipe);
  return nlohmann::json::parse(out, nullptr, false);
}

// The level selection's Watch plays the last played level's run (here level 1's shipped
// ghost): the bike moves with no one riding, pause holds it, Back returns to the menu.
TEST(ReplayWatchTest, WatchPlaysTheRunPauseHoldsItAndBackReturnsToTheMenu) {
  const auto watching = runMenu("click:LevelsButton@1,click:WatchButton@1.6", "4");
  EXPECT_EQ(watching["scene"], "Level1");
  EXPECT_EQ(watching["outcome"], "playing");
  EXPECT_EQ(watching["screen"], "none");
  // The yardstick for the runs below, which also last 4 s. If the bike gets to x 30 here, a watch
  // held from 2 s must leave it short of 25.
  const double moved = watching["bike"]["x"].get<double>();
  EXPECT_GT(moved, 10.0);
  const auto paused = runMenu("click:LevelsButton@1,click:WatchButton@1.6,click:WatchPauseButton@2", "4");
  EXPECT_LT(paused["bike"]["x"].get<double>(), moved - 5.0);
  const auto lost = runMenu("click:LevelsButton@1,click:WatchButton@1.6,focus:lost@2", "4");
  EXPECT_LT(lost["bike"]["x"].get<double>(), moved - 5.0) << "leaving the window pauses the watch";
  for (const char* back : {"click:WatchBackButton@3", "key:escape@3"}) {
    const auto r = runMenu(std::string("click:LevelsButton@1,click:WatchButton@1.6,") + back, "4");
    EXPECT_EQ(r["scene"], "Main") << back;
  }
}

}  // namespace
