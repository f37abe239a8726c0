/*
 * Loads records from the fixture folder through AssetDatabase and checks sharing by path, links
 * between records, error texts, the search through roots and loaders for custom types. A failed
 * load returns null and puts its reason in the string passed in. The fixture's FixtureRoots member
 * registers the test types and empties the cache before a test body runs, so records from an
 * earlier test are not reused.
 */
#include "engine/data/asset.h"

#include <gtest/gtest.h>

#include "tests/engine/data/data_test_types.h"

namespace {

using data_test::Tuning;

class AssetDatabaseTest : public ::testing::Test {
 protected:
  // As a member it puts the former roots back even when an ASSERT ends the test early.
  data_test::FixtureRoots roots_;
};

TEST_F(AssetDatabaseTest, RecordLoadsItsFieldsAndIsSharedByPath) {
  std::string error;
  std::shared_ptr<Tuning> first = AssetDatabase::load<Tuning>("configs/Tuning", error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_FLOAT_EQ(first->maxSpeed, 22.5f);
  EXPECT_EQ(first->gears, 5);
  EXPECT_EQ(first->label, "fast");
  EXPECT_EQ(first->assetPath(), "configs/Tuning");
  EXPECT_EQ(AssetDatabase::load<Tuning>("configs/Tuning", error), first);

  AssetDatabase::clearCache();
  // first still holds the old record, so the new one cannot be given the same address and
  // comparing pointers proves a fresh load.
  EXPECT_NE(AssetDatabase::load<Tuning>("configs/Tuning", error), first);
}

TEST_F(AssetDatabaseTest, RecordsReferToOtherRecords) {
  std::string error;
  std::shared_ptr<Tuning> chained = AssetDatabase::load<Tuning>("configs/Chained", error);
  ASSERT_NE(chained, nullptr) << error;
  EXPECT_EQ(chained->next, AssetDatabase::load<Tuning>("configs/Tuning", error));
}

TEST_F(AssetDatabaseTest, BadRecordsAndPathsGiveOneClearError) {
  struct Case {
    const char* path;
    const char* error;
  };
  // The two number cases fail at different stages: 1e309 is too large for a double and is refused
  // by the JSON parser, while 1e39 parses but exceeds a float's limit of about 3.4e38 and is
  // refused by the field.
  const Case cases[] = {
      {"configs/Missing", "no asset file for \"configs/Missing\""},
      {"configs/BadField", "data/configs/BadField.json: maxSpeed: expected a number, got the string \"quick\""},
      {"configs/WrongType", "data/configs/WrongType.json: type: DataProbe is a component type, not an asset"},
      {"configs/SelfRef", "data/configs/SelfRef.json: next: asset \"configs/SelfRef\" refers to itself"},
      {"configs/Overflow", "data/configs/Overflow.json: number overflow parsing '1e309'"},
      {"configs/FloatRange",
       "data/configs/FloatRange.json: maxSpeed: expected a number within a float's range, got "
       "the number 1e+39"},
      {"../data/configs/Tuning", "invalid asset path \"../data/configs/Tuning\""},
      {"/etc/passwd", "invalid asset path \"/etc/passwd\""},
      {"", "invalid asset path \"\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AssetDatabase::load<Tuning>(c.path, error), nullptr) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(AssetDatabaseTest, ResolveSearchesRootsInOrderAndNamesFilesForMessages) {
  const std::filesystem::path fixtures = std::filesystem::path(BIKEGAME_TEST_FIXTURE_DIR) / "data";
  // The record lies under the second root, so the search has to pass over the first one without
  // giving up.
  AssetDatabase::setRoots({fixtures / "nowhere", fixtures});
  const std::filesystem::path file = AssetDatabase::resolve("configs/Tuning", {".txt", ".json"});
  EXPECT_EQ(file, fixtures / "configs/Tuning.json");
  EXPECT_EQ(AssetDatabase::displayName(file), "data/configs/Tuning.json");
  // A path with ".." is refused even though this one would lead back to an existing file inside
  // the root.
  EXPECT_TRUE(AssetDatabase::resolve("configs/../configs/Tuning", {".json"}).empty());
}

TEST_F(AssetDatabaseTest, CustomLoadersServeTheirType) {
  class Blob : public Asset {
   public:
    std::uintmax_t size = 0;
  };
  // The loader is registered for the C++ type Blob, so a .json file can be served as a Blob
  // without being read as a record.
  AssetDatabase::addLoader(std::type_index(typeid(Blob)), {".json"},
                           [](const std::filesystem::path& file, std::string&) -> std::shared_ptr<Asset> {
                             auto blob = std::make_shared<Blob>();
                             blob->size = std::filesystem::file_size(file);
                             return blob;
                           });
  std::string error;
  std::shared_ptr<Blob> blob = AssetDatabase::load<Blob>("scenes/Menu", error);
  ASSERT_NE(blob, nullptr) << error;
  EXPECT_GT(blob->size, 0u);
}

}  // namespace
