// What a window run of the real executable prints to the terminal and to its log file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class WindowConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
    home = fs::temp_directory_path() / ("bikegame-console-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
  }
  void TearDown() override { fs::remove_all(home); }

  // The terminal's text (standard output and error) of a short window run.
  std::string run(const std::string& args) const {
    // The window's X11 and D-Bus libraries leak on their own; that is not this test's matter.
    const std::string command = "XDG_DATA_HOME=" + home.string() +
                                " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + BIKEGAME_EXECUTABLE +
                                " --scene Main --frames 20 " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << out;
    return out;
  }
  std::string logFile(const char* name = "bikegame.log") const {
    std::ifstream in(home / "bikegame" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path home;
};

TEST_F(WindowConsoleTest, TheServicesStartUpGoesToTheLogFileAndOnlyVerboseShowsIt) {
  const std::string quiet = run("");
  EXPECT_EQ(quiet.find("[QmCommon]"), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find("QmSdk start-up"), std::string::npos) << quiet;
  const std::string log = logFile();
  EXPECT_EQ(log.rfind("bikegame (Moto Adventure) ", 0), 0u) << log;
  EXPECT_NE(log.find("==== QmSdk start-up ===="), std::string::npos) << log;
  EXPECT_NE(log.find("[QmCommon]:组件初始化成功！"), std::string::npos) << log;

  const std::string verbose = run("--verbose");
  EXPECT_NE(verbose.find("==== QmSdk start-up ===="), std::string::npos) << verbose;
  EXPECT_NE(verbose.find("[QmCommon]:组件初始化成功！"), std::string::npos) << verbose;
  // The run before is kept beside the new one.
  EXPECT_EQ(logFile("bikegame.previous.log"), log);
}

}  // namespace
