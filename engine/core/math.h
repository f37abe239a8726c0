/*
 * Gives the engine its vectors, colors and scalar helpers as plain values: operations return a new
 * value, except the compound assignments, which change their left side. There is no shared state,
 * so calls need no particular order. The interpolation functions clamp t to 0..1, apart from
 * lerpUnclamped. The angle helpers build on each other: lerpAngle uses deltaAngle, which wraps
 * with repeat.
 */
#pragma once

// Small value types and scalar helpers shared by every engine layer.
// Angles are degrees unless a name says otherwise; 2D angles are counter-clockwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, component by component, so results that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
  // callers can't count on a result of length 1.
  Vec2 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    // A t of 1.5 acts as 1, so the result doesn't run past b.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Counter-clockwise rotation by `degrees`.
  Vec2 rotated(float degrees) const {
    // (1, 0) turned by 90 degrees gives (0, 1), up to float rounding.
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {x * c - y * s, x * s + y * c};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
  // Sets z to 0, so assigning a Vec2 to an existing Vec3 also clears its old z.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor): as 2D code expects

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Linear RGBA, each channel 0..1.
struct Color {
  // A default Color is opaque white, not transparent; clear() gives the latter.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;
  static constexpr Color lerp(Color p, Color q, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color fromRgba8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
    // Scales only, with no gamma conversion: 255 becomes 1 and 51 becomes 0.2.
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  // "#RRGGBB" or "#RRGGBBAA" (either case), or nullopt: scene data and rich text.
  static constexpr std::optional<Color> fromHex(std::string_view text) {
    // Both allowed lengths leave an even number of digits after '#', so text[i + 1] below stays in
    // range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the form without alpha digits is opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < text.size(); i += 2) {
      const int hi = hexDigit(text[i]);
      const int lo = hexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // i takes the values 1, 3, 5 and 7, so i / 2 gives 0 to 3. In "#FF8000" the pair "80" at i =
      // 3 puts 8 * 16 + 0 = 128 in bytes[1].
      bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return fromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
  }

 private:
  static constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

namespace mathf {

constexpr float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Tells how far v lies from a to b: 10, 20, 15 gives 0.5. A reversed range works too, and an empty
// one gives 0 rather than dividing by zero.
constexpr float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
// With a maxDelta of 0 or more it never overshoots: 0 towards 10 by 3 gives 3, and 9 towards 10 by
// 3 gives 10.
constexpr float moveTowards(float current, float target, float maxDelta) {
  if (target - current <= maxDelta && current - target <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 around 1000, but stays at least
  // 1e-6 so that values near 0 can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Wraps `t` into [0, length).
inline float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Degrees in [0, 360).
inline float normalizeDegrees(float degrees) {
  // Most angles are at most a turn away; fmod only for the rest.
  if (degrees >= 0.0f && degrees < 360.0f) return degrees;
  if (degrees < 0.0f && degrees >= -360.0f) {
    const float r = degrees + 360.0f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 in the addition, which lies
    // outside the range, so it becomes 0.
    return r >= 360.0f ? 0.0f : r;
  }
  if (degrees >= 360.0f && degrees < 720.0f) return degrees - 360.0f;
  // fmod keeps the sign of its input: -725 gives -5, which the next line turns into 355.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}
// Shortest signed difference from `current` to `target`, in (-180, 180].
inline float deltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 is over half a turn and becomes -20.
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// Takes the short way round and doesn't wrap the result: 350 to 10 at t = 0.5 gives 360, not 0.
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

}  // namespace mathf
