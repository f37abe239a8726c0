// Runs the real executable the way a player's tools and CI do.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"

namespace {

// An exitCode of -1 means that the command could not be started or did not end by a normal exit;
// it matches none of the codes the tests expect.
struct RunResult {
  int exitCode = -1;
  std::string out;
};

// `environment` goes before the program, as in "env -u NAME VAR=VALUE". Diagnostics are
// dropped unless `withDiagnostics` mixes them into the output.
RunResult run(const std::string& args, const std::string& environment = "", bool withDiagnostics = false) {
  RunResult r;
  const std::string command =
      environment + " " + std::string(BIKEGAME_EXECUTABLE) + " " + args + (withDiagnostics ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The process id keeps test processes running side by side apart, and a leftover file is deleted
// so that the store starts out absent.
std::filesystem::path tempStore(const char* name) {
  auto p = std::filesystem::temp_directory_path() /
           (std::string("bikegame-") + name + "-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(p);
  return p;
}

TEST(HeadlessRunTest, FirstLaunchReportShowsTheDefaultProgress) {
  const auto store = tempStore("first");
  const RunResult r = run("--headless --scene Loading --frames 5 --store " + store.string());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["scene"], "Loading");
  EXPECT_EQ(report["frames"], 5);
  EXPECT_EQ(report["outcome"], "playing");
  const nlohmann::json expected = {
      {"ChoseBike", 1},   {"Coin", 0},        {"CurrentLevel", 1}, {"FirstTimePlayLevelOne", 0}, {"MusicOn", 1},
      {"SoundOn", 1},     {"UnlockBike2", 0}, {"UnlockBike3", 0},  {"UnlockBike4", 0},           {"UnlockBike5", 0},
      {"UnlockBike6", 0}, {"UnlockBike7", 0}, {"UnlockLevel", 1},  {"firstTimePlayLevelTwo", 0}};
  // Looks up the expected keys one by one, so further entries in the store do not fail the test.
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(report["store"][key], value) << key;
  EXPECT_TRUE(report["log"].is_array());

  // A second run over the same store keeps what the first one saved.
  const RunResult again = run("--headless --scene Loading --frames 1 --store " + store.string());
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(again.out)["store"]["UnlockBike7"], 0);
  std::filesystem::remove(store);
}

TEST(HeadlessRunTest, HoldingAccelerateRidesDownTheTestTrack) {
  // The throttle is held for the whole length of the run, so the final speed is taken while still
  // accelerating.
  const RunResult r = run("--headless --scene TestTrack --seconds 6 --input accelerate@0-6");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  ASSERT_TRUE(report.contains("bike")) << r.out;
  const auto& bike = report["bike"];
  EXPECT_GT(bike["x"].get<float>(), 40.0f);
  const float angle = bike["angle"].get<float>();
  // The angle wraps at 360, so a slight tilt can appear at either end: 350 passes as ten degrees
  // the other way, 180 fails.
  EXPECT_TRUE(angle < 60.0f || angle > 300.0f) << angle;  // wheels down
  // The limit is read from the game's own config, so retuning the bike does not require a change
  // here.
  std::ifstream configFile(std::string(BIKEGAME_ASSET_DIR) + "/configs/BikeConfig.json");
  const float limit = nlohmann::json::parse(configFile)["BikeMaxVelocity"].get<float>();
  // The motor stops pushing at the limit; a downhill stretch may carry the bike a little over it.
  EXPECT_LT(bike["speed"].get<float>(), limit * 1.05f);
  EXPECT_EQ(report["outcome"], "playing");
}

TEST(HeadlessRunTest, WithoutALengthARunLastsTenSecondsOrUntilTheScriptIsDone) {
  // Frames are counted at 60 per second. Scripts ending before ten seconds still give 600; one
  // ending at 12.5 s gives 750, at 20 s 1200 and at 11 s 660. An explicit --seconds wins even over
  // a longer script, hence 60 in the last row.
  const struct {
    const char* args;
    int frames;
  } cases[] = {
      {"--scene TestTrack", 600},
      {"--scene TestTrack --input accelerate@0-2", 600},
      {"--scene TestTrack --input accelerate@0-2,cw@3-12.5", 750},
      {"--scene TestTrack --input click:Nothing@20", 1200},
      {"--scene TestTrack --input drag:Nothing@1-11:5", 660},
      {"--scene TestTrack --seconds 1 --input accelerate@0-20", 60},
  };
  for (const auto& c : cases) {
    const RunResult r = run(std::string("--headless ") + c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], c.frames) << c.args;
  }
}

TEST(WindowRunTest, OpensAWindowDrawsFramesAndSavesAScreenshot) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
  const auto store = tempStore("window");
  const auto png =
      std::filesystem::temp_directory_path() / ("bikegame-window-test-" + std::to_string(getpid()) + ".png");
  // With any earlier picture gone, finding the file afterwards proves that this run wrote it.
  std::filesystem::remove(png);
  // The window brings in X11 and GL driver libraries whose own leaks are not the game's.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const RunResult r = run("--scene TestTrack --frames 30 --store " + store.string() + " --screenshot " + png.string());
  // The setting reaches the game because child processes inherit the environment. It is removed
  // straight after the run so that those started by later tests do not get it.
  unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(png));
  // A modest lower bound that rules out an empty or cut-off file without judging the picture
  // itself.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  std::filesystem::remove(png);
  std::filesystem::remove(store);
}

TEST(WindowRunTest, WithoutADisplayItSaysSoAndFailsInsteadOfRunningUnseen) {
  const auto store = tempStore("nodisplay");
  // No X server answers on display 1999 and no Wayland compositor is named.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // Both variables are removed because either could let SDL pick a video driver other than X11 and
  // open successfully. What remains is an X display that does not answer.
  const RunResult r = run("--scene Main --frames 30 --store " + store.string(),
                          "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999");
  unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(r.exitCode, 1);
  std::filesystem::remove(store);
}

TEST(HeadlessRunTest, BadCommandLinesExitWithUsage) {
  EXPECT_EQ(run("--headless --level 0").exitCode, 2);
  EXPECT_EQ(run("--headless --input jump@0-1").exitCode, 2);
  EXPECT_EQ(run("--headless --scene NoSuchScene --frames 1").exitCode, 1);
  EXPECT_EQ(run("--headless --seconds 1e10").exitCode, 2);
  EXPECT_EQ(run("--headless --input accelerate@0-4e7").exitCode, 2);
  EXPECT_EQ(run("--headless --fps nan").exitCode, 2);
  EXPECT_EQ(run("--headless --scene Loading --frames 1 --screenshot /nonexistent-dir/shot.png").exitCode, 1);
  EXPECT_EQ(run("--headless --scene Loading --frames 1 --assets /nonexistent-dir").exitCode, 1);
}

// Each platform's services (debug, Android bridge, mini-game host) start, serve a won
// level and shut down; in the sanitizer build a read of freed memory at exit fails the
// run.
TEST(HeadlessRunTest, EveryPlatformPlaysALevelAndExitsClean) {
  std::ifstream solutionFile(std::string(BIKEGAME_ASSET_DIR) + "/tracks/03.solution");
  std::string solution;
  std::getline(solutionFile, solution);
  ASSERT_FALSE(solution.empty());
  for (const char* platform : {"player", "editor", "android-sim", "minigame-sim"}) {
    SCOPED_TRACE(platform);
    const RunResult r = run(std::string("--headless --level 3 --platform ") + platform + " --input " + solution);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(report["outcome"], "win");
    EXPECT_EQ(report["screen"], "win");
  }
}

// One store, one game: a second game on a store another one holds says so and stops
// before it reads or writes anything, and once the first game has gone (however it
// ended) the store opens again with everything the first one saved.
TEST(HeadlessRunTest, ASecondGameOnAStoreInUseStopsAndLosesNothing) {
  const auto store = tempStore("shared");
  {
    SettingsStore saved(store);
    saved.setInt("Coin", 2750);
  }
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first game watches the coin video (2000 coins) and plays on until SIGKILL.
    const std::string storeArg = store.string();
    execl(BIKEGAME_EXECUTABLE, BIKEGAME_EXECUTABLE, "--headless", "--scene", "Main", "--seconds", "100000", "--store",
          storeArg.c_str(), "--input", "click:CoinRewardButton@1,click:RewardVideoButton@2",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Ends the first game however the test ends.
  struct Killer {
    pid_t pid;
    void now() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = 0;
    }
    ~Killer() { now(); }
  } firstGame{first};
  const auto coinsSaved = [&] {
    const SettingsStore reader(store);
    return reader.getInt("Coin");
  };
  for (int i = 0; i < 2000 && coinsSaved() != 4750; ++i) usleep(5000);
  ASSERT_EQ(coinsSaved(), 4750);

  const RunResult second = run("--headless --scene Main --frames 5 --store " + store.string(), "", true);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.out.find("bikegame: the store " + store.string() + " is in use by another game"), std::string::npos)
      << second.out;

  firstGame.now();
  EXPECT_EQ(coinsSaved(), 4750);
  const RunResult after = run("--headless --scene Main --frames 5 --store " + store.string());
  ASSERT_EQ(after.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(after.out)["store"]["Coin"], 4750);
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(store.string() + suffix);
}

TEST(HeadlessRunTest, BytesThatAreNotUtf8StillGiveAReportRunAfterRun) {
  const auto store = tempStore("bytes");
  {
    // Lives in its own block so that the store is closed before the executable opens the same
    // file.
    SettingsStore saved(store);
    saved.setString("name\xff", "value\xfe");
    saved.setInt("Coin", 12);
  }
  const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
  // The second pass reads the store after the first run has used it, so the awkward key must come
  // through a full run and still be reported the same way.
  for (int runNumber = 0; runNumber < 2; ++runNumber) {
    SCOPED_TRACE(runNumber);
    // The single quotes carry the two raw bytes through the shell unchanged as the name of the
    // object to click.
    const RunResult r =
        run("--headless --scene Loading --frames 2 --input 'click:\xff\xfe@0' --store " + store.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["store"]["name" + replacement], "value" + replacement);
    EXPECT_EQ(report["store"]["Coin"], 12);
    // Each invalid byte becomes one replacement character: the click name had two, the stored key
    // and value one each. The click finds no button, which is logged and does not fail the run.
    const std::string clickLine = "input script: no active button on \"" + replacement + replacement + "\" to click";
    EXPECT_NE(std::find(report["log"].begin(), report["log"].end(), clickLine), report["log"].end()) << r.out;
  }
  std::filesystem::remove(store);
}

}  // namespace

// Requests to the local services host are driven to completion between frames, so the
// mini-game start-up chain ends at the same frame every time and two runs print the same
// report byte for byte.
TEST(HeadlessRunTest, MiniGameServicesStartUpIsDeterministic) {
  // Two seconds of simulated time, long enough for the start-up chain to finish within the run.
  const std::string args = "--headless --scene Loading --seconds 2 --platform minigame-sim";
  const RunResult first = run(args);
  ASSERT_EQ(first.exitCode, 0) << first.out;
  // Without this check, runs that all stopped short of a finished start-up would also compare
  // equal.
  EXPECT_NE(first.out.find("[QmCommon]:组件初始化成功！"), std::string::npos) << first.out;
  // Several repeats, each compared with the first, give a timing-dependent difference more than
  // one chance to show.
  for (int i = 0; i < 3; ++i) {
    const RunResult again = run(args);
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, first.out);
  }
}
