#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Runs not drawn for this many frames are dropped once the cache is large.
constexpr std::uint64_t kStaleFrames = 120;
constexpr std::size_t kRunCacheSoftLimit = 512;

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(mathf::clamp01(v) * 255.0f)); }

std::uint64_t runHash(int font, int pixelSize, bool bold, std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  mix(static_cast<std::uint64_t>(font) & 0xffff);
  mix(static_cast<std::uint64_t>(pixelSize) & 0xffff);
  mix(bold ? 1 : 0);
  for (char c : text) mix(static_cast<unsigned char>(c));
  return h;
}

bool ttfReady() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    Log::error(std::string("text drawing is off: TTF_Init failed: ") + TTF_GetError());
    return false;
  }
  return true;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  runs_.reserve(kRunCacheSoftLimit);
  runIndex_.reserve(kRunCacheSoftLimit * 2);
  textBuffer_.reserve(1024);
  ttfReady();
}

SdlRenderer::~SdlRenderer() {
  for (TextRun& run : runs_) {
    if (run.texture != nullptr) SDL_DestroyTexture(run.texture);
  }
  if (TTF_WasInit() > 0) {
    for (auto& [key, font] : openFonts_) TTF_CloseFont(font);
  }
  SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::beginFrame(Color clearColor) {
  ++frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(const RenderVertex* vertices, int count) {
  if (count < 3) return;
  SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices), count - count % 3, nullptr, 0);
}

void SdlRenderer::setClip(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

int SdlRenderer::fontId(std::string_view resourcePath) {
  for (std::size_t i = 0; i < fontFiles_.size(); ++i) {
    if (fontFiles_[i].resourcePath == resourcePath) return fontFiles_[i].file.empty() ? -1 : static_cast<int>(i);
  }
  FontFile entry;
  entry.resourcePath = std::string(resourcePath);
  if (const auto found = Resources::findFont(resourcePath)) {
    entry.file = found->string();
  } else {
    Log::warning("no font found for \"" + entry.resourcePath + "\"; its texts are not drawn");
  }
  fontFiles_.push_back(std::move(entry));
  return fontFiles_.back().file.empty() ? -1 : static_cast<int>(fontFiles_.size() - 1);
}

TTF_Font* SdlRenderer::openFont(int font, int pixelSize) {
  const std::uint64_t key = (static_cast<std::uint64_t>(font) << 32) | static_cast<std::uint32_t>(pixelSize);
  if (const auto it = openFonts_.find(key); it != openFonts_.end()) return it->second;
  if (!ttfReady()) return nullptr;
  TTF_Font* opened = TTF_OpenFont(fontFiles_[static_cast<std::size_t>(font)].file.c_str(), pixelSize);
  if (opened == nullptr) {
    Log::warning("cannot open font " + fontFiles_[static_cast<std::size_t>(font)].file + ": " + TTF_GetError());
  }
  openFonts_.emplace(key, opened);
  return opened;
}

TextRunInfo SdlRenderer::textRun(int font, int pixelSize, bool bold, std::string_view utf8) {
  if (font < 0 || static_cast<std::size_t>(font) >= fontFiles_.size() || utf8.empty()) return {};
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::uint64_t hash = runHash(font, pixelSize, bold, utf8);
  if (const auto it = runIndex_.find(hash); it != runIndex_.end()) {
    TextRun& run = runs_[static_cast<std::size_t>(it->second)];
    if (run.font == font && run.pixelSize == pixelSize && run.bold == bold && run.text == utf8) {
      run.lastUsedFrame = frame_;
      return {it->second, run.width, run.height, run.ascent};
    }
  }
  TTF_Font* ttf = openFont(font, pixelSize);
  if (ttf == nullptr) return {};
  TTF_SetFontStyle(ttf, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  textBuffer_.assign(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, textBuffer_.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return {};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  TextRun run;
  run.width = surface->w;
  run.height = surface->h;
  SDL_FreeSurface(surface);
  if (texture == nullptr) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  run.texture = texture;
  run.text = textBuffer_;
  run.font = font;
  run.pixelSize = pixelSize;
  run.bold = bold;
  run.ascent = TTF_FontAscent(ttf);
  run.lastUsedFrame = frame_;
  int slot = 0;
  if (!freeRuns_.empty()) {
    slot = freeRuns_.back();
    freeRuns_.pop_back();
    runs_[static_cast<std::size_t>(slot)] = std::move(run);
  } else {
    slot = static_cast<int>(runs_.size());
    runs_.push_back(std::move(run));
  }
  // A hash collision replaces the older run in the index; it is rebuilt if drawn again.
  if (const auto it = runIndex_.find(hash); it != runIndex_.end()) {
    TextRun& old = runs_[static_cast<std::size_t>(it->second)];
    SDL_DestroyTexture(old.texture);
    old = TextRun{};
    freeRuns_.push_back(it->second);
    it->second = slot;
  } else {
    runIndex_.emplace(hash, slot);
  }
  const TextRun& made = runs_[static_cast<std::size_t>(slot)];
  return {slot, made.width, made.height, made.ascent};
}

void SdlRenderer::drawTextRun(int handle, float x, float y, float w, float h, Color color) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= runs_.size()) return;
  SDL_Texture* texture = runs_[static_cast<std::size_t>(handle)].texture;
  if (texture == nullptr || color.a <= 0.0f) return;
  SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
  SDL_SetTextureAlphaMod(texture, channel(color.a));
  const SDL_FRect dst{x, y, w, h};
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlRenderer::evictStaleRuns() {
  if (runIndex_.size() <= kRunCacheSoftLimit) return;
  for (auto it = runIndex_.begin(); it != runIndex_.end();) {
    TextRun& run = runs_[static_cast<std::size_t>(it->second)];
    if (frame_ - run.lastUsedFrame > kStaleFrames) {
      SDL_DestroyTexture(run.texture);
      run = TextRun{};
      freeRuns_.push_back(it->second);
      it = runIndex_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::endFrame() {
  SDL_RenderPresent(renderer_);
  evictStaleRuns();
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba) {
  const int w = width();
  const int h = height();
  if (w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    Log::error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(renderer, nullptr);
}

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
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
