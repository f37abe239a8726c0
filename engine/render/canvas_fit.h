#pragma once

// Where a fixed-aspect canvas sits in a drawing target of any size: the largest
// rectangle of that aspect, centred, with bars above and below (letterbox) or left and
// right (pillarbox) filling the rest. A window keeps the game's 16:9 canvas this way
// whatever its size, so the world and the UI are never stretched.

struct CanvasRect {
  // The canvas in target pixels (origin top-left).
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The whole target in pixels.
  int targetWidth = 0;
  int targetHeight = 0;

  bool fillsTarget() const { return x == 0 && y == 0 && width == targetWidth && height == targetHeight; }
};

inline constexpr int kCanvasAspectWidth = 16;
inline constexpr int kCanvasAspectHeight = 9;

// The canvas of aspect aspectWidth:aspectHeight in a target of the given size; an empty
// target (a minimised window) gives an empty canvas.
CanvasRect fitCanvas(int targetWidth, int targetHeight, int aspectWidth = kCanvasAspectWidth,
                     int aspectHeight = kCanvasAspectHeight);
