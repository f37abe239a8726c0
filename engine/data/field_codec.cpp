/*
 * Converts JSON values into numbers, vectors, colours and object references, throwing LoadError
 * when a value does not fit. The vector and colour codecs check the JSON's shape, then take each
 * number through readNumber, which puts the component's name before readFloat's message.
 * describeJsonKind words the "got ..." part of the errors. ObjectReference::parse only splits
 * text; the codecs that call it look the object up through LoadContext.
 */
#include "engine/data/field_codec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <cstdint>

namespace {

constexpr std::size_t kMaxQuotedText = 40;

// Rethrows with the component in front, so a bad x reads "x: expected a number, got null".
float readNumber(const nlohmann::json& j, const char* what) {
  try {
    return readFloat(j);
  } catch (const LoadError& e) {
    throw LoadError(std::string(what) + ": " + e.what());
  }
}

// Reads the named number members of an object form such as {"x": 1, "y": 2}; every
// key must be one of `names`, and the first `required` of them must be present.
template <std::size_t N>
void readObjectForm(const nlohmann::json& j, const std::array<const char*, N>& names, std::size_t required,
                    std::array<float*, N> out) {
  // Unknown keys are refused before missing ones are looked for, so a misspelt "y" is named as it
  // was written.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* n : names) known = known || it.key() == n;
    if (!known) throw LoadError("unknown key \"" + it.key() + "\"");
  }
  for (std::size_t i = 0; i < N; ++i) {
    const auto it = j.find(names[i]);
    if (it == j.end()) {
      if (i < required) throw LoadError(std::string("missing \"") + names[i] + "\"");
      // An absent optional member leaves its target at the value the caller gave it.
      continue;
    }
    *out[i] = readNumber(*it, names[i]);
  }
}

}  // namespace

std::string describeJsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + value.dump();
    case nlohmann::json::value_t::string: {
      std::string text = value.get<std::string>();
      if (text.size() > kMaxQuotedText) text = text.substr(0, kMaxQuotedText) + "...";
      return "the string \"" + text + "\"";
    }
    case nlohmann::json::value_t::array:
      return "a list of " + std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string describeJsonError(const nlohmann::json::exception& e) {
  // nlohmann prefixes "[json.exception.parse_error.101] "; the rest already names the
  // line and column.
  std::string text = e.what();
  // Without a closing "] " the text is kept whole.
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find("] ");
    if (close != std::string::npos) text.erase(0, close + 2);
  }
  return text;
}

std::string describeEnumChoices(const char* const* names, std::size_t count, const nlohmann::json& got) {
  std::string text = "expected one of ";
  for (std::size_t i = 0; i < count; ++i) text += std::string(i == 0 ? "" : ", ") + names[i];
  return text + ", got " + describeJsonKind(got);
}

float readFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw LoadError("expected a number, got " + describeJsonKind(j));
  const double value = j.get<double>();
  // Compared as a double, before narrowing: 1e39 is finite here but beyond a float's maximum of
  // about 3.4e38. The negated form also refuses NaN, for which every comparison is false.
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    throw LoadError("expected a number within a float's range, got " + describeJsonKind(j));
  }
  return static_cast<float>(value);
}

long long readWholeNumber(const nlohmann::json& j, long long min, long long max) {
  bool whole = false;
  bool inRange = false;
  long long value = 0;
  // Tested first because is_number_integer() is also true for unsigned values, and one above
  // LLONG_MAX would not survive being read as long long.
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    whole = true;
    inRange = u <= static_cast<unsigned long long>(max);
    if (inRange) value = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    value = j.get<long long>();
    whole = true;
    inRange = value >= min && value <= max;
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // 3.0 passes and 3.5 does not. A whole value too large for long long, such as 1e19, stays
    // whole but out of range, so it gets the range message.
    whole = std::trunc(d) == d;
    // 2^63 as a double: every whole double below it converts to long long exactly.
    constexpr double kLimit = 9223372036854775808.0;
    // The bounds come before the cast because converting a double outside long long's range is
    // undefined. The lower bound is included since -2^63 is a valid long long; 2^63 is one past
    // the largest.
    if (whole && d >= -kLimit && d < kLimit) {
      value = static_cast<long long>(d);
      inRange = value >= min && value <= max;
    }
  }
  if (!whole) throw LoadError("expected a whole number, got " + describeJsonKind(j));
  if (!inRange) {
    throw LoadError("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                    describeJsonKind(j));
  }
  return value;
}

// Parsed into a local and assigned last, so a throw leaves the caller's value unchanged.
void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& out, LoadContext&) {
  Vec2 v;
  if (j.is_array() && j.size() == 2) {
    v = Vec2{readNumber(j[0], "x"), readNumber(j[1], "y")};
  } else if (j.is_object()) {
    readObjectForm<2>(j, {"x", "y"}, 2, {&v.x, &v.y});
  } else {
    throw LoadError("expected [x, y], got " + describeJsonKind(j));
  }
  out = v;
}

void FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& out, LoadContext&) {
  Vec3 v;
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    // A two-item list sets z to 0. The Transform "scale" reader depends on calling this first and
    // then putting z back to 1.
    v = Vec3{readNumber(j[0], "x"), readNumber(j[1], "y"), j.size() == 3 ? readNumber(j[2], "z") : 0.0f};
  } else if (j.is_object()) {
    readObjectForm<3>(j, {"x", "y", "z"}, 2, {&v.x, &v.y, &v.z});
  } else {
    throw LoadError("expected [x, y] or [x, y, z], got " + describeJsonKind(j));
  }
  out = v;
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& out, LoadContext&) {
  if (j.is_string()) {
    const std::optional<Color> c = Color::fromHex(j.get_ref<const std::string&>());
    if (!c) throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describeJsonKind(j));
    out = *c;
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    throw LoadError("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + describeJsonKind(j));
  }
  // Three items leave alpha at 1, which is opaque, because the loop runs only over the items
  // given.
  std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr std::array<const char*, 4> kNames{"r", "g", "b", "a"};
  for (std::size_t i = 0; i < j.size(); ++i) {
    channels[i] = readNumber(j[i], kNames[i]);
    // Both ends are allowed. Channels are fractions, so [255, 0, 0] fails with "r: expected a
    // channel from 0 to 1, got the number 255".
    if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) {
      throw LoadError(std::string(kNames[i]) + ": expected a channel from 0 to 1, got " + describeJsonKind(j[i]));
    }
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
}

// For "@wheel:Collider#1" the colon is at 6, giving the id "wheel" and the type text "Collider#1";
// its '#' is at 8, so index becomes 1 and the type is cut to "Collider". Without '#' the index
// stays 0.
ObjectReference ObjectReference::parse(const nlohmann::json& j) {
  // The text read in place: a scene has thousands of references.
  if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '@') {
    throw LoadError("expected an object reference \"@id\", got " + describeJsonKind(j));
  }
  const std::string& text = j.get_ref<const std::string&>();
  ObjectReference r;
  const std::size_t colon = text.find(':');
  // With no colon the rest is all id, so a '#' there has no special meaning: "@a#2" names the id
  // "a#2".
  if (colon == std::string::npos) {
    r.id = text.substr(1);
  } else {
    r.id = text.substr(1, colon - 1);
    r.typeName = text.substr(colon + 1);
    if (const std::size_t hash = r.typeName.rfind('#'); hash != std::string::npos) {
      const char* first = r.typeName.data() + hash + 1;
      const char* last = r.typeName.data() + r.typeName.size();
      const auto [end, ec] = std::from_chars(first, last, r.index);
      // from_chars stops at the first character that is not part of the number, so end != last
      // refuses "1x". It accepts a minus sign, hence the separate test for negatives. Nothing
      // after '#' fails through ec.
      if (ec != std::errc() || end != last || r.index < 0) {
        throw LoadError("bad component index in \"" + text + "\" (expected \"@id:Type#N\")");
      }
      r.typeName.resize(hash);
    }
    // Runs after the index is cut off, so "@id:#1" is refused for its empty type just as "@id:"
    // and "@:Type" are.
    if (r.id.empty() || r.typeName.empty()) {
      throw LoadError("expected an object reference \"@id:Type\", got " + describeJsonKind(j));
    }
  }
  return r;
}
