#pragma once

// Renderer over an SDL_Renderer: a window's (accelerated, vsync) or a software one
// drawing into an RGBA SDL_Surface in memory (headless). Text is composed from glyphs
// that SDL2_ttf renders once (GlyphCache).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/deferred_frame.h"
#include "engine/render/renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// On a software target whose pixels are bytes of eight bits a frame is recorded and
// drawn in one go at its end (DeferredFrame), each pixel written about once whatever
// lies behind it; elsewhere each call draws at once.
class SdlRenderer : public Renderer, private DeferredFrame::BarrierPainter {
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

  // Text of a recorded frame blended by SDL itself rather than straight into the
  // target's pixels with the same arithmetic (tests compare the two).
  void drawTextThroughSdl(bool on) { textThroughSdl_ = on; }

  // Cached glyphs (diagnostics and tests).
  std::size_t cachedGlyphCount() const { return glyphs_.glyphCount(); }

 private:
  // Text and blended vertex colours in a recorded frame, drawn by SDL in its place.
  struct Barrier {
    bool geometry = false;
    int first = 0;  // into geometry_, or the index in texts_
    int count = 0;
    DeferredFrame::Clip clip;
  };
  struct TextDraw {
    int font = 0;
    int pixelSize = 0;
    bool bold = false;
    int textOffset = 0;  // in textBytes_
    int textLength = 0;
    int x = 0;
    int y = 0;
    Color color;
  };

  // Fills triangles of one colour each straight into a software target's pixels;
  // false (nothing drawn) when the target is not one or a triangle is not of one colour.
  bool rasterizeIntoTarget(const RenderVertex* vertices, int count);
  // The triangles through SDL_RenderGeometry, opaque ones unblended.
  void drawThroughSdl(const RenderVertex* vertices, int count);
  // Adds the triangles to the frame's counts.
  void countRuns(const RenderVertex* vertices, int count);
  static bool flatTriangles(const RenderVertex* vertices, int count);
  // The software target when its channels are whole bytes of a 32-bit pixel.
  SDL_Surface* pixelTarget() const;
  // Calls draw(raster, target) over the canvas's pixels of the locked target, after
  // what SDL has queued; false when there is no such target.
  template <typename Draw>
  bool withCanvasPixels(Draw&& draw);
  // Draws the recorded frame (once; later calls do nothing until the next frame).
  void resolveFrame();
  void drawBarrier(int index) override;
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
  bool deferred_ = false;  // this frame is recorded and resolved at its end
  DeferredFrame frame_;
  DeferredFrame::Clip clip_;
  std::vector<Barrier> barriers_;
  std::vector<TextDraw> texts_;
  std::string textBytes_;
  std::vector<RenderVertex> geometry_;
  SDL_Surface* resolveTarget_ = nullptr;  // locked while a frame resolves
  PixelRasterizer* resolveRaster_ = nullptr;  // the canvas's pixels while a frame resolves
  bool textThroughSdl_ = false;
  GlyphCache glyphs_;
  FrameStats stats_;
};
