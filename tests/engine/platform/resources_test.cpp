/*
 * Checks how asset names without an extension become files under an ordered list of root folders,
 * and which names are refused. The fixture points the static root list at two empty temporary
 * folders for each test and puts the earlier list back afterwards. Tests write small files with
 * put() and compare the text or path that a lookup returns.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoots_ = Resources::roots();
    std::string pattern = (fs::temp_directory_path() / "resources_test.XXXXXX").string();
    // mkdtemp() writes the unique name over the X's in place, so pattern must be a writable string
    // and holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    roots_ = {base_ / "first", base_ / "second"};
    for (const fs::path& root : roots_) fs::create_directories(root);
    Resources::setRoots(roots_);
  }

  void TearDown() override {
    Resources::setRoots(savedRoots_);
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  std::vector<fs::path> savedRoots_;
  fs::path base_;
  std::vector<fs::path> roots_;
};

TEST_F(ResourcesTest, LoadTextTakesTheFirstRootThenTheFirstExtension) {
  struct File {
    int root;
    const char* name;
    const char* text;
  };
  struct Case {
    const char* lookup;
    std::vector<File> files;
    std::optional<std::string> expected;
  };
  // Within one root the order is .json, .txt, then the bare name, but a .txt in the first root
  // still beats a .json in the second. The extension is appended, not substituted: Levels/1.5
  // becomes Levels/1.5.json, though .5 looks like an extension. A leading UTF-8 byte order mark is
  // dropped from the text, and a folder of the right name does not count as a match.
  const std::vector<Case> cases{
      {"QmConfig/configs", {{0, "QmConfig/configs.json", "json"}}, "json"},
      {"QmConfig/configs", {{0, "QmConfig/configs.txt", "txt"}}, "txt"},
      {"QmConfig/configs", {{0, "QmConfig/configs", "bare"}}, "bare"},
      {"QmConfig/configs",
       {{0, "QmConfig/configs", "bare"}, {0, "QmConfig/configs.txt", "txt"}, {0, "QmConfig/configs.json", "json"}},
       "json"},
      {"QmConfig/configs",
       {{0, "QmConfig/configs.txt", "first root"}, {1, "QmConfig/configs.json", "second root"}},
       "first root"},
      {"Generated/table", {{1, "Generated/table.json", "generated"}}, "generated"},
      {"Levels/1.5", {{0, "Levels/1.5.json", "dotted"}}, "dotted"},
      {"./QmConfig/configs", {{0, "QmConfig/configs.json", "json"}}, "json"},
      {"Bom", {{0, "Bom.json", "\xEF\xBB\xBF{}"}}, "{}"},
      {"QmConfig", {{0, "QmConfig/configs.json", "a folder is no asset"}}, std::nullopt},
      {"QmConfig/missing", {{0, "QmConfig/configs.json", "json"}}, std::nullopt},
      {"Sounds/click", {{0, "Sounds/click.wav", "not text"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup);
    for (const fs::path& root : roots_) {
      // Emptied for each case, or a file left by an earlier row could answer the lookup.
      fs::remove_all(root);
      fs::create_directories(root);
    }
    for (const File& f : c.files) put(roots_[f.root] / f.name, f.text);
    EXPECT_EQ(Resources::loadText(c.lookup), c.expected);
  }
}

TEST_F(ResourcesTest, FindFileReportsThePathWithTheMatchingExtension) {
  put(roots_[1] / "Sounds/click.wav", "");
  EXPECT_EQ(Resources::findFile("Sounds/click", {".ogg", ".wav"}), roots_[1] / "Sounds/click.wav");
  EXPECT_EQ(Resources::findFile("Sounds/click", {".ogg"}), std::nullopt);
}

TEST_F(ResourcesTest, PathsThatWouldLeaveTheRootsAreRejected) {
  put(base_ / "secret.json", "outside");
  put(base_ / "Fonts/SIMHEI.ttf", "outside");
  fs::create_directories(roots_[0] / "sub");
  const std::string absolute = (base_ / "secret").string();
  for (const std::string& path :
       {std::string("../secret"), std::string("sub/../../secret"), std::string("sub/.."), absolute, std::string("")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Resources::loadText(path), std::nullopt);
    EXPECT_EQ(Resources::findFile(path, {".json", ""}), std::nullopt);
  }
  EXPECT_EQ(Resources::findFont("../Fonts/SIMHEI"), std::nullopt);
}

TEST_F(ResourcesTest, FontUnderTheRootsComesFirst) {
  for (const char* name : {"Fonts/SIMHEI.ttf", "Fonts/SIMHEI.ttc", "Fonts/SIMHEI.otf"}) {
    SCOPED_TRACE(name);
    fs::remove_all(roots_[1] / "Fonts");
    put(roots_[1] / name, "font");
    EXPECT_EQ(Resources::findFont("Fonts/SIMHEI"), roots_[1] / name);
  }
}

// Needs a font installed under /usr/share/fonts on the machine, since the roots hold none here.
// rfind(prefix, 0) == 0 tests that the path starts with the prefix.
TEST_F(ResourcesTest, MissingFontFallsBackToAnInstalledSystemFont) {
  const std::optional<fs::path> font = Resources::findFont("Fonts/SIMHEI");
  ASSERT_TRUE(font.has_value());
  EXPECT_TRUE(fs::is_regular_file(*font)) << *font;
  EXPECT_EQ(font->string().rfind("/usr/share/fonts/", 0), 0u) << *font;
}

}  // namespace
