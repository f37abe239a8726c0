#pragma once

// Text through SDL2_ttf, one glyph at a time: each glyph of a face (font, pixel size,
// bold) is rendered once into a white texture, and a string is composed from them per
// draw, each pair spaced as SDL_ttf spaces it (shaping, kerning, bold overhang). A text that changes every frame (a
// countdown) costs a copy per glyph and allocates nothing once its glyphs have been seen. Glyphs not drawn for a while
// are dropped when the cache grows large.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

class PixelRasterizer;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// A measured string in pixels.
struct TextExtent {
  int width = 0;
  int height = 0;  // the font's line height
  int ascent = 0;  // baseline below the top
};

class GlyphCache {
 public:
  explicit GlyphCache(SDL_Renderer* renderer);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // A font resolved through Resources::fontCandidates; -1 when no font can be found.
  // A candidate that does not open or draws nothing (an empty, cut-off or damaged file)
  // is passed over for the next, so a broken bundled font falls back to a system one.
  // Resolving allocates: callers keep the id.
  int fontId(std::string_view resourcePath);
  // Width and height of `utf8` in `font` at `pixelSize` (clamped to 1..512); zero for
  // an empty string or a font that cannot be opened. Invalid UTF-8 bytes count as
  // U+FFFD, as SDL_ttf reads them.
  TextExtent measure(int font, int pixelSize, bool bold, std::string_view utf8);
  // Draws `utf8` with the top-left of its measured box at pixel (x, y), tinted by `color`;
  // returns the pixels of the glyph boxes drawn, as far as they lie on the target.
  std::int64_t draw(int font, int pixelSize, bool bold, std::string_view utf8, int x, int y, Color color);
  // Draws as draw() does, straight into the pixels of `target` (a target whose pixels
  // are RGBA bytes, red first) within its clip, with the arithmetic of SDL's own blit of
  // a tinted glyph, so every pixel comes out as draw() makes it. Adds the glyph box
  // pixels to `pixels`; false, with nothing drawn, for another layout or a glyph whose
  // coverage is not kept (then draw() it is).
  bool drawInto(PixelRasterizer& target, int font, int pixelSize, bool bold, std::string_view utf8, int x, int y,
                Color color, std::int64_t& pixels);
  // Counts the frame; drops glyphs left undrawn for long once there are many.
  void endFrame();

  // Drops every glyph and closes the fonts (before the renderer that owns the
  // textures goes); the cache stays usable.
  void clear();

  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct FontFile {
    std::string resourcePath;
    std::vector<std::string> files;  // candidates, best first; empty when none was found
    std::size_t usable = 0;          // the first candidate not yet found broken
  };
  struct Glyph {
    SDL_Texture* texture = nullptr;  // nullptr for a glyph without pixels (a space)
    int left = 0;                    // texture's left edge from the pen position
    int width = 0;
    int height = 0;
    int advance = 0;
    std::uint64_t lastUsedFrame = 0;
    // The glyph's coverage (its alpha), row by row, when its pixels are white: what
    // drawInto() blends. Empty otherwise.
    std::vector<std::uint8_t> coverage;
  };
  struct Face {
    TTF_Font* font = nullptr;
    std::uint32_t key = 0;
    std::uint32_t index = 0;  // order of opening
  };
  struct OpenFace {
    TTF_Font* font = nullptr;
    std::uint32_t index = 0;
    bool clockReady = false;  // prepareClockCharacters() has run
  };

  Face face(int font, int pixelSize, bool bold);
  // The font's first candidate that opens and draws at `pixelSize`, or nullptr when
  // none does; broken candidates are reported once and skipped from then on.
  static TTF_Font* openFirstUsable(FontFile& entry, int pixelSize);
  const Glyph& glyph(const Face& face, std::uint32_t codepoint);
  // Keeps the coverage of a glyph rendered into `surface` when its pixels are white.
  static void keepCoverage(SDL_Surface& surface, Glyph& g);
  // Digits, ':' and '.', the characters of clocks and counters: the first of them a face
  // draws makes every one of them and every pair's spacing at once.
  static bool isClockCharacter(std::uint32_t codepoint);
  void prepareClockCharacters(const Face& face);
  // Pen distance from one glyph to the next as SDL_ttf lays the pair out in a string;
  // measured once per pair (measuring allocates inside SDL_ttf and FreeType).
  int step(const Face& face, std::uint32_t previous, const Glyph& before, std::uint32_t codepoint, const Glyph& after);
  // Walks the glyphs of `utf8`: `visit(glyph, penX)` per glyph; returns the extent and
  // the left overhang (pixels the first glyph reaches left of the pen start).
  template <typename Visit>
  TextExtent layout(const Face& face, std::string_view utf8, int& overhang, Visit&& visit);

  SDL_Renderer* renderer_;
  std::vector<FontFile> fontFiles_;
  std::unordered_map<std::uint32_t, OpenFace> faces_;  // (font << 11) | (size << 1) | bold
  std::unordered_map<std::uint64_t, Glyph> glyphs_;    // (face key << 32) | codepoint
  std::unordered_map<std::uint64_t, int> steps_;       // (face index << 42) | (previous << 21) | codepoint
  std::string glyphText_;                              // one glyph as UTF-8 for SDL_ttf
  std::uint64_t frame_ = 0;
};
