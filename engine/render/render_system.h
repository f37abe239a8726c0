#pragma once

// Draws the frame in the engine's draw step: every enabled camera (by depth) sees the
// world drawables (WorldDrawable::all(), by drawOrder), then the UI canvases are drawn
// on top in their order, each in hierarchy order. With no camera the frame is cleared
// to black and only the UI is drawn.
//
// The target's size is published as Input::screenSize() at construction and at every
// draw, so the canvases and cameras always match the window (or headless image).
// Nothing here allocates once the text cache and buffers have warmed up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_painter.h"

struct SDL_Window;
class Camera;

class RenderSystem : public EngineSubsystem {
 public:
  explicit RenderSystem(std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  // nullptr (reason logged) when no renderer can be made.
  static std::unique_ptr<RenderSystem> createForWindow(SDL_Window* window);
  static std::unique_ptr<RenderSystem> createHeadless(int width, int height);

  // Renders and presents one frame (see setDrawsEveryFrame and captureNextFrame).
  void draw() override;
  // True also while frames are not drawn: the display-only work of the frame (drawn
  // poses, particles) keeps going, so a frame drawn on request looks as it would have.
  bool draws() const override { return true; }
  // False: the draw step renders nothing unless a capture is asked for (a headless run
  // that wants only its last frame). True by default.
  void setDrawsEveryFrame(bool every) { drawsEveryFrame_ = every; }
  // The next draw step renders the frame and keeps its pixels for saveCapturedPng().
  void captureNextFrame() { captureNext_ = true; }
  // Renders the frame into the target without presenting it.
  void renderFrame();
  // Renders the current state and writes it as an RGBA PNG; false (reason logged) when
  // the file cannot be written.
  bool savePng(const std::string& path);
  // Writes the frame kept by the last capture; false (reason logged) when there is none
  // or the file cannot be written.
  bool saveCapturedPng(const std::string& path);
  // The current state as RGBA8 rows, top row first.
  bool capture(std::vector<std::uint8_t>& rgba);

  Renderer& renderer() { return *renderer_; }
  int width() const { return renderer_->width(); }
  int height() const { return renderer_->height(); }

 private:
  void drawWorld();

  std::unique_ptr<Renderer> renderer_;
  RenderContext context_;
  UiPainter ui_;
  std::vector<Camera*> cameras_;
  // A drawable with its order, read once a frame.
  struct OrderedDrawable {
    int order;
    std::uint64_t sequence;
    class WorldDrawable* drawable;
  };
  std::vector<OrderedDrawable> drawables_;
  std::vector<std::uint8_t> pixels_;
  bool hasCapture_ = false;
  bool drawsEveryFrame_ = true;
  bool captureNext_ = false;
};
