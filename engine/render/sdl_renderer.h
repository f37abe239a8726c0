#pragma once

// Renderer over an SDL_Renderer: a window's (accelerated, vsync) or a software one
// drawing into an RGBA SDL_Surface in memory (headless). Text is composed from glyphs
// that SDL2_ttf renders once (GlyphCache).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class SdlRenderer : public Renderer {
 public:
  // Takes ownership of `renderer` and, if given, of the `surface` it draws into. With
  // `keepCanvasAspect` the canvas is the 16:9 area of the output (fitCanvas), drawn
  // through a viewport with black bars around it; otherwise it is the whole output.
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool keepCanvasAspect = false);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int width() const override;
  int height() const override;
  CanvasRect canvasRect() const override;
  void beginFrame(Color clearColor) override;
  void drawTriangles(const RenderVertex* vertices, int count) override;
  void setClip(int x, int y, int w, int h) override;
  int fontId(std::string_view resourcePath) override;
  TextExtent measureText(int font, int pixelSize, bool bold, std::string_view utf8) override;
  void drawText(int font, int pixelSize, bool bold, std::string_view utf8, int x, int y, Color color) override;
  void endFrame() override;
  bool readPixels(std::vector<std::uint8_t>& rgba) override;
  FrameStats frameStats() const override { return stats_; }
  bool pacesFrames() const override { return pacesFrames_; }

  // Cached glyphs (diagnostics and tests).
  std::size_t cachedGlyphCount() const { return glyphs_.glyphCount(); }

 private:
  // Fills triangles of one colour each straight into a software target's pixels;
  // false (nothing drawn) when the target is not one or a triangle is not of one colour.
  bool rasterizeIntoTarget(const RenderVertex* vertices, int count);
  // The rectangle pairs rewritten corner order first; valid until the next call.
  const RenderVertex* uprightRectangles(const RenderVertex* pairs, int count);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* white_ = nullptr;  // a 1x1 white texture that blends
  bool pacesFrames_ = false;
  bool software_ = false;  // SDL's software renderer: its target's pixels are ours to blend into
  bool keepCanvasAspect_ = false;
  CanvasRect frameCanvas_;  // the canvas of the frame being drawn (set by beginFrame)
  std::vector<RenderVertex> rectangles_;
  GlyphCache glyphs_;
  FrameStats stats_;
};
