#pragma once

// Fills flat-coloured triangles straight into 32-bit pixels: what SDL's software
// renderer would do for them, at the speed of a row fill. SDL's triangle filler tests
// every pixel of a triangle's bounding box, and on targets without a format of its own
// (RGBA32 among them) fills even opaque rectangles through its generic blender; a row
// of one colour is one std::fill here.
//
// Coverage: a pixel is inside when its centre is (left and top edges in, right and
// bottom edges out), so triangles sharing an edge never cover a pixel twice and a
// translucent mesh blends every pixel once. Opaque triangles overwrite; translucent
// ones blend over the target ("over", the target's alpha included), with the same
// integer rounding for every channel. Nothing allocates.

#include <cstdint>

#include "engine/render/renderer.h"

// Where each 8-bit channel sits in a 32-bit pixel (bit shifts); alphaShift < 0 for a
// target without alpha.
struct PixelLayout {
  int redShift = 0;
  int greenShift = 8;
  int blueShift = 16;
  int alphaShift = 24;
};

class PixelRasterizer {
 public:
  // `pixels` rows are `pitchBytes` apart; drawing keeps to the target and the clip.
  PixelRasterizer(void* pixels, int width, int height, int pitchBytes, PixelLayout layout);

  // Restricts drawing to a pixel rectangle (intersected with the target).
  void setClip(int x, int y, int w, int h);

  // One triangle in pixel coordinates, in the colour of its first vertex.
  void fillTriangle(const RenderVertex* triangle);

  // The target's pixel for an opaque colour.
  std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

  // Pixels filled or blended so far.
  std::int64_t pixelsWritten() const { return pixelsWritten_; }

  // `count` pixels from `pixel` on set to `color`.
  static void fillPixels(std::uint32_t* pixel, int count, std::uint32_t color);

 private:
  void fillRow(int row, int first, int end, std::uint32_t color, std::uint32_t alpha);

  std::uint8_t* pixels_;
  int width_;
  int height_;
  int pitch_;
  PixelLayout layout_;
  int clipLeft_ = 0;
  int clipTop_ = 0;
  int clipRight_ = 0;
  int clipBottom_ = 0;
  std::int64_t pixelsWritten_ = 0;
};
