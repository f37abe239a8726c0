/*
 * Checks that a file is written whole or not at all, through bytes written beside it and then
 * renamed into place. The cases share a scratch folder, emptied before each test and deleted after
 * it. Listing that folder shows whether a write left an extra file behind.
 */
#include "engine/core/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Views the string's own memory, so the string must outlive the span. A temporary made from a
// literal lasts until the end of the full expression, which covers the write call.
std::span<const std::byte> bytesOf(const std::string& text) { return std::as_bytes(std::span(text)); }

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("whole_file_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> namesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir;
};

TEST_F(WholeFileTest, WritesReplacesAndLeavesNothingBeside) {
  const fs::path file = dir / "run.replay";
  std::string error;
  ASSERT_TRUE(writeWholeFile(file, bytesOf("first"), error)) << error;
  ASSERT_TRUE(writeWholeFile(file, bytesOf("second, longer"), error)) << error;
  EXPECT_EQ(readWholeFile(file), "second, longer");
  EXPECT_EQ(namesInDir(), std::vector<std::string>{"run.replay"});
}

TEST_F(WholeFileTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  std::string error;
  // The parent folder does not exist, so this fails at the write, before any rename.
  EXPECT_FALSE(writeWholeFile(dir / "missing" / "run.replay", bytesOf("x"), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  // A folder where the file should be: the bytes are written beside it, the rename fails.
  const fs::path folder = dir / "taken";
  fs::create_directories(folder / "inside");
  error.clear();
  EXPECT_FALSE(writeWholeFile(folder, bytesOf("x"), error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(namesInDir(), std::vector<std::string>{"taken"});
}

// Two games saving the same best run at the same moment: each write succeeds and the
// file holds one of them whole, never a mix or nothing.
TEST_F(WholeFileTest, WritersOfOneFileAtOnceEachWriteWhole) {
  const fs::path file = dir / "level-3.replay";
  // Letters and lengths differ so that a mix shows: 48 KiB of b over the start of 64 KiB of a
  // would equal neither string.
  const std::string a(std::size_t{64} * 1024, 'a');
  const std::string b(std::size_t{48} * 1024, 'b');
  int failures = 0;
  // Each thread counts into its own variable; the two are added only after join().
  auto writeMany = [&](const std::string& text, int& failed) {
    std::string error;
    for (int i = 0; i < 200; ++i)
      if (!writeWholeFile(file, bytesOf(text), error)) ++failed;
  };
  int failuresB = 0;
  std::thread other(writeMany, std::cref(b), std::ref(failuresB));
  writeMany(a, failures);
  other.join();
  EXPECT_EQ(failures + failuresB, 0);
  const auto bytes = readWholeFile(file);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(*bytes == a || *bytes == b);
  EXPECT_EQ(namesInDir(), std::vector<std::string>{"level-3.replay"});
}

}  // namespace
