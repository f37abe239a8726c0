#pragma once

// The drawing back end: coloured triangles and text in pixel coordinates with the
// origin at the top-left and y down (the target's own convention; RenderContext turns
// engine coordinates into these). One implementation draws to a window through an
// SDL_Renderer with vsync, the other (headless) to an RGBA surface in memory through
// SDL's software renderer, so both share every drawing path.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas_fit.h"
#include "engine/render/glyph_cache.h"

struct SDL_Window;

// Layout-compatible with SDL_Vertex (checked in the source).
struct RenderVertex {
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  float u = 0.0f;
  float v = 0.0f;
};

// What the frame so far sent to the target (benchmarks and tests).
struct FrameStats {
  int triangles = 0;
  int blendedTriangles = 0;  // triangles with some translucent vertex
  int batches = 0;           // geometry calls made to the back end
  // Pixels written to the canvas on a software target: cleared, filled, blended, and
  // the boxes of the glyphs drawn (0 where the back end does not count).
  std::int64_t pixels = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The canvas drawn into, in pixels: the whole target, or for a window the 16:9 area
  // that canvasRect() places in it.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Where the canvas lies in the whole target (the rest is drawn black).
  virtual CanvasRect canvasRect() const { return {0, 0, width(), height(), width(), height()}; }

  virtual void beginFrame(Color clearColor) = 0;
  // Triangle list: every three vertices make one triangle. Triangles with a
  // translucent vertex blend; opaque ones overwrite.
  virtual void drawTriangles(const RenderVertex* vertices, int count) = 0;
  // Restricts drawing to a pixel rectangle; width <= 0 clears the clip.
  virtual void setClip(int x, int y, int w, int h) = 0;
  // A font resolved through Resources::findFont; -1 when no font can be found.
  // Resolving allocates: callers keep the id.
  virtual int fontId(std::string_view resourcePath) = 0;
  // The box of `utf8` in font `font` at `pixelSize` (zero when there is nothing to draw).
  // Glyphs are rendered once and cached: measuring and drawing text made of glyphs
  // drawn before allocates nothing.
  virtual TextExtent measureText(int font, int pixelSize, bool bold, std::string_view utf8) = 0;
  // Draws `utf8` with the top-left of its measured box at pixel (x, y), tinted by `color`.
  virtual void drawText(int font, int pixelSize, bool bold, std::string_view utf8, int x, int y, Color color) = 0;
  virtual void endFrame() = 0;

  // The last finished frame as RGBA8 rows, top row first.
  virtual bool readPixels(std::vector<std::uint8_t>& rgba) = 0;
  // True when endFrame() waits for the display's refresh (vsync); a driver that shows
  // frames itself paces its loop otherwise.
  virtual bool pacesFrames() const { return false; }
  // Counts since the last beginFrame().
  virtual FrameStats frameStats() const { return {}; }

  // A window renderer: accelerated with vsync when the machine has a graphics device
  // (or SDL_RENDER_DRIVER names one), else SDL's software renderer drawing into the
  // window's own pixels; nullptr on failure, with the reason logged. It keeps a 16:9
  // canvas centred in the window, whatever the window's shape.
  static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
  // An in-memory RGBA target of the given size in pixels.
  static std::unique_ptr<Renderer> createHeadless(int width, int height);
};
