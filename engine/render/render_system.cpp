/*
 * Drives one frame from world drawables and UI canvases down to the renderer, and turns a finished
 * frame into a PNG. The draw step goes through renderFrame(), which begins the frame and leaves it
 * open, so its caller must follow with endFrame(). A capture reads the pixels between those two
 * calls. The pixel buffer and its has-capture flag carry a frame from the capturing step to a
 * later PNG write.
 */
#include "engine/render/render_system.h"

#include <png.h>

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/lazy_library.h"
#include "engine/render/camera.h"
#include "engine/render/world_drawable.h"

namespace {
constexpr std::size_t kInitialDrawables = 4096;
}  // namespace

// `renderer` must not be null, because the body and context_ dereference it; both factories check
// before constructing. context_ binds to the member, as the parameter is already moved from, and
// this relies on renderer_ being declared before context_.
RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)), context_(*renderer_) {
  cameras_.reserve(8);
  drawables_.reserve(kInitialDrawables);
  Input::setScreenSize({static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())});
}

RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::createForWindow(SDL_Window* window) {
  std::unique_ptr<Renderer> r = Renderer::createForWindow(window);
  return r ? std::make_unique<RenderSystem>(std::move(r)) : nullptr;
}

std::unique_ptr<RenderSystem> RenderSystem::createHeadless(int width, int height) {
  std::unique_ptr<Renderer> r = Renderer::createHeadless(width, height);
  return r ? std::make_unique<RenderSystem>(std::move(r)) : nullptr;
}

void RenderSystem::drawWorld() {
  cameras_.clear();
  for (int i = 0; i < Camera::allCamerasCount(); ++i) cameras_.push_back(Camera::allCameras(i));
  // Insertion sort: stable and allocation-free for the handful of cameras.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    // The strict comparison keeps cameras of equal depth in their listed order. The lowest depth
    // ends up first, supplies the clear colour and is drawn over by the others.
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  }
  renderer_->beginFrame(cameras_.empty() ? Color::black() : cameras_.front()->backgroundColor);
  // The frame has already begun here, so the UI can still be drawn into it.
  if (cameras_.empty()) return;

  // Each drawable's order is asked once; the list comes in registration order, so it is
  // sorted only when some order falls below one before it.
  drawables_.clear();
  bool sorted = true;
  for (WorldDrawable* d : WorldDrawable::all()) {
    if (!d->drawEnabled()) continue;
    const OrderedDrawable entry{d->drawOrder(), d->registrationSequence(), d};
    // Comparing with the last entry is enough: orders 0, 5, 5 stay sorted, and a following 2
    // clears the flag for good.
    sorted = sorted && (drawables_.empty() || drawables_.back().order <= entry.order);
    drawables_.push_back(entry);
  }
  // std::sort does not allocate; the sequence number makes the order total.
  if (!sorted) {
    std::sort(drawables_.begin(), drawables_.end(), [](const OrderedDrawable& a, const OrderedDrawable& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
  }
  for (const Camera* camera : cameras_) {
    context_.beginWorld(*camera);
    for (const OrderedDrawable& d : drawables_) d.drawable->draw(context_);
    context_.flush();
  }
}

void RenderSystem::renderFrame() {
  const Vec2 size{static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
  if (Input::screenSize() != size) Input::setScreenSize(size);
  drawWorld();
  ui_.drawCanvases(context_);
  // Triangles still batched after the last canvas would otherwise miss the readback or the
  // present.
  context_.flush();
}

void RenderSystem::draw() {
  // Tested before drawsEveryFrame_, so a requested capture renders even when ordinary frames are
  // skipped. capture() ends the frame itself, hence the early return.
  if (captureNext_) {
    captureNext_ = false;
    hasCapture_ = capture(pixels_);
    return;
  }
  if (!drawsEveryFrame_) return;
  renderFrame();
  renderer_->endFrame();
}

bool RenderSystem::capture(std::vector<std::uint8_t>& rgba) {
  renderFrame();
  // Must precede endFrame(): SDL does not keep the back buffer's contents valid after presenting.
  const bool ok = renderer_->readPixels(rgba);
  renderer_->endFrame();
  return ok;
}

bool RenderSystem::savePng(const std::string& path) {
  // A failed capture clears the flag, and saveCapturedPng() then logs it and returns false.
  hasCapture_ = capture(pixels_);
  return saveCapturedPng(path);
}

bool RenderSystem::saveCapturedPng(const std::string& path) {
  if (!hasCapture_) {
    Log::error("screenshot failed: cannot read the frame");
    return false;
  }
  if (!lazyLibraryLoads(LazyLibrary::Png)) {
    Log::error("screenshot failed: libpng cannot be loaded");
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width());
  image.height = static_cast<png_uint_32>(height());
  image.format = PNG_FORMAT_RGBA;
  // Fast filtering and compression: the flat-coloured art compresses well either way,
  // and the default effort was a quarter of a headless run with a screenshot.
  image.flags = PNG_IMAGE_FLAG_FAST;
  // The zero row stride tells libpng that rows are tightly packed, width * 4 bytes each for RGBA.
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr) == 0) {
    Log::error("screenshot failed: cannot write " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}
