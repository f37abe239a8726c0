#pragma once

// What a drawable draws through: the current space (a world camera, or a canvas whose
// units are screen pixels) and shape helpers that batch triangles for the renderer.
//
// Points given to the helpers are in the current space: world units for world
// drawables, UI world space (screen pixels, origin bottom-left) for the UI. Widths are
// in the same units. The helpers keep their buffers between frames, so a steady frame
// allocates nothing. Shapes, segments and triangles that fall wholly outside the
// target are dropped before any vertex is made, so what costs is what is on screen
// (plus one projection per point given).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

class Camera;

class RenderContext {
 public:
  explicit RenderContext(Renderer& renderer);

  Renderer& renderer() { return *renderer_; }

  // World space seen through `camera`.
  void beginWorld(const Camera& camera);
  // Screen space in pixels, origin bottom-left (the UI's world space).
  void beginScreen();
  const Camera* camera() const { return camera_; }

  // Current-space point to target pixels (origin top-left, y down).
  Vec2 toPixels(Vec3 point) const;
  // Target pixels per unit of the current space at the depth of `point`.
  float pixelsPerUnit(Vec3 point) const;
  // False when the point is behind the camera's near plane.
  bool inFront(Vec3 point) const;
  // The world x that the screen's left and right edges show at depth `z` through the
  // camera; false in screen space or behind the near plane.
  bool visibleWorldX(float z, float& left, float& right) const;

  // A buffer of at least `count` points for a drawable to fill, valid until the next
  // call. Grows only when a larger one is asked for.
  std::span<Vec3> scratchPoints(std::size_t count);

  void fillTriangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  void fillQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  // A convex polygon (fan from the first point).
  void fillConvex(std::span<const Vec3> points, Color color);
  // A simple polygon, convex or concave, either winding (ear clipping).
  void fillPolygon(std::span<const Vec3> points, Color color);
  void fillCircle(Vec3 center, float radius, Color color, int segments = 32);
  // The band between two circles; its inner edge meets a fillCircle of `innerRadius`
  // with the same centre and segments exactly (no gap, no pixel covered twice).
  void fillRing(Vec3 center, float outerRadius, float innerRadius, Color color, int segments = 32);
  // Rounded rectangle from its four corners (bottom-left, top-left, top-right,
  // bottom-right); `radius` in current-space units, 0 for sharp corners.
  void fillRoundedRect(const Vec3 (&corners)[4], float radius, Color color);
  void drawLine(Vec3 a, Vec3 b, float width, Color color);
  void drawPolyline(std::span<const Vec3> points, float width, Color color, bool closed = false);
  // A surface polyline filled straight down (in current-space y) to `baseY`.
  void fillStrip(std::span<const Vec3> surface, float baseY, Color color);

  // Triangles already in pixels (the guide mask and text backgrounds).
  void fillPixelQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);

  // Sends the batched triangles to the renderer (before text, clip changes, frame end).
  void flush();

 private:
  struct Rgba8 {
    std::uint8_t r, g, b, a;
  };
  static Rgba8 rgba8(Color color);
  void pushPixel(Vec2 p, Rgba8 color);
  // The pixel-space primitives every helper ends in; each drops what is off screen.
  void pushTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color);
  void pushQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba8 color);
  void pushLine(Vec2 a, Vec2 b, float halfWidthA, float halfWidthB, Rgba8 color);
  void fillPixelCircle(Vec2 center, float radius, Rgba8 color, int segments);
  void fillPixelRing(Vec2 center, float outer, float inner, Rgba8 color, int segments);
  // Blocks under the quads of a strip run between surface points `first` and `last`
  // (in polygon_), down to `bottom` (fillStrip).
  void pushStripBlocks(std::size_t first, std::size_t last, float bottom, Rgba8 color);
  // True when the pixel box lies wholly outside the target.
  bool offScreen(float minX, float minY, float maxX, float maxY) const;

  Renderer* renderer_;
  const Camera* camera_ = nullptr;
  float screenWidth_ = 0.0f;
  float screenHeight_ = 0.0f;
  // Perspective of the current camera: pixel = centre + (p - eye) * focal / depth.
  Vec3 eye_{};
  float focal_ = 1.0f;
  float centerX_ = 0.0f;
  float centerY_ = 0.0f;
  float nearClip_ = 0.01f;
  std::vector<RenderVertex> vertices_;
  std::vector<Vec3> scratch_;
  std::vector<Vec2> polygon_;
  std::vector<Vec2> basePixels_;
  std::vector<float> halfWidths_;
  std::vector<int> indices_;
};
