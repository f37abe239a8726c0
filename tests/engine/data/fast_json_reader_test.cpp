/*
 * Holds a fast JSON reader to nlohmann's parser: for each text, readJsonQuickly() must either give
 * the same document or return false, and the test states beforehand which of the two. One helper
 * makes the comparison, fed by hand-written texts, 20000 generated decimals and JSON files from
 * the asset directory. A last test parses documents with nlohmann alone, up to 100000 lists deep,
 * and checks that releaseDataJson() leaves them null.
 */
#include "engine/data/fast_json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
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
  // Texts handed back end here, since many are malformed and parse() would throw on them.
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
      // Decimals at the edges of the exact path (digits up to 2^53, powers of ten up to
      // 10^22) and just past them.
      R"([9007199254740992.0, 9007199254740993.0, 900719925474099.3e1, 1e22, 1e23, 1e-22, 1.5e-23, 0.1e23])",
      R"([1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, 0.30000000000000004, -0.0, 0.000, 1e0])",
      R"([123456.789e-3, 4.35, 1920.0, -1100.5, 33.000000000000001, 1234567890123456789.5, 12345e-00002])",
  };
  for (const std::string& text : quick) expectSameAsNlohmann(text, true);
}

// Many decimals of every size and precision, as scene data writes them.
TEST(FastJsonReaderTest, DecimalsAreReadToTheSameDoubleAsNlohmann) {
  // The fixed seed gives the same numbers on each run, so a mismatch can be repeated. The shift
  // drops the low bits, whose patterns repeat soonest in such a generator.
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 11;
  };
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 20);
    std::string number = std::to_string(next() % 10);
    for (int d = 1; d < digits; ++d) number += static_cast<char>('0' + next() % 10);
    // A point of 0 means no decimal point, and the largest is size() - 1, so a digit follows it:
    // "4071" with 2 becomes "40.71".
    const std::size_t point = next() % number.size();
    if (point > 0) number.insert(point, ".");
    // Exponents run from -30 to 29; with at most 20 digits the value stays far below a double's
    // limit.
    if (next() % 4 == 0) number += "e" + std::to_string(static_cast<int>(next() % 60) - 30);
    // A plain integer may reach 19 or 20 digits, which the reader hands back, so it gets a
    // fraction. Leading zeros go afterwards, as JSON forbids them: "007.5" becomes "7.5" while
    // "0.5" stays.
    if (number.find_first_of(".e") == std::string::npos) number += ".5";
    while (number.size() > 1 && number[0] == '0' && number[1] >= '0' && number[1] <= '9') number.erase(0, 1);
    text += (i > 0 ? ", " : "") + std::string(next() % 2 != 0 ? "-" : "") + number;
  }
  text += "]";
  expectSameAsNlohmann(text, true);
}

// Being handed back does not mean the text is bad: the 19-digit integers, the Unicode escape and
// the 201 nested lists are valid JSON.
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
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(text.has_value()) << name;
    expectSameAsNlohmann(*text, true);
  }
}

}  // namespace

TEST(DataDocumentTest, ReleaseEmptiesDocumentsOfAnyDepth) {
  // A release that recursed once per level could run out of stack at this depth.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& text : {std::string(R"({"objects": [{"a": [[1, 2], {"b": "long enough to live on the heap"}]}]})"),
                                   std::string(R"([])"), std::string(R"(5)"), deep}) {
    nlohmann::json doc = nlohmann::json::parse(text);
    releaseDataJson(doc);
    EXPECT_TRUE(doc.is_null());
  }
}
