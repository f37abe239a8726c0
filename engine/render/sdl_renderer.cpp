#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/lazy_library.h"
#include "engine/platform/resources.h"
#include "engine/render/pixel_rasterizer.h"

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(mathf::clamp01(v) * 255.0f)); }

// Without a graphics device (a virtual display, a machine without drivers) OpenGL is
// rasterised on the CPU: a tenth of a second to start and more time per frame than
// SDL's own software renderer needs for these flat shapes.
bool graphicsDevicePresent() {
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidiactl", error);
}

bool opaqueTriangle(const RenderVertex* v) { return (v[0].a & v[1].a & v[2].a) == 255; }

bool sameColor(const RenderVertex& a, const RenderVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles of one colour that make an upright rectangle: six corners on two x and
// two y values. SDL's software renderer fills such a pair as a rectangle.
bool rectanglePair(const RenderVertex* v) {
  float xs[2] = {v[0].x, v[0].x};
  float ys[2] = {v[0].y, v[0].y};
  for (int i = 1; i < 6; ++i) {
    if (!sameColor(v[i], v[0])) return false;
    if (v[i].x != xs[0]) {
      if (xs[1] != xs[0] && v[i].x != xs[1]) return false;
      xs[1] = v[i].x;
    }
    if (v[i].y != ys[0]) {
      if (ys[1] != ys[0] && v[i].y != ys[1]) return false;
      ys[1] = v[i].y;
    }
  }
  return xs[0] != xs[1] && ys[0] != ys[1];
}

enum class Run { OpaqueTriangles, OpaqueRectangles, Translucent };

// The kind of what starts at `v` and how many vertices it takes (3 or 6).
Run runAt(const RenderVertex* v, int remaining, int& size) {
  size = 3;
  if (!opaqueTriangle(v)) return Run::Translucent;
  if (remaining >= 6 && rectanglePair(v)) {
    size = 6;
    return Run::OpaqueRectangles;
  }
  return Run::OpaqueTriangles;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool keepCanvasAspect)
    : renderer_(renderer), surface_(surface), keepCanvasAspect_(keepCanvasAspect), glyphs_(renderer) {
  // SDL's software renderer presents at once whatever its flags say.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    pacesFrames_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software_;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // One white texel: every texture coordinate of a RenderVertex samples white, so the
  // vertex colours come through unchanged. Without it translucent triangles blend
  // untextured, which is slower and allocates on the software renderer.
  if (SDL_Surface* texel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32)) {
    SDL_FillRect(texel, nullptr, 0xffffffffu);
    white_ = SDL_CreateTextureFromSurface(renderer_, texel);
    SDL_FreeSurface(texel);
    if (white_ != nullptr) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
  rectangles_.reserve(1 << 12);
  barriers_.reserve(256);
  texts_.reserve(256);
  textBytes_.reserve(1 << 12);
  geometry_.reserve(1 << 10);
}

SdlRenderer::~SdlRenderer() {
  glyphs_.clear();  // its textures belong to the renderer
  if (white_ != nullptr) SDL_DestroyTexture(white_);
  SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

CanvasRect SdlRenderer::canvasRect() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (!keepCanvasAspect_) return {0, 0, w, h, w, h};
  return fitCanvas(w, h);
}

int SdlRenderer::width() const { return canvasRect().width; }

int SdlRenderer::height() const { return canvasRect().height; }

void SdlRenderer::beginFrame(Color clearColor) {
  stats_ = {};
  frameCanvas_ = canvasRect();
  clip_ = {};
  barriers_.clear();
  texts_.clear();
  textBytes_.clear();
  geometry_.clear();
  // Everything drawn afterwards is relative to the canvas and clipped to it; clearing
  // ignores the viewport, so the bars are cleared black and the canvas filled after.
  const SDL_Rect viewport{frameCanvas_.x, frameCanvas_.y, frameCanvas_.width, frameCanvas_.height};
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_RenderSetClipRect(renderer_, nullptr);
  deferred_ = software_ && pixelTarget() != nullptr;
  if (!frameCanvas_.fillsTarget()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (deferred_) {
    // The canvas is cleared as the frame is resolved, only where nothing covers it.
    frame_.begin(channel(clearColor.r), channel(clearColor.g), channel(clearColor.b));
    return;
  }
  stats_.pixels = static_cast<std::int64_t>(frameCanvas_.width) * frameCanvas_.height;
  SDL_SetRenderDrawColor(renderer_, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b), 255);
  if (frameCanvas_.fillsTarget()) {
    SDL_RenderClear(renderer_);
  } else {
    SDL_RenderFillRect(renderer_, nullptr);
  }
}

void SdlRenderer::drawTriangles(const RenderVertex* vertices, int count) {
  count -= count % 3;
  if (count <= 0) return;
  if (deferred_) {
    // One call of a recorded frame is one batch.
    ++stats_.batches;
    stats_.triangles += count / 3;
    // One pass: whether every triangle is of one colour, and how many blend.
    bool flat = true;
    int blended = 0;
    for (int i = 0; i < count; i += 3) {
      const RenderVertex* v = vertices + i;
      flat = flat && sameColor(v[0], v[1]) && sameColor(v[0], v[2]);
      blended += opaqueTriangle(v) ? 0 : 1;
    }
    stats_.blendedTriangles += blended;
    if (flat) {
      frame_.addTriangles(vertices, count, clip_);
      return;
    }
    // Blended vertex colours: SDL draws them at their place in the frame.
    float minX = vertices[0].x;
    float maxX = minX;
    float minY = vertices[0].y;
    float maxY = minY;
    for (int i = 1; i < count; ++i) {
      minX = std::min(minX, vertices[i].x);
      maxX = std::max(maxX, vertices[i].x);
      minY = std::min(minY, vertices[i].y);
      maxY = std::max(maxY, vertices[i].y);
    }
    const int left = static_cast<int>(std::floor(std::max(minX, -1.0f))) - 1;
    const int top = static_cast<int>(std::floor(std::max(minY, -1.0f))) - 1;
    const int right = static_cast<int>(std::ceil(std::min(maxX, static_cast<float>(frameCanvas_.width) + 1.0f))) + 1;
    const int bottom = static_cast<int>(std::ceil(std::min(maxY, static_cast<float>(frameCanvas_.height) + 1.0f))) + 1;
    Barrier barrier;
    barrier.geometry = true;
    barrier.first = static_cast<int>(geometry_.size());
    barrier.count = count;
    barrier.clip = clip_;
    geometry_.insert(geometry_.end(), vertices, vertices + count);
    barriers_.push_back(barrier);
    frame_.addBarrier(left, top, right - left, bottom - top);
    return;
  }
  // On a software target every triangle of one colour is filled straight into its
  // pixels (see PixelRasterizer): SDL's filler costs several times more per pixel, and
  // allocates a scratch surface for every untextured blended triangle.
  const bool rasterized = rasterizeIntoTarget(vertices, count);
  countRuns(vertices, count);
  if (!rasterized) drawThroughSdl(vertices, count);
}

void SdlRenderer::countRuns(const RenderVertex* vertices, int count) {
  int start = 0;
  while (start < count) {
    int size = 0;
    const Run run = runAt(vertices + start, count - start, size);
    int end = start + size;
    while (end < count) {
      int next = 0;
      if (runAt(vertices + end, count - end, next) != run) break;
      end += next;
    }
    ++stats_.batches;
    stats_.triangles += (end - start) / 3;
    if (run == Run::Translucent) stats_.blendedTriangles += (end - start) / 3;
    start = end;
  }
}

void SdlRenderer::drawThroughSdl(const RenderVertex* vertices, int count) {
  // Opaque triangles go without blending (blending opaque pixels is wasted work on any
  // back end), and opaque rectangles go in calls of their own: SDL's software renderer
  // fills them as rectangles, and allocates scratch surfaces for a triangle that
  // follows a rectangle in one call. The order of the triangles is kept.
  int start = 0;
  while (start < count) {
    int size = 0;
    const Run run = runAt(vertices + start, count - start, size);
    int end = start + size;
    while (end < count) {
      int next = 0;
      if (runAt(vertices + end, count - end, next) != run) break;
      end += next;
    }
    const RenderVertex* batch = vertices + start;
    if (run == Run::OpaqueRectangles) batch = uprightRectangles(batch, end - start);
    SDL_Texture* texture = run == Run::Translucent && software_ ? white_ : nullptr;
    SDL_SetRenderDrawBlendMode(renderer_,
                               texture != nullptr || run != Run::Translucent ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(batch), end - start, nullptr, 0);
    start = end;
  }
}

bool SdlRenderer::flatTriangles(const RenderVertex* vertices, int count) {
  for (int i = 0; i < count; i += 3) {
    if (!sameColor(vertices[i], vertices[i + 1]) || !sameColor(vertices[i], vertices[i + 2])) return false;
  }
  return true;
}

SDL_Surface* SdlRenderer::pixelTarget() const {
  SDL_Surface* target = surface_ != nullptr ? surface_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
  if (target == nullptr) return nullptr;
  const SDL_PixelFormat& f = *target->format;
  const bool bytesOfEight = f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 &&
                            (f.Amask == 0 || f.Aloss == 0) && f.Rshift % 8 == 0 && f.Gshift % 8 == 0 &&
                            f.Bshift % 8 == 0 && f.Ashift % 8 == 0;
  return bytesOfEight ? target : nullptr;
}

template <typename Draw>
bool SdlRenderer::withCanvasPixels(Draw&& draw) {
  SDL_Surface* target = pixelTarget();
  if (target == nullptr) return false;
  // What SDL has queued lands first.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  // Vertices and the clip rectangle are relative to the canvas: the rasterizer sees
  // the canvas's part of the target's pixels.
  SDL_Rect canvas{frameCanvas_.x, frameCanvas_.y, frameCanvas_.width, frameCanvas_.height};
  const SDL_Rect whole{0, 0, target->w, target->h};
  if (SDL_IntersectRect(&canvas, &whole, &canvas)) {
    const SDL_PixelFormat& f = *target->format;
    auto* canvasPixels = static_cast<std::uint8_t*>(target->pixels) +
                         static_cast<std::ptrdiff_t>(canvas.y) * target->pitch +
                         static_cast<std::ptrdiff_t>(canvas.x) * f.BytesPerPixel;
    PixelRasterizer raster(canvasPixels, canvas.w, canvas.h, target->pitch,
                           PixelLayout{f.Rshift, f.Gshift, f.Bshift, f.Amask != 0 ? f.Ashift : -1});
    draw(raster, target);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

bool SdlRenderer::rasterizeIntoTarget(const RenderVertex* vertices, int count) {
  if (!software_ || !flatTriangles(vertices, count)) return false;
  return withCanvasPixels([&](PixelRasterizer& raster, SDL_Surface*) {
    if (SDL_RenderIsClipEnabled(renderer_)) {
      SDL_Rect clip{};
      SDL_RenderGetClipRect(renderer_, &clip);
      raster.setClip(clip.x, clip.y, clip.w, clip.h);
    }
    for (int i = 0; i < count; i += 3) raster.fillTriangle(vertices + i);
    stats_.pixels += raster.pixelsWritten();
  });
}

void SdlRenderer::resolveFrame() {
  if (!deferred_ || frame_.empty()) return;
  resolveTarget_ = nullptr;
  withCanvasPixels([&](PixelRasterizer& raster, SDL_Surface* target) {
    resolveTarget_ = target;
    resolveRaster_ = &raster;
    stats_.pixels += frame_.resolve(raster, *this);
    resolveTarget_ = nullptr;
    resolveRaster_ = nullptr;
  });
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawBarrier(int index) {
  const Barrier& barrier = barriers_[static_cast<std::size_t>(index)];
  if (!barrier.geometry && resolveRaster_ != nullptr && !textThroughSdl_) {
    // Text blended straight into the pixels: SDL's generic blitter costs several times
    // more per pixel, and each glyph copy is a round through its command queue.
    const TextDraw& t = texts_[static_cast<std::size_t>(barrier.first)];
    PixelRasterizer& raster = *resolveRaster_;
    if (barrier.clip.on) {
      raster.setClip(barrier.clip.x, barrier.clip.y, barrier.clip.w, barrier.clip.h);
    } else {
      raster.clearClip();
    }
    std::int64_t pixels = 0;
    const bool drawn = glyphs_.drawInto(raster, t.font, t.pixelSize, t.bold,
                                        std::string_view(textBytes_).substr(static_cast<std::size_t>(t.textOffset),
                                                                            static_cast<std::size_t>(t.textLength)),
                                        t.x, t.y, t.color, pixels);
    raster.clearClip();
    if (drawn) {
      stats_.pixels += pixels;
      return;
    }
  }
  if (resolveTarget_ != nullptr && SDL_MUSTLOCK(resolveTarget_)) SDL_UnlockSurface(resolveTarget_);
  if (barrier.clip.on) {
    const SDL_Rect rect{barrier.clip.x, barrier.clip.y, barrier.clip.w, barrier.clip.h};
    SDL_RenderSetClipRect(renderer_, &rect);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  if (barrier.geometry) {
    drawThroughSdl(geometry_.data() + barrier.first, barrier.count);
  } else {
    const TextDraw& t = texts_[static_cast<std::size_t>(barrier.first)];
    stats_.pixels += glyphs_.draw(t.font, t.pixelSize, t.bold,
                                  std::string_view(textBytes_).substr(static_cast<std::size_t>(t.textOffset),
                                                                      static_cast<std::size_t>(t.textLength)),
                                  t.x, t.y, t.color);
  }
  SDL_RenderFlush(renderer_);
  if (resolveTarget_ != nullptr && SDL_MUSTLOCK(resolveTarget_)) SDL_LockSurface(resolveTarget_);
}

const RenderVertex* SdlRenderer::uprightRectangles(const RenderVertex* pairs, int count) {
  // SDL fills a rectangle given with its corners in another order (mirrored) as a
  // flipped copy through scratch surfaces; top-left, top-right, bottom-right,
  // bottom-left it fills in place.
  rectangles_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; i += 6) {
    const RenderVertex* v = pairs + i;
    float minX = v[0].x;
    float maxX = v[0].x;
    float minY = v[0].y;
    float maxY = v[0].y;
    for (int k = 1; k < 6; ++k) {
      minX = std::min(minX, v[k].x);
      maxX = std::max(maxX, v[k].x);
      minY = std::min(minY, v[k].y);
      maxY = std::max(maxY, v[k].y);
    }
    RenderVertex* out = rectangles_.data() + i;
    const float xs[6] = {minX, maxX, maxX, minX, maxX, minX};
    const float ys[6] = {minY, minY, maxY, minY, maxY, maxY};
    for (int k = 0; k < 6; ++k) {
      out[k] = v[0];
      out[k].x = xs[k];
      out[k].y = ys[k];
    }
  }
  return rectangles_.data();
}

void SdlRenderer::setClip(int x, int y, int w, int h) {
  clip_ = w > 0 && h > 0 ? DeferredFrame::Clip{x, y, w, h, true} : DeferredFrame::Clip{};
  if (w <= 0 || h <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

int SdlRenderer::fontId(std::string_view resourcePath) { return glyphs_.fontId(resourcePath); }

TextExtent SdlRenderer::measureText(int font, int pixelSize, bool bold, std::string_view utf8) {
  return glyphs_.measure(font, pixelSize, bold, utf8);
}

void SdlRenderer::drawText(int font, int pixelSize, bool bold, std::string_view utf8, int x, int y, Color color) {
  if (!deferred_) {
    stats_.pixels += glyphs_.draw(font, pixelSize, bold, utf8, x, y, color);
    return;
  }
  if (color.a <= 0.0f || utf8.empty()) return;
  // Drawn by SDL at its place in the frame; the box holds every glyph with room to spare.
  const TextExtent extent = glyphs_.measure(font, pixelSize, bold, utf8);
  if (extent.width <= 0) return;
  constexpr int kSpare = 4;
  const int height = std::max(extent.height, 2 * pixelSize);
  // Text wholly off the canvas (a screen slid out of view) draws nothing.
  if (x + extent.width + kSpare <= 0 || y + height + kSpare <= 0 || x - kSpare >= frameCanvas_.width ||
      y - kSpare >= frameCanvas_.height)
    return;
  TextDraw t;
  t.font = font;
  t.pixelSize = pixelSize;
  t.bold = bold;
  t.textOffset = static_cast<int>(textBytes_.size());
  t.textLength = static_cast<int>(utf8.size());
  t.x = x;
  t.y = y;
  t.color = color;
  textBytes_.append(utf8);
  Barrier barrier;
  barrier.first = static_cast<int>(texts_.size());
  barrier.clip = clip_;
  texts_.push_back(t);
  barriers_.push_back(barrier);
  frame_.addBarrier(x - kSpare, y - kSpare, extent.width + 2 * kSpare, height + 2 * kSpare);
}

void SdlRenderer::endFrame() {
  resolveFrame();
  SDL_RenderPresent(renderer_);
  glyphs_.endFrame();
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba) {
  const CanvasRect canvas = canvasRect();
  const int w = canvas.width;
  const int h = canvas.height;
  if (w <= 0 || h <= 0) return false;
  resolveFrame();
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Without a rectangle SDL reads the viewport: the canvas, without the bars.
  const SDL_Rect viewport{canvas.x, canvas.y, w, h};
  SDL_RenderSetViewport(renderer_, &viewport);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
  SDL_Renderer* renderer = nullptr;
  if (graphicsDevicePresent() || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) {
    // The window's own pixels, not a texture that another renderer would draw.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }

  if (renderer == nullptr) {
    Log::error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(renderer, nullptr, true);
}

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
  if (!lazyLibraryLoads(LazyLibrary::Sdl)) return nullptr;
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::error(std::string("cannot create the headless target: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    Log::error(std::string("cannot create the headless renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(renderer, surface);
}
