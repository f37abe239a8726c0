// The replay file format and the best runs kept beside the settings store.

#include "game/replay/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "game/replay/best_runs.h"
#include "game/replay/best_time_text.h"
#include "game/state/global_values_manager.h"

namespace {

// A made-up winning ride that comes out the same for equal arguments, so tests vary just the level
// and the time left.
Replay sampleRun(int level, float remainTime) {
  Replay r;
  r.level = level;
  r.bikeId = 2;
  r.outcome = ReplayOutcome::Win;
  r.remainTime = remainTime;
  r.levelHash = 0x1234'5678'9abc'def0ull;
  // Each step below adds one pose per part in this order, so 120 frames carry 360 poses.
  r.parts = {"Bike", "BackWheel", "FrontWheel"};
  for (int step = 0; step < 120; ++step) {
    const float t = static_cast<float>(step) * 0.02f;
    r.frames.push_back({1.0f / 60.0f, static_cast<std::uint8_t>(step % 16)});
    r.poses.push_back({t * 8.0f, std::sin(t), std::fmod(t * 90.0f, 360.0f)});
    // The wheel turns several times during the run; fmod brings the angle back below 360. At the
    // last step 2.38 * 700 = 1666 becomes 226.
    r.poses.push_back({t * 8.0f - 1.0f, std::sin(t) - 0.5f, std::fmod(t * 700.0f, 360.0f)});
    r.poses.push_back({t * 8.0f + 1.0f, std::sin(t) - 0.5f, std::fmod(t * 700.0f, 360.0f)});
  }
  r.events = {
      {0, ReplayEvent::Start}, {50, ReplayEvent::Crash}, {60, ReplayEvent::Continue}, {119, ReplayEvent::Finish}};
  // Worked out from the poses and the number of parts, so both must be complete by now.
  r.poseChecks = Replay::checksOf(r.poses, r.parts.size());
  return r;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ReplayFormatTest, RoundTripKeepsEverythingAndPosesToAMillimetre) {
  const Replay run = sampleRun(3, 28.47f);
  std::string error;
  const auto back = Replay::decode(run.encode(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->level, 3);
  EXPECT_EQ(back->bikeId, 2);
  EXPECT_EQ(back->outcome, ReplayOutcome::Win);
  EXPECT_EQ(back->remainTime, 28.47f);
  EXPECT_EQ(back->levelHash, run.levelHash);
  EXPECT_EQ(back->parts, run.parts);
  EXPECT_EQ(back->frames, run.frames);
  EXPECT_EQ(back->events, run.events);
  // The checks must come back exactly, even though the poses they were taken from are rounded on
  // the way.
  EXPECT_EQ(back->poseChecks, run.poseChecks);
  ASSERT_EQ(back->poses.size(), run.poses.size());
  for (std::size_t i = 0; i < run.poses.size(); ++i) {
    // Rounding to a thousandth is off by at most 0.0005; the rest of the tolerance allows for
    // float error.
    EXPECT_NEAR(back->poses[i].x, run.poses[i].x, 0.0006f);
    EXPECT_NEAR(back->poses[i].y, run.poses[i].y, 0.0006f);
    EXPECT_NEAR(back->poses[i].angle, run.poses[i].angle, 0.01f);
  }
  // Decoding what was decoded changes nothing more.
  const auto again = Replay::decode(back->encode(), error);
  ASSERT_TRUE(again);
  // Full equality can be asked only here: the first pass has already rounded the poses, and
  // rounding them again must not shift them.
  EXPECT_EQ(*again, *back);
}

TEST(ReplayFormatTest, DamagedOrForeignBytesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> good = sampleRun(3, 20.0f).encode();
  std::vector<std::uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x40;
  std::vector<std::uint8_t> version = good;
  // The byte after the eight letters that open the file. The expected message names version 9 and
  // not damage, so the version has to be judged before the contents are checked.
  version[8] = 9;
  std::vector<std::uint8_t> huge = good;
  // Makes a size in the header far too large; it has to be refused as a size.
  huge[15] = 0x7f;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a replay"},
      {"a settings file", bytesOf("SQLite format 3\0 and so on"), "not a replay"},
      {"cut short", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "damaged replay"},
      {"a flipped bit", flipped, "damaged replay"},
      {"another version", version, "replay version 9 is not 1"},
      {"an impossible size", huge, "damaged replay (size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Replay::decode(c.bytes, error));
    // Only the start of the message is compared, so details may follow the reason.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
  }
}

class BestRunsTest : public ::testing::Test {
 protected:
  // Every test gets an empty directory and a new store. BestRuns keeps state between calls, so it
  // is reset once the new store is installed.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("best_runs_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = std::make_unique<SettingsStore>(dir / "settings.db");
    SettingsStore::install(store.get());
    BestRuns::reset();
  }
  void TearDown() override {
    // Uninstalled before it is destroyed, so the installed pointer does not outlive the store; the
    // directory goes last, when the file is no longer in use.
    SettingsStore::install(nullptr);
    store.reset();
    BestRuns::reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(BestRunsTest, TheBestRunIsReplacedOnlyByOneWithMoreTimeLeft) {
  // The rows build on each other. An equal time is refused as well: the second 20.0 does not
  // replace the first.
  const struct {
    float remainTime;
    bool kept;
    float best;
  } offers[] = {{20.0f, true, 20.0f}, {19.5f, false, 20.0f}, {20.0f, false, 20.0f}, {28.47f, true, 28.47f}};
  for (const auto& o : offers) {
    SCOPED_TRACE(o.remainTime);
    EXPECT_EQ(BestRuns::offer(sampleRun(4, o.remainTime)), o.kept);
    EXPECT_EQ(BestRuns::bestTime(4), o.best);
    // A refused offer is remembered too, with newBest false.
    ASSERT_TRUE(BestRuns::lastOffer());
    EXPECT_EQ(BestRuns::lastOffer()->newBest, o.kept);
    const auto run = BestRuns::load(4);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->remainTime, o.best);
  }
  // The store holds just the file name; the file itself lies in "replays" next to the store, with
  // the level padded to two digits.
  EXPECT_EQ(store->getString("BestRun4"), "level04.best.replay");
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / "level04.best.replay"));
  EXPECT_EQ(BestRuns::bestText(28.47f), "best 28.47");
  // A lost ride is never a best run.
  Replay lost = sampleRun(5, 39.0f);
  // Level 5 has no best run and this one has 39 seconds left, so the outcome alone can be what
  // refuses it.
  lost.outcome = ReplayOutcome::Lose;
  EXPECT_FALSE(BestRuns::offer(lost));
  EXPECT_FALSE(BestRuns::bestTime(5));
}

// The win screen's line (level 0: the level played) and a level cell's.
TEST_F(BestRunsTest, BestTimeLinesSayBestAndNewBestOnlyWhenAnEarlierBestWasBeaten) {
  GlobalValuesManager::currentLevel = 4;
  BestTimeText win;
  BestTimeText cell;
  cell.level = 4;
  EXPECT_EQ(win.currentText(), "");
  // The first best has no earlier one to beat, so the line does not call it new.
  BestRuns::offer(sampleRun(4, 20.0f));
  EXPECT_EQ(win.currentText(), "best 20.00");
  BestRuns::offer(sampleRun(4, 19.0f));
  EXPECT_EQ(win.currentText(), "best 20.00");
  BestRuns::offer(sampleRun(4, 28.47f));
  EXPECT_EQ(win.currentText(), "new best!  best 28.47");
  // The same offer reads differently in a level cell, which shows the time without announcing it.
  EXPECT_EQ(cell.currentText(), "best 28.47");
  // The level is shared by all tests in the process, so it is put back.
  GlobalValuesManager::currentLevel = 1;
}

TEST_F(BestRunsTest, ADamagedOrForeignBestRunIsSetAsideWithAWarningAndTheStoreKept) {
  // A setting unrelated to replays; it must survive the loss of a best run.
  store->setInt("Coin", 777);
  const struct {
    const char* name;
    std::string contents;
  } damage[] = {
      {"cut short", "BKREPLAY\x01"},
      {"another level's run", ""},
  };
  for (const auto& d : damage) {
    SCOPED_TRACE(d.name);
    // The second round starts with the 5.0 left by the first, so 10.0 is still an improvement and
    // is kept.
    ASSERT_TRUE(BestRuns::offer(sampleRun(6, 10.0f)));
    const std::filesystem::path file = dir / "replays" / "level06.best.replay";
    {
      // A sound replay of level 9. An empty contents field in the table means this run is written
      // into level 6's file, so the mismatch of level is the only thing wrong.
      const std::vector<std::uint8_t> foreign = sampleRun(9, 10.0f).encode();
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      if (d.contents.empty()) {
        out.write(reinterpret_cast<const char*>(foreign.data()), static_cast<std::streamsize>(foreign.size()));
      } else {
        out << d.contents;
      }
    }
    // Capturing starts after the offer, so the one line expected is the warning from load.
    Log::Capture log;
    EXPECT_FALSE(BestRuns::load(6));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("the best run of level 6 is set aside: " + file.string()), std::string::npos)
        << log.lines()[0].text;
    // The file is kept under another name, while the store's key for it goes and bestTime has
    // nothing to give.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    EXPECT_FALSE(BestRuns::bestTime(6));
    EXPECT_FALSE(store->hasKey("BestRun6"));
    EXPECT_EQ(store->getInt("Coin"), 777);
    // The level may get a best run again.
    EXPECT_TRUE(BestRuns::offer(sampleRun(6, 5.0f)));
    // Removed so that the next round's check can only find the file set aside in that round.
    std::filesystem::remove(file.string() + ".bad");
  }
}

}  // namespace
