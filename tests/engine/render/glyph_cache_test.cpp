#include "engine/render/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/render/sdl_renderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 120;
constexpr int kLeft = 20;
constexpr int kTop = 10;
constexpr const char* kFont = "Fonts/SIMHEI";

// White text on black: each pixel's red channel is the text's coverage there.
std::vector<std::uint8_t> composed(Renderer& renderer, int font, int size, bool bold, const std::string& text) {
  renderer.beginFrame(Color::black());
  renderer.drawText(font, size, bold, text, kLeft, kTop, Color::white());
  std::vector<std::uint8_t> rgba;
  EXPECT_TRUE(renderer.readPixels(rgba));
  renderer.endFrame();
  return rgba;
}

// The same string rendered whole by SDL_ttf, as text was drawn before glyphs were cached.
std::vector<std::uint8_t> wholeString(const std::string& file, int size, bool bold, const std::string& text,
                                      int& width) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (font == nullptr) return rgba;
  TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (rendered == nullptr) return rgba;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  width = surface->w;
  for (int y = 0; y < surface->h && kTop + y < kHeight; ++y) {
    for (int x = 0; x < surface->w && kLeft + x < kWidth; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      rgba[(static_cast<std::size_t>(kTop + y) * kWidth + static_cast<std::size_t>(kLeft + x)) * 4] = p[3];
    }
  }
  SDL_FreeSurface(surface);
  return rgba;
}

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto file = Resources::findFont(kFont);
    if (!file) GTEST_SKIP() << "no font on this machine";
    fontFile = file->string();
    renderer = Renderer::createHeadless(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    font = renderer->fontId(kFont);
    ASSERT_GE(font, 0);
  }

  std::string fontFile;
  std::unique_ptr<Renderer> renderer;
  int font = -1;
};

// Composed from cached glyphs, a string measures and looks as SDL_ttf renders it whole:
// digits, Chinese beside Latin, bold and regular, a stray byte that is not UTF-8. Each
// pair is spaced as SDL_ttf spaces it, to the pixel; fractional kerning, rounded per
// pair, can drift a pixel or so over a long row of kerned capitals.
TEST_F(GlyphCacheTest, ComposedTextMatchesTheWholeStringRendering) {
  struct Case {
    std::string text;
    int size;
    bool bold;
    int widthSlack;
  };
  const Case cases[] = {
      {"38:99", 64, true, 1},   {"按住加速  Hold to ride", 36, true, 1},
      {"关卡 1", 30, false, 1}, {"bad\xff byte", 32, false, 1},
      {"II", 48, true, 1},      {"AVATAR To Ty", 40, false, 4},
  };
  for (const Case& c : cases) {
    int expectedWidth = 0;
    const std::vector<std::uint8_t> expected = wholeString(fontFile, c.size, c.bold, c.text, expectedWidth);
    const TextExtent extent = renderer->measureText(font, c.size, c.bold, c.text);
    EXPECT_NEAR(extent.width, expectedWidth, c.widthSlack) << c.text;
    if (c.widthSlack > 1) continue;
    EXPECT_GT(extent.height, c.size / 2) << c.text;
    const std::vector<std::uint8_t> actual = composed(*renderer, font, c.size, c.bold, c.text);
    int inked = 0;
    int off = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
      inked += expected[i] > 64 ? 1 : 0;
      off += std::abs(static_cast<int>(expected[i]) - static_cast<int>(actual[i])) > 64 ? 1 : 0;
    }
    EXPECT_GT(inked, 50) << c.text;
    EXPECT_LE(off, inked / 50) << c.text << ": " << off << " of " << inked << " inked pixels differ";
  }
}

// Text made of glyphs already drawn renders no new ones: a countdown that changes every
// frame only composes.
TEST_F(GlyphCacheTest, ChangingTextOfSeenGlyphsRendersNoNewGlyphs) {
  auto& sdl = static_cast<SdlRenderer&>(*renderer);
  // The first digit a face shows makes all ten, ':' and '.' (a clock's characters).
  composed(*renderer, font, 56, true, "7");
  const std::size_t seen = sdl.cachedGlyphCount();
  EXPECT_EQ(seen, 12u);
  for (const char* text : {"0123456789:", "39:", "12", "00:07", "99", "1.5"}) composed(*renderer, font, 56, true, text);
  EXPECT_EQ(sdl.cachedGlyphCount(), seen);
  composed(*renderer, font, 56, false, "1");  // another face
  EXPECT_EQ(sdl.cachedGlyphCount(), seen + 12);
  composed(*renderer, font, 56, false, "A");
  EXPECT_EQ(sdl.cachedGlyphCount(), seen + 13);
  EXPECT_EQ(renderer->measureText(font, 56, true, "").width, 0);
  EXPECT_EQ(renderer->measureText(-1, 56, true, "12").width, 0);
}

// Text a recorded frame blends straight into the pixels comes out as SDL blends it, to
// the bit: white, tinted, translucent and black text over a speckled background of
// opaque and translucent cells, under a clip, and partly off the canvas.
TEST_F(GlyphCacheTest, TextBlendedIntoThePixelsMatchesSdlsBlend) {
  auto& sdl = static_cast<SdlRenderer&>(*renderer);
  const auto frame = [&](bool throughSdl, int seed) {
    sdl.drawTextThroughSdl(throughSdl);
    std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
    const auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return static_cast<std::uint8_t>(state >> 24);
    };
    renderer->beginFrame(Color::black());
    std::vector<RenderVertex> cells;
    for (int y = 0; y < kHeight; y += 3) {
      for (int x = 0; x < kWidth; x += 3) {
        RenderVertex v;
        v.r = next();
        v.g = next();
        v.b = next();
        v.a = next() < 200 ? 255 : next();
        const auto corner = [&](int cx, int cy) {
          RenderVertex c = v;
          c.x = static_cast<float>(cx);
          c.y = static_cast<float>(cy);
          return c;
        };
        cells.insert(cells.end(), {corner(x, y), corner(x + 3, y), corner(x + 3, y + 3), corner(x, y),
                                   corner(x + 3, y + 3), corner(x, y + 3)});
      }
    }
    renderer->drawTriangles(cells.data(), static_cast<int>(cells.size()));
    const Color colors[] = {Color::white(), Color{1.0f, 1.0f, 1.0f, 0.6f}, Color{0.98f, 0.78f, 0.2f, 1.0f},
                            Color{0.3f, 0.6f, 0.9f, 0.45f}, Color::black(), Color{1.0f, 1.0f, 1.0f, 0.004f}};
    int x = -12;
    for (const Color& c : colors) {
      renderer->drawText(font, 40, true, "38:99 关卡", x, 8 + (x / 7) % 20, c);
      x += 100;
    }
    renderer->setClip(200, 40, 150, 30);
    renderer->drawText(font, 56, false, "Clip 摩托", 180, 30, Color{0.9f, 0.2f, 0.3f, 0.8f});
    renderer->setClip(0, 0, 0, 0);
    renderer->drawText(font, 48, true, "II", kWidth - 20, kHeight - 30, Color::white());
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(renderer->readPixels(rgba));
    renderer->endFrame();
    return rgba;
  };
  for (int seed = 0; seed < 3; ++seed) {
    const std::vector<std::uint8_t> bySdl = frame(true, seed);
    const std::vector<std::uint8_t> direct = frame(false, seed);
    ASSERT_EQ(bySdl.size(), direct.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < bySdl.size(); ++i) differ += bySdl[i] != direct[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "seed " << seed;
  }
  sdl.drawTextThroughSdl(false);
}

// A bundled font that is empty, cut off or not a font at all is passed over for the
// system font, as a missing one is: the text still draws, at the system font's size.
TEST_F(GlyphCacheTest, DamagedBundledFontFallsBackToTheSystemFont) {
  namespace fs = std::filesystem;
  std::string wholeFont;
  {
    std::ifstream in(fontFile, std::ios::binary);
    wholeFont.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(wholeFont.size(), 4096u);
  const TextExtent expected = renderer->measureText(font, 48, false, "Moto 摩托 40");
  ASSERT_GT(expected.width, 0);

  const fs::path root = fs::temp_directory_path() / ("bikegame-font-test-" + std::to_string(getpid()));
  const std::vector<fs::path> savedRoots = Resources::roots();
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut off after its header", wholeFont.substr(0, 256)},
      {"cut off at a tenth", wholeFont.substr(0, wholeFont.size() / 10)},
      {"garbage", std::string(20000, '\x5a')},
      {"a font's header over garbage", wholeFont.substr(0, 12) + std::string(20000, '\x00')},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    fs::create_directories(root / "Fonts");
    {
      std::ofstream out(root / "Fonts" / "SIMHEI.ttf", std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    Resources::setRoots({root});
    auto fresh = Renderer::createHeadless(kWidth, kHeight);
    ASSERT_NE(fresh, nullptr);
    const int id = fresh->fontId(kFont);
    ASSERT_GE(id, 0);
    const TextExtent extent = fresh->measureText(id, 48, false, "Moto 摩托 40");
    EXPECT_EQ(extent.width, expected.width);
    EXPECT_EQ(extent.height, expected.height);
    std::size_t inked = 0;
    const std::vector<std::uint8_t> pixels = composed(*fresh, id, 48, false, "Moto 40");
    for (std::size_t i = 0; i < pixels.size(); i += 4) inked += pixels[i] > 64 ? 1 : 0;
    EXPECT_GT(inked, 100u);
    Resources::setRoots(savedRoots);
  }
  fs::remove_all(root);
}

}  // namespace
