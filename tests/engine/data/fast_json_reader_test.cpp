#include "engine/data/fast_json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/whole_file.h"
#include "engine/data/data_document.h"

namespace {

// The quick reader either builds exactly nlohmann's document (same kinds of number
// too: dump() tells 5, -5 and 5.0 apart) or hands the text back.
void expectSameAsNlohmann(std::string_view text, bool quick) {
  SCOPED_TRACE(std::string(text.substr(0, 80)));
  nlohmann::json doc;
  const bool read = readJsonQuickly(text, doc);
  EXPECT_EQ(read, quick);
  if (!read) return;
  const nlohmann::json reference = nlohmann::json::parse(text);
  EXPECT_EQ(doc, reference);
  EXPECT_EQ(doc.dump(), reference.dump());
}

TEST(FastJsonReaderTest, ReadsWhatNlohmannReadsTheSameWay) {
  const std::vector<std::string> quick = {
      R"({"objects": []})",
      " \t\r\n{ \"a\" : [1, -2, 0, -0, 3.25, -1e-3, 2E+8, 1.5e300, 123456789012345678] } \n",
      R"([true, false, null, "", "x", {"k": {}}, [[], [{}]]])",
      R"({"same": 1, "same": "last"})",
      R"({"k": [1, {"x": [2]}], "k": 3, "m": 4, "k": {"a": [1]}})",
      R"({"esc": "a\"b\\c\/d\be\ff\ng\rh\ti"})",
      "{\"text\": \"\xe5\x90\x91\xe5\x90\x8e\xe7\xbf\xbb \xc3\xa9 \xf0\x9f\x98\x80 \x7f\"}",
      R"(-9)",
      R"("top")",
      R"(0.1)",
  };
  for (const std::string& text : quick) expectSameAsNlohmann(text, true);
}

TEST(FastJsonReaderTest, HandsBackWhatItDoesNotReadItself) {
  const std::vector<std::string> handedBack = {
      "",
      "   ",
      R"({"a": 1,})",
      R"([1 2])",
      R"({"a" 1})",
      R"({a: 1})",
      R"(01)",
      R"(1.)",
      R"(.5)",
      R"(-)",
      R"(1e)",
      R"(+1)",
      R"(1e309)",
      R"(1234567890123456789)",  // 19 digits
      R"(-1234567890123456789)",
      R"("\u00e9")",
      R"("\x")",
      "\"tab\there\"",
      "\"unclosed",
      "\xef\xbb\xbf{}",   // byte-order mark
      "\"\xc0\xaf\"",     // overlong
      "\"\xed\xa0\x80\"", // a surrogate's bytes
      "\"\xf4\x90\x80\x80\"",  // past U+10FFFF
      "\"\xe5\x90\"",     // cut short
      R"(tru)",
      R"(nul)",
      R"({} {})",
      std::string(201, '[') + std::string(201, ']'),
  };
  for (const std::string& text : handedBack) expectSameAsNlohmann(text, false);
}

TEST(FastJsonReaderTest, ReadsEveryShippedSceneAndPrefabAsNlohmannDoes) {
  for (const char* name : {"scenes/Main", "scenes/Level", "scenes/Loading", "tracks/01", "tracks/20",
                           "prefabs/BikeAndCharacter", "prefabs/NativeBannerAd"}) {
    const auto text = readWholeFile(std::filesystem::path(BIKEGAME_ASSET_DIR) / (std::string(name) + ".json"));
    ASSERT_TRUE(text.has_value()) << name;
    expectSameAsNlohmann(*text, true);
  }
}

}  // namespace

TEST(DataDocumentTest, ReleaseEmptiesDocumentsOfAnyDepth) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& text : {std::string(R"({"objects": [{"a": [[1, 2], {"b": "long enough to live on the heap"}]}]})"),
                                   std::string(R"([])"), std::string(R"(5)"), deep}) {
    nlohmann::json doc = nlohmann::json::parse(text);
    releaseDataJson(doc);
    EXPECT_TRUE(doc.is_null());
  }
}
