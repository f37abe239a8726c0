/*
 * Checks that the key-value storage writes through to disk at once and falls back to defaults on
 * reading. Its functions are static and work on the installed SettingsStore, so the fixture
 * installs one on a temporary file for each test.
 */
#include "sdk/qm_local_storage.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/settings_store.h"

namespace {

class QmLocalStorageTest : public ::testing::Test {
 protected:
  QmLocalStorageTest() {
    std::filesystem::remove_all(dir);
    store = std::make_unique<SettingsStore>(dir / "settings.db");
    SettingsStore::install(store.get());
  }
  // The store is uninstalled before it is destroyed, so the global pointer never dangles, and the
  // directory goes last, once nothing uses the file.
  ~QmLocalStorageTest() override {
    SettingsStore::install(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }

  // The process id keeps test runs that happen at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bikegame-qm-local-storage-" + std::to_string(::getpid()));
  std::unique_ptr<SettingsStore> store;
};

TEST_F(QmLocalStorageTest, EveryWriteIsOnDiskBeforeTheCallReturns) {
  // After each write, a second reader of the same file sees it without a save of its own.
  QMLocalStorage::setIntItem("st_key_uid", 42);
  EXPECT_FALSE(store->dirty());
  EXPECT_EQ(SettingsStore(store->file()).getInt("st_key_uid"), 42);

  QMLocalStorage::setStringItem("name", "骑手");
  EXPECT_FALSE(store->dirty());
  EXPECT_EQ(SettingsStore(store->file()).getString("name"), "骑手");

  QMLocalStorage::setFloatItem("volume", 0.25f);
  EXPECT_FALSE(store->dirty());
  EXPECT_FLOAT_EQ(SettingsStore(store->file()).getFloat("volume"), 0.25f);
}

TEST_F(QmLocalStorageTest, MissingKeysAndOtherKindsReadAsTheDefault) {
  // The value is stored as text, so reading it as an int or float does not convert "7" but returns
  // the default.
  QMLocalStorage::setStringItem("uid", "7");
  EXPECT_EQ(QMLocalStorage::getIntItem("absent", -3), -3);
  EXPECT_EQ(QMLocalStorage::getIntItem("uid", -3), -3);
  EXPECT_EQ(QMLocalStorage::getStringItem("absent", "none"), "none");
  EXPECT_FLOAT_EQ(QMLocalStorage::getFloatItem("uid", 1.5f), 1.5f);
  EXPECT_EQ(QMLocalStorage::getStringItem("uid", ""), "7");
}

}  // namespace
