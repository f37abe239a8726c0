#include "engine/platform/store_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A claim excludes every other claim on the same store, also one from the same
// process, and goes with its holder; stores are claimed one by one.
TEST(StoreLockTest, OneClaimPerStoreUntilItsHolderGoes) {
  const fs::path folder = fs::temp_directory_path() / ("bikegame-store-lock-" + std::to_string(getpid()));
  fs::remove_all(folder);
  const fs::path store = folder / "nested" / "settings.db";
  std::optional<StoreLock> first(store);
  EXPECT_EQ(first->state(), StoreLock::State::Held);
  EXPECT_EQ(first->file(), fs::path(store.string() + ".lock"));
  EXPECT_TRUE(fs::exists(first->file()));
  EXPECT_EQ(StoreLock(store).state(), StoreLock::State::InUse);
  EXPECT_EQ(StoreLock(folder / "other.db").state(), StoreLock::State::Held);
  first.reset();
  EXPECT_FALSE(fs::exists(fs::path(store.string() + ".lock")));
  EXPECT_EQ(StoreLock(store).state(), StoreLock::State::Held);
  fs::remove_all(folder);
}

TEST(StoreLockTest, AFolderThatCannotHoldTheLockFileHoldsNothing) {
  const StoreLock lock("/proc/bikegame-no-such-folder/settings.db");
  EXPECT_EQ(lock.state(), StoreLock::State::Unavailable);
  EXPECT_FALSE(lock.reason().empty());
}

}  // namespace
