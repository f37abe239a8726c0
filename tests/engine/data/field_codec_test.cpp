/*
 * Feeds short JSON texts to the field codecs and compares the value read or the error text thrown.
 * readValue and readError wrap the same FieldCodec call, one for input that should succeed and one
 * for input that should fail. Both pass a NoContext, which refuses object and asset lookups, so
 * the codecs are tested without a scene. The last tests cover the helpers the codecs share: hex
 * colours, object references and the wording used for JSON values.
 */
#include "engine/data/field_codec.h"

#include <gtest/gtest.h>

#include <optional>

// The gap between 1 and 4 gives a number, 2, that lies between the named values yet must be
// refused.
enum class Gear { Low = 1, High = 4 };
// Has no EnumNames on purpose, to show how an enum without names is read.
enum class Raw { Zero = 0 };

// A specialisation has to be declared in a namespace that encloses the primary template, so this
// stands outside the unnamed namespace, and Gear with it.
template <>
struct EnumNames<Gear> {
  static constexpr EnumName<Gear> values[] = {{"Low", Gear::Low}, {"High", Gear::High}};
};

namespace {

using nlohmann::json;

// Field codecs of plain values never ask the load for anything.
class NoContext final : public LoadContext {
 public:
  // Throwing, where null could pass unnoticed, makes an unexpected lookup fail the test.
  GameObject* object(std::string_view) override { throw LoadError("no objects here"); }
  Component* component(std::string_view, std::string_view, int) override { throw LoadError("no objects here"); }
  std::shared_ptr<Asset> asset(std::type_index, std::string_view) override { throw LoadError("no assets here"); }
  const std::string& fileName() const override { return name_; }

 private:
  std::string name_ = "test.json";
};

// Returns the message of the LoadError, or an empty string if the read succeeds, so a value
// wrongly accepted shows up as a missing message. Only LoadError is caught: the text itself must
// be valid JSON.
template <class V>
std::string readError(const char* text) {
  NoContext context;
  V value{};
  try {
    FieldCodec<V>::read(json::parse(text), value, context);
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

// Lets a LoadError escape, which gtest reports as a failure of the calling test.
template <class V>
V readValue(const char* text) {
  NoContext context;
  V value{};
  FieldCodec<V>::read(json::parse(text), value, context);
  return value;
}

TEST(FieldCodecTest, VectorsInListAndObjectForms) {
  EXPECT_EQ(readValue<Vec2>("[1.5, -2]"), Vec2(1.5f, -2.0f));
  EXPECT_EQ(readValue<Vec2>(R"({"x": 3, "y": 4})"), Vec2(3.0f, 4.0f));
  // A two-item list leaves z at 0.
  EXPECT_EQ(readValue<Vec3>("[1, 2]"), Vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(readValue<Vec3>("[1, 2, 3]"), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(readValue<Vec3>(R"({"x": 1, "y": 2, "z": -5})"), Vec3(1.0f, 2.0f, -5.0f));
}

TEST(FieldCodecTest, ColoursAsChannelsOrHex) {
  // Three channels leave alpha at 1, fully opaque.
  EXPECT_EQ(readValue<Color>("[0, 0.5, 1]"), (Color{0.0f, 0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(readValue<Color>("[0.25, 0.5, 0.75, 0]"), (Color{0.25f, 0.5f, 0.75f, 0.0f}));
  EXPECT_EQ(readValue<Color>(R"("#FF0080")"), Color::fromRgba8(255, 0, 128));
  // The fourth pair of digits is alpha, and hex 40 is 64; letters may be in either case.
  EXPECT_EQ(readValue<Color>(R"("#ff008040")"), Color::fromRgba8(255, 0, 128, 64));
}

TEST(FieldCodecTest, ValuesOfTheWrongShapeAreRejectedWithAReason) {
  struct Case {
    std::string error;
    std::string expected;
  };
  // Errors inside a composite value start with the place, such as "y: " or "item 1: ". Several
  // numbers sit just past a limit: 3.5e38 exceeds a float's 3.4e38, and 18446744073709551615 fits
  // an unsigned 64-bit integer but not a long long, so it must be range-checked before conversion
  // or it would turn into -1. For the same reason 1e19, a whole number written as a float, gets
  // the range message and not the "whole number" one.
  const Case cases[] = {
      {readError<Vec2>("[1]"), "expected [x, y], got a list of 1 item"},
      {readError<Vec2>("[1, \"2\"]"), "y: expected a number, got the string \"2\""},
      {readError<Vec2>(R"({"x": 1})"), "missing \"y\""},
      {readError<Vec2>(R"({"x": 1, "y": 2, "w": 3})"), "unknown key \"w\""},
      {readError<Vec3>("[1, 2, 3, 4]"), "expected [x, y] or [x, y, z], got a list of 4 items"},
      {readError<Vec3>("7"), "expected [x, y] or [x, y, z], got the number 7"},
      {readError<Color>("[1, 2, 0]"), "g: expected a channel from 0 to 1, got the number 2"},
      {readError<Color>(R"("#12345")"), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got the string \"#12345\""},
      {readError<Color>(R"("#GG0000")"), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got the string \"#GG0000\""},
      {readError<Color>("null"), "expected a colour [r, g, b, a] or \"#RRGGBB\", got null"},
      {readError<int>("1.5"), "expected a whole number, got the number 1.5"},
      {readError<bool>("1"), "expected true or false, got the number 1"},
      {readError<std::string>("{}"), "expected a string, got an object"},
      {readError<std::vector<int>>("[1, true]"), "item 1: expected a whole number, got true"},
      {readError<std::array<float, 2>>("[1]"), "expected a list of 2 items, got a list of 1 item"},
      {readError<float>("3.5e38"), "expected a number within a float's range, got the number 3.5e+38"},
      {readError<std::int8_t>("200"), "expected a whole number from -128 to 127, got the number 200"},
      {readError<unsigned>("-1"), "expected a whole number from 0 to 4294967295, got the number -1"},
      {readError<int>("1e19"), "expected a whole number from -2147483648 to 2147483647, got the number 1e+19"},
      {readError<long long>("18446744073709551615"),
       "expected a whole number from -9223372036854775808 to 9223372036854775807, got the number "
       "18446744073709551615"},
      {readError<Gear>(R"("Middle")"), "expected one of Low, High, got the string \"Middle\""},
      {readError<Gear>("2"), "expected one of Low, High, got the number 2"},
      {readError<Gear>("true"), "expected one of Low, High, got true"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, c.expected);
}

TEST(FieldCodecTest, NumbersWithinTheFieldsRange) {
  EXPECT_FLOAT_EQ(readValue<float>("3.4e38"), 3.4e38f);
  // Written as a subtraction because the literal 2147483648 does not fit an int before the minus
  // sign is applied.
  EXPECT_EQ(readValue<int>("-2147483648"), -2147483647 - 1);
  // A number with a decimal point is accepted for an int when its fraction is zero.
  EXPECT_EQ(readValue<int>("7.0"), 7);
  EXPECT_EQ(readValue<unsigned>("4294967295"), 4294967295u);
  EXPECT_DOUBLE_EQ(readValue<double>("1e300"), 1e300);
}

TEST(FieldCodecTest, EnumsByNameOrByTheNumberOfANamedValue) {
  EXPECT_EQ(readValue<Gear>(R"("High")"), Gear::High);
  // For an enum with names, a number is accepted if it belongs to a named value, and Low is 1.
  EXPECT_EQ(readValue<Gear>("1"), Gear::Low);
  EXPECT_EQ(readValue<Raw>("9"), static_cast<Raw>(9));  // no names: any whole number
}

TEST(FieldCodecTest, HexColoursAreOneParser) {
  EXPECT_EQ(Color::fromHex("#FF0080"), Color::fromRgba8(255, 0, 128));
  EXPECT_EQ(Color::fromHex("#ff008040"), Color::fromRgba8(255, 0, 128, 64));
  // A valid text is "#" plus exactly six or eight hex digits. Most entries here miss on length;
  // "FF0080" lacks the "#", and "#GG0000" and "#ff 080" have the right length but hold a character
  // that is not a hex digit.
  for (const char* bad : {"", "#", "FF0080", "#FF008", "#FF00800", "#FF0080401", "#GG0000", "#ff 080"}) {
    EXPECT_EQ(Color::fromHex(bad), std::nullopt) << bad;
  }
}

TEST(FieldCodecTest, ObjectReferencesSplitIdAndType) {
  const ObjectReference plain = ObjectReference::parse(json("@wheel"));
  EXPECT_EQ(plain.id, "wheel");
  EXPECT_EQ(plain.typeName, "");
  const ObjectReference typed = ObjectReference::parse(json("@bike/wheelBack:WheelJoint2D"));
  EXPECT_EQ(typed.id, "bike/wheelBack");
  EXPECT_EQ(typed.typeName, "WheelJoint2D");
  // The index is 0 when no "#" suffix is given.
  EXPECT_EQ(typed.index, 0);
  const ObjectReference nth = ObjectReference::parse(json("@torso:HingeJoint2D#2"));
  EXPECT_EQ(nth.typeName, "HingeJoint2D");
  EXPECT_EQ(nth.index, 2);

  // Once ":" or "#" is written, something valid must follow it, and neither the id nor the type
  // may be empty: "@id:#1" fails because the type before the index is missing.
  for (const char* bad : {"wheel", "@", "@:Type", "@id:", "", "@id:Type#", "@id:Type#-1", "@id:Type#x", "@id:#1"}) {
    EXPECT_THROW(ObjectReference::parse(json(bad)), LoadError) << bad;
  }
  EXPECT_THROW(ObjectReference::parse(json(3)), LoadError);
}

TEST(FieldCodecTest, DescribesJsonKindsForMessages) {
  EXPECT_EQ(describeJsonKind(json()), "null");
  EXPECT_EQ(describeJsonKind(json(false)), "false");
  EXPECT_EQ(describeJsonKind(json(2.5)), "the number 2.5");
  EXPECT_EQ(describeJsonKind(json::array()), "a list of 0 items");
  // A string of 60 characters is cut to its first 40 and marked with "...", which keeps a message
  // short however long the bad value is.
  EXPECT_EQ(describeJsonKind(json(std::string(60, 'a'))), "the string \"" + std::string(40, 'a') + "...\"");
}

}  // namespace
