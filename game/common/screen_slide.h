#pragma once

class Image;

// A screen shows by moving its background `bk` to the local position (0, 1) and hides
// by moving it to (0, -1100), each a tween of the local position on scaled time.
namespace ScreenSlide {
inline constexpr float kSeconds = 0.3f;
void in(Image* bk, float seconds = kSeconds);
void out(Image* bk, float seconds = kSeconds);
}  // namespace ScreenSlide
