#include "engine/data/fast_json_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxDepth = 200;
constexpr int kMaxIntegerDigits = 18;  // never overflows 64 bits

class Reader {
 public:
  Reader(std::string_view text, std::vector<nlohmann::json>& items)
      : p_(text.data()), end_(text.data() + text.size()), items_(items) {}

  bool document(nlohmann::json& doc) {
    skipSpace();
    if (!value(doc, 0)) return false;
    skipSpace();
    return p_ == end_;
  }

 private:
  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool value(nlohmann::json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(out, depth + 1);
      case '[': return array(out, depth + 1);
      case '"':
        // Read into the value's own string.
        out = nlohmann::json(nlohmann::json::value_t::string);
        return string(out.get_ref<std::string&>());
      case 't':
        out = true;
        return literal("true");
      case 'f':
        out = false;
        return literal("false");
      case 'n':
        out = nullptr;
        return literal("null");
      default: return number(out);
    }
  }

  bool object(nlohmann::json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;  // '{'
    out = nlohmann::json(nlohmann::json::value_t::object);  // not through the initializer-list constructor
    auto& members = out.get_ref<nlohmann::json::object_t&>();
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      // Read straight into the member; a repeated key's value is replaced, so the last
      // one stands, as with nlohmann's parser. Built piecewise, the node is placed with
      // one walk down the tree (operator[] and a plain emplace walk, then check the
      // place found once more).
      auto& member = members
                         .emplace(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                  std::forward_as_tuple())
                         .first->second;
      if (!value(member, depth)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
    }
  }

  // The items gather on a stack shared by every array being read and move into a list
  // of the exact size at the end: no list grows step by step (most are two or three
  // numbers).
  bool array(nlohmann::json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;  // '['
    const std::size_t first = items_.size();
    skipSpace();
    bool closed = p_ != end_ && *p_ == ']';
    if (closed) ++p_;
    while (!closed) {
      skipSpace();
      nlohmann::json item;
      if (!value(item, depth)) return false;
      items_.push_back(std::move(item));
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        closed = true;
      } else if (*p_ == ',') {
        ++p_;
      } else {
        return false;
      }
    }
    out = nlohmann::json(nlohmann::json::value_t::array);
    auto& list = out.get_ref<nlohmann::json::array_t&>();
    list.reserve(items_.size() - first);
    for (std::size_t i = first; i < items_.size(); ++i) list.push_back(std::move(items_[i]));
    items_.resize(first);
    return true;
  }

  static bool continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

  // One well-formed UTF-8 sequence of two to four bytes at p_ (its lead byte >= 0x80);
  // its length, or 0 where nlohmann refuses the bytes.
  std::size_t utf8Length() const {
    const auto at = [this](std::size_t i) -> unsigned char {
      return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0;
    };
    const unsigned char c = at(0);
    if (c >= 0xC2 && c <= 0xDF) return continuation(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
      const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
      return at(1) >= lo && at(1) <= hi && continuation(at(2)) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
      const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
      return at(1) >= lo && at(1) <= hi && continuation(at(2)) && continuation(at(3)) ? 4 : 0;
    }
    return 0;
  }

  // Bytes that stand for themselves inside a string: printable ASCII but '"' and '\\'.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
  }();
  static bool plain(unsigned char c) { return kPlain[c]; }

  bool string(std::string& out) {
    ++p_;  // '"'
    const char* run = p_;
    for (;;) {
      // Most strings are plain ASCII to the end: one look-up a byte.
      while (p_ != end_ && plain(static_cast<unsigned char>(*p_))) ++p_;
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        out.append(run, p_);
        if (end_ - p_ < 2) return false;
        char escaped = 0;
        switch (p_[1]) {
          case '"': escaped = '"'; break;
          case '\\': escaped = '\\'; break;
          case '/': escaped = '/'; break;
          case 'b': escaped = '\b'; break;
          case 'f': escaped = '\f'; break;
          case 'n': escaped = '\n'; break;
          case 'r': escaped = '\r'; break;
          case 't': escaped = '\t'; break;
          default: return false;  // "\u" (surrogates and all) and bad escapes
        }
        out.push_back(escaped);
        p_ += 2;
        run = p_;
        continue;
      }
      if (c < 0x80) {
        ++p_;
        continue;
      }
      const std::size_t n = utf8Length();
      if (n == 0) return false;
      p_ += n;
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // The JSON number grammar exactly: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(nlohmann::json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    const char* integerEnd = p_;
    bool isFloat = false;
    if (p_ != end_ && *p_ == '.') {
      isFloat = true;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (!isFloat) {
      const char* digits = start + (negative ? 1 : 0);
      if (integerEnd - digits > kMaxIntegerDigits) return false;
      std::uint64_t magnitude = 0;
      for (const char* d = digits; d != integerEnd; ++d) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*d - '0');
      if (negative) {
        out = -static_cast<std::int64_t>(magnitude);
      } else {
        out = magnitude;
      }
      return true;
    }
    // Correctly rounded, as strtod is.
    double d = 0.0;
    if (exactDecimal(start + (negative ? 1 : 0), p_, d)) {
      out = negative ? -d : d;
      return true;
    }
    const auto [ptr, ec] = std::from_chars(start, p_, d);
    if (ec != std::errc() || ptr != p_ || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  // The unsigned number in [p, end) (grammar already checked) when its digits make an
  // integer of at most 2^53 and its power of ten lies within 10^-22..10^22: both are
  // exact doubles, so one correctly rounded division or multiplication gives the
  // correctly rounded value. False for any other number.
  static bool exactDecimal(const char* p, const char* end, double& out) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxDigits = 19;     // still fits 64 bits
    constexpr int kMaxExponentDigits = 4;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    const auto take = [&](char c) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      return ++digits <= kMaxDigits;
    };
    for (; p != end && digit(*p); ++p) {
      if (!take(*p)) return false;
    }
    if (p != end && *p == '.') {
      for (++p; p != end && digit(*p); ++p) {
        if (!take(*p)) return false;
        --scale;
      }
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      const bool negativeExponent = *p == '-';
      if (*p == '+' || *p == '-') ++p;
      int exponent = 0;
      for (int n = 0; p != end && digit(*p); ++p) {
        if (++n > kMaxExponentDigits) return false;
        exponent = exponent * 10 + (*p - '0');
      }
      scale += negativeExponent ? -exponent : exponent;
    }
    if (mantissa > (std::uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
    const double m = static_cast<double>(mantissa);
    out = scale < 0 ? m / kPowersOfTen[-scale] : m * kPowersOfTen[scale];
    return true;
  }

  const char* p_;
  const char* end_;
  std::vector<nlohmann::json>& items_;
};

}  // namespace

bool readJsonQuickly(std::string_view text, nlohmann::json& doc) {
  // The item stack outlives a read: a long list would otherwise grow a fresh one step
  // by step each time, and freeing it makes the allocator sweep its small free blocks.
  thread_local std::vector<nlohmann::json> items;
  items.clear();
  Reader reader(text, items);
  const bool read = reader.document(doc);
  items.clear();
  return read;
}
