/*
 * Draws and measures UTF-8 text by decoding a string into code points, looking up or making a
 * texture for each, and spacing neighbours with cached pair distances. Measuring and both ways of
 * drawing run the same walk over the string, so their boxes agree; the drawing calls walk twice,
 * first for the left overhang and then to place glyphs. A face lookup comes first, because its
 * handle, key and index feed the glyph and pair caches. One path copies textures through the SDL
 * renderer, the other blends stored coverage bytes into a pixel buffer. End-of-frame trimming
 * relies on the frame stamps that lookups leave.
 */
#include "engine/render/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/platform/lazy_library.h"
#include "engine/platform/resources.h"
#include "engine/render/pixel_rasterizer.h"

namespace {
// Glyphs not drawn for this many frames are dropped once the cache is large.
constexpr std::uint64_t kStaleFrames = 120;
// Also the base for the other sizes here: the pair table is reserved at four times this and
// emptied once it grows past that.
constexpr std::size_t kGlyphSoftLimit = 2048;
// Must stay below 1024: face() packs the size into the ten bits between the bold bit and the font
// id.
constexpr int kMaxPixelSize = 512;
constexpr std::uint32_t kReplacement = 0xfffd;

// Rounds to nearest instead of truncating: 0.5 gives 127.5, which becomes 128. Clamping first
// keeps the result within a byte.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(mathf::clamp01(v) * 255.0f)); }

// Can be called repeatedly: TTF_Init runs only while SDL_ttf reports that it is not initialised,
// so its init count does not climb with each call.
bool ttfReady() {
  if (!lazyLibraryLoads(LazyLibrary::SdlTtf)) {
    Log::error("text drawing is off: SDL2_ttf cannot be loaded");
    return false;
  }
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    Log::notice(std::string("text drawing is off: TTF_Init failed: ") + TTF_GetError(), LogLevel::Error);
    return false;
  }
  return true;
}

// The next code point of `s` from `i` (advanced past it); a byte that does not start
// a well-formed sequence reads as U+FFFD and is skipped alone.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  // Plain char may be signed, so bytes from 0x80 up are made unsigned before the mask and range
  // tests below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  std::uint32_t cp = 0;
  // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
  // to 0, which is below 0x80, and is refused.
  std::uint32_t least = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2;
    cp = lead & 0x1f;
    least = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3;
    cp = lead & 0x0f;
    least = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4;
    cp = lead & 0x07;
    least = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the string. Its remaining bytes are read again one by one, so
  // a trailing E2 82 yields two replacement characters.
  if (i + static_cast<std::size_t>(length) > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char c = byte(i + static_cast<std::size_t>(k));
    if ((c & 0xc0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (c & 0x3f);
  }
  // Well-formed bits can still be invalid: overlong forms, values past the Unicode range and
  // UTF-16 surrogates are replaced too.
  if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

// Appends the UTF-8 of one code point to `out`.
void append(std::uint32_t cp, std::string& out) {
  // The inverse of nextCodepoint(), whose results are valid code points, so nothing is checked
  // again here. For example, 0xE9 becomes C3 A9.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}
}  // namespace

GlyphCache::GlyphCache(SDL_Renderer* renderer) : renderer_(renderer) {
  // Reserving buckets up front avoids rehashing while the tables fill to their usual sizes; the
  // entries themselves are still allocated as they are added.
  glyphs_.reserve(kGlyphSoftLimit * 2);
  faces_.reserve(64);
  steps_.reserve(kGlyphSoftLimit * 4);
  glyphText_.reserve(8);
  // The result is not needed: this makes a failure show in the log at startup, and face() asks
  // again before it opens a font.
  ttfReady();
}

GlyphCache::~GlyphCache() { clear(); }

void GlyphCache::clear() {
  for (auto& [key, g] : glyphs_) {
    if (g.texture != nullptr) SDL_DestroyTexture(g.texture);
  }
  glyphs_.clear();
  // Closing a font needs SDL_ttf to be still initialised. After its shutdown the handles are just
  // forgotten.
  if (TTF_WasInit() > 0) {
    for (auto& [key, open] : faces_) {
      if (open.font != nullptr) TTF_CloseFont(open.font);
    }
  }
  faces_.clear();
  // Has to go together with faces_: indices restart at 0 once that map is empty, so old pair
  // distances would otherwise be taken for those of a different face. fontFiles_ is kept, which
  // leaves ids held by callers valid.
  steps_.clear();
}

int GlyphCache::fontId(std::string_view resourcePath) {
  // An id is a position in fontFiles_, which only grows. A path without candidates is stored as
  // well, so asking again returns -1 without another search or log entry.
  for (std::size_t i = 0; i < fontFiles_.size(); ++i) {
    if (fontFiles_[i].resourcePath == resourcePath) return fontFiles_[i].files.empty() ? -1 : static_cast<int>(i);
  }
  FontFile entry;
  entry.resourcePath = std::string(resourcePath);
  for (const auto& candidate : Resources::fontCandidates(resourcePath)) entry.files.push_back(candidate.string());
  if (entry.files.empty()) Log::notice("no font found for \"" + entry.resourcePath + "\"; its texts are not drawn");
  fontFiles_.push_back(std::move(entry));
  return fontFiles_.back().files.empty() ? -1 : static_cast<int>(fontFiles_.size() - 1);
}

TTF_Font* GlyphCache::openFirstUsable(FontFile& entry, int pixelSize) {
  // A file can open and still hold no usable outlines (cut off after its tables'
  // directory): it counts only once a digit and a letter have metrics.
  const auto draws = [](TTF_Font* font) {
    for (const std::uint32_t probe : {std::uint32_t{'0'}, std::uint32_t{'A'}}) {
      int minX = 0;
      int maxX = 0;
      int minY = 0;
      int maxY = 0;
      int advance = 0;
      if (TTF_GlyphMetrics32(font, probe, &minX, &maxX, &minY, &maxY, &advance) != 0 || advance <= 0) return false;
    }
    return true;
  };
  // The position is shared by all sizes and styles of the font, so a candidate rejected at one
  // size is not tried at another. Once it reaches the end of the list, later calls return nullptr
  // straight away.
  while (entry.usable < entry.files.size()) {
    const std::string& file = entry.files[entry.usable];
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (opened != nullptr && draws(opened)) return opened;
    // Copied before further SDL_ttf calls can replace the error text.
    const std::string why = opened != nullptr ? std::string("it draws no glyphs") : std::string(TTF_GetError());
    if (opened != nullptr) TTF_CloseFont(opened);
    ++entry.usable;
    const bool more = entry.usable < entry.files.size();
    std::string message = "cannot use font " + file;
    message.append(" for \"").append(entry.resourcePath).append("\" (").append(why).append("); ");
    message.append(more ? "trying " + entry.files[entry.usable] : std::string("its texts are not drawn"));
    Log::warning(message);
  }
  return nullptr;
}

GlyphCache::Face GlyphCache::face(int font, int pixelSize, bool bold) {
  // The sign is tested before the cast, since -1 from fontId() would turn into a huge index.
  if (font < 0 || static_cast<std::size_t>(font) >= fontFiles_.size()) return {};
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Built from the clamped size, so requests for 512 and 600 share one face. Font 3 at 20 pixels
  // in bold gives 6144 + 40 + 1 = 6185.
  const std::uint32_t key =
      (static_cast<std::uint32_t>(font) << 11) | (static_cast<std::uint32_t>(pixelSize) << 1) | (bold ? 1u : 0u);
  if (const auto it = faces_.find(key); it != faces_.end()) return {it->second.font, key, it->second.index};
  TTF_Font* opened = nullptr;
  if (ttfReady()) {
    opened = openFirstUsable(fontFiles_[static_cast<std::size_t>(font)], pixelSize);
    // The style belongs to the font handle, which is why bold and normal are separate faces with a
    // handle each.
    if (opened != nullptr) TTF_SetFontStyle(opened, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  }
  const auto index = static_cast<std::uint32_t>(faces_.size());
  // A failed opening is stored too, as nullptr, so texts drawn each frame do not retry it; clear()
  // makes it possible again. The index is the count before insertion, unique because faces are
  // removed only all at once.
  faces_.emplace(key, OpenFace{opened, index, false});
  return {opened, key, index};
}

// Needs an open font. The returned reference survives later insertions, because unordered_map does
// not move its elements when it rehashes; layout() depends on this when it holds the previous
// glyph while making the next. Only endFrame() and clear() end its life.
const GlyphCache::Glyph& GlyphCache::glyph(const Face& f, std::uint32_t codepoint) {
  const std::uint64_t key = (static_cast<std::uint64_t>(f.key) << 32) | codepoint;
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
    it->second.lastUsedFrame = frame_;
    return it->second;
  }
  Glyph g;
  g.lastUsedFrame = frame_;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  if (TTF_GlyphMetrics32(f.font, codepoint, &minX, &maxX, &minY, &maxY, &g.advance) != 0) g.advance = 0;
  // Rendered as a one-glyph string: its box starts at the pen or at the glyph's left
  // edge, whichever is further left.
  glyphText_.clear();
  append(codepoint, glyphText_);
  // Rendered in white so that one texture can serve any text colour through the colour modulation
  // set when drawing.
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f.font, glyphText_.c_str(), SDL_Color{255, 255, 255, 255})) {
    g.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    g.width = surface->w;
    g.height = surface->h;
    // Reads the surface's pixels, so it has to come before the surface is freed.
    keepCoverage(*surface, g);
    SDL_FreeSurface(surface);
    if (g.texture != nullptr) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
  } else if (TTF_SizeUTF8(f.font, glyphText_.c_str(), &g.width, &g.height) != 0) {
    g.width = 0;
  }
  // A glyph with minX -2 starts its box two pixels left of the pen; one with minX 3 starts it at
  // the pen, with the gap inside the box.
  g.left = std::min(minX, 0);
  const Glyph& made = glyphs_.emplace(key, std::move(g)).first->second;
  // Comes after the insertion because the preparation asks for this same glyph again and must find
  // it in the cache.
  if (isClockCharacter(codepoint)) prepareClockCharacters(f);
  return made;
}

bool GlyphCache::isClockCharacter(std::uint32_t codepoint) {
  return (codepoint >= '0' && codepoint <= '9') || codepoint == ':' || codepoint == '.';
}

void GlyphCache::prepareClockCharacters(const Face& f) {
  const auto it = faces_.find(f.key);
  if (it == faces_.end() || it->second.clockReady) return;
  // Set before the loops: glyph() calls back into this method for each clock character it makes,
  // and the flag stops that recursion.
  it->second.clockReady = true;
  // A countdown or a counter shows new digits and new pairs of them for a long while;
  // all of them made at once here, so a running clock allocates nothing later.
  static constexpr std::string_view kClock = "0123456789:.";
  for (const char c : kClock) glyph(f, static_cast<unsigned char>(c));
  // Twelve characters give 144 ordered pairs, since the distance from '1' to '7' may differ from
  // that of '7' to '1'.
  for (const char a : kClock) {
    const Glyph& before = glyph(f, static_cast<unsigned char>(a));
    for (const char b : kClock) {
      step(f, static_cast<unsigned char>(a), before, static_cast<unsigned char>(b), glyph(f, static_cast<unsigned char>(b)));
    }
  }
}

int GlyphCache::step(const Face& f, std::uint32_t previous, const Glyph& before, std::uint32_t codepoint,
                     const Glyph& after) {
  // A code point fits in 21 bits, so two take 42 and leave 22 for the face. The short index is
  // used because the 32-bit face key would not fit there.
  const std::uint64_t key = (static_cast<std::uint64_t>(f.index) << 42) | (static_cast<std::uint64_t>(previous) << 21) |
                            static_cast<std::uint64_t>(codepoint);
  if (const auto it = steps_.find(key); it != steps_.end()) return it->second;
  // The pair laid out by SDL_ttf itself (shaping, kerning, the bold overhang): the
  // second glyph's box ends where the pair's box ends.
  glyphText_.clear();
  append(previous, glyphText_);
  append(codepoint, glyphText_);
  int pairWidth = 0;
  // The plain advance stands if the pair cannot be measured.
  int pixels = before.advance;
  // The pair's box starts at before.left, so the second box starts at before.left + pairWidth -
  // after.width, and its pen lies after.left before that. With a pair width of 21, a second width
  // of 11, and lefts of -1 and 0, the step is 21 - 11 - 1 - 0 = 9.
  if (TTF_SizeUTF8(f.font, glyphText_.c_str(), &pairWidth, nullptr) == 0)
    pixels = pairWidth - after.width + before.left - after.left;
  steps_.emplace(key, pixels);
  return pixels;
}

template <typename Visit>
TextExtent GlyphCache::layout(const Face& f, std::string_view utf8, int& overhang, Visit&& visit) {
  // Set before the early return so callers get 0 for empty text or an unopened font.
  overhang = 0;
  if (f.font == nullptr || utf8.empty()) return {};
  int pen = 0;
  int left = 0;
  int right = 0;
  std::uint32_t previous = 0;
  const Glyph* previousGlyph = nullptr;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t cp = nextCodepoint(utf8, i);
    const Glyph& g = glyph(f, cp);
    // The pen moves before the visit, so the first glyph sits at 0 and later ones are placed by
    // the pair distance.
    if (previousGlyph != nullptr) pen += step(f, previous, *previousGlyph, cp, g);
    visit(g, pen);
    // The extent is the union of the glyph boxes and the pen start. A single glyph with left -2
    // and width 10 spans -2 to 8, giving width 10 and overhang 2.
    left = std::min(left, pen + g.left);
    right = std::max(right, pen + g.left + g.width);
    previous = cp;
    previousGlyph = &g;
  }
  overhang = -left;
  return {right - left, TTF_FontHeight(f.font), TTF_FontAscent(f.font)};
}

// Measuring makes missing glyphs and stamps them as used this frame, so a text that is only
// measured also keeps its glyphs cached.
TextExtent GlyphCache::measure(int font, int pixelSize, bool bold, std::string_view utf8) {
  int overhang = 0;
  return layout(face(font, pixelSize, bold), utf8, overhang, [](const Glyph&, int) {});
}

std::int64_t GlyphCache::draw(int font, int pixelSize, bool bold, std::string_view utf8, int x, int y, Color color) {
  if (color.a <= 0.0f) return 0;
  const Face f = face(font, pixelSize, bold);
  const std::uint8_t r = channel(color.r);
  const std::uint8_t g = channel(color.g);
  const std::uint8_t b = channel(color.b);
  const std::uint8_t a = channel(color.a);
  // A first walk finds how far glyphs reach left of the pen start.
  int overhang = 0;
  // Needed first because adding the overhang to x is what puts the box's left edge, not the pen,
  // at x. The second walk finds its glyphs already made.
  layout(f, utf8, overhang, [](const Glyph&, int) {});
  int unused = 0;
  std::int64_t pixels = 0;
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  layout(f, utf8, unused, [&](const Glyph& glyph, int pen) {
    if (glyph.texture == nullptr) return;
    // These four bounds serve the pixel count alone; the copy below gets the whole box and SDL
    // clips it. A box 10 wide at -3 counts 7 columns.
    const int left = std::max(x + overhang + pen + glyph.left, 0);
    const int right = std::min(x + overhang + pen + glyph.left + glyph.width, viewport.w);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + glyph.height, viewport.h);
    if (left < right && top < bottom) pixels += static_cast<std::int64_t>(right - left) * (bottom - top);
    // Set for each copy, because the texture is shared by texts of different colours and keeps the
    // last modulation given to it.
    SDL_SetTextureColorMod(glyph.texture, r, g, b);
    SDL_SetTextureAlphaMod(glyph.texture, a);
    const SDL_Rect dst{x + overhang + pen + glyph.left, y, glyph.width, glyph.height};
    SDL_RenderCopy(renderer_, glyph.texture, nullptr, &dst);
  });
  return pixels;
}

void GlyphCache::keepCoverage(SDL_Surface& surface, Glyph& g) {
  // In other formats, or where the surface needs locking, coverage stays empty and drawInto()
  // declines the text.
  if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&surface)) return;
  g.coverage.resize(static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h));
  for (int row = 0; row < surface.h; ++row) {
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                               static_cast<std::ptrdiff_t>(row) * surface.pitch);
    for (int col = 0; col < surface.w; ++col) {
      // One pixel of another colour discards the lot, so coverage is either complete or empty.
      // Transparent pixels must be white as well.
      if ((pixel[col] & 0xffffffu) != 0xffffffu) {
        g.coverage.clear();
        return;
      }
      // Rows are packed without the surface's pitch padding; drawInto() steps through them by the
      // glyph's width.
      g.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(surface.w) + static_cast<std::size_t>(col)] =
          static_cast<std::uint8_t>(pixel[col] >> 24);
    }
  }
}

namespace {
// SDL2's software blit of a white glyph (coverage in its alpha) tinted by colour and alpha
// mods and blended over RGBA bytes, to the bit. With neither mod SDL blends with the
// glyph's own alpha, dividing by 256 and copying where the glyph is solid; with either, its
// generic blitter modulates, premultiplies and blends, dividing by 255.
class GlyphBlend {
 public:
  GlyphBlend(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
      : plain_(r == 255 && g == 255 && b == 255 && a == 255), r_(r), g_(g), b_(b), a_(a) {}

  // `coverage` over the target pixel `d` (not 0: nothing changes there).
  std::uint32_t over(std::uint32_t coverage, std::uint32_t d) const {
    const std::uint32_t dr = d & 0xffu;
    const std::uint32_t dg = (d >> 8) & 0xffu;
    const std::uint32_t db = (d >> 16) & 0xffu;
    const std::uint32_t da = d >> 24;
    if (plain_) {
      // The formula below would fall short of white here: over black it gives (255 * 255) >> 8 =
      // 254.
      if (coverage == 255) return 0xffffffffu;
      // Coverage 128 over 64 gives ((191 * 128) >> 8) + 64 = 95 + 64 = 159.
      const auto mix = [coverage](std::uint32_t c) { return (((255 - c) * coverage) >> 8) + c; };
      return mix(dr) | (mix(dg) << 8) | (mix(db) << 16) | ((coverage + (((255 - coverage) * da) >> 8)) << 24);
    }
    // With coverage 128 and alpha 128, sa is 64. Red 200 is premultiplied to 50, and over a target
    // red of 100 the result is 50 + 191 * 100 / 255 = 50 + 74 = 124.
    const std::uint32_t sa = coverage * a_ / 255;
    std::uint32_t sr = r_;
    std::uint32_t sg = g_;
    std::uint32_t sb = b_;
    if (sa < 255) {
      sr = sr * sa / 255;
      sg = sg * sa / 255;
      sb = sb * sa / 255;
    }
    // A premultiplied source is at most sa and the kept part at most 255 - sa, so each sum stays
    // within 255 and does not carry into the next channel.
    const std::uint32_t keep = 255 - sa;
    return (sr + keep * dr / 255) | ((sg + keep * dg / 255) << 8) | ((sb + keep * db / 255) << 16) |
           ((sa + keep * da / 255) << 24);
  }

  // `count` coverage bytes over as many pixels, each as over() blends it (pixels under
  // coverage 0 kept).
  void row(const std::uint8_t* coverage, std::uint32_t* pixels, int count) const {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels a step in 16-bit lanes, with the same integer results: x / 255 for
    // x <= 255 * 255 is (x + 1 + (x >> 8)) >> 8, and the plain blend's products fit.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    // The arguments run from the highest lane down, so this selects lanes 3 and 7, the alpha of
    // each of the two pixels.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // The 255 in the alpha lanes makes the shared multiplication by sa leave sa itself there, as
    // over() needs for alpha.
    const __m128i colour = _mm_set_epi16(255, static_cast<short>(b_), static_cast<short>(g_), static_cast<short>(r_),
                                         255, static_cast<short>(b_), static_cast<short>(g_), static_cast<short>(r_));
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a_));
    const auto div255 = [one](__m128i x) {
      // The largest input, 65025, sums to 65025 + 1 + 254 = 65280, which still fits an unsigned
      // 16-bit lane and gives 255.
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    // Two pixels' coverage, each spread over its four lanes.
    const auto spread = [zero](std::uint32_t two) {
      const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(two)), zero);  // c0 c1 in lanes 0, 1
      const __m128i pairs = _mm_unpacklo_epi16(c, c);                                          // c0 c0 c1 c1
      return _mm_unpacklo_epi32(pairs, pairs);                                                 // c0 x4, c1 x4
    };
    const auto blendTwo = [&](__m128i d, __m128i c) {
      if (plain_) {
        // Colour lanes ((255 - d) * c >> 8) + d, the alpha lane ((255 - c) * d >> 8) + c.
        const __m128i q = _mm_or_si128(_mm_and_si128(alphaLanes, c), _mm_andnot_si128(alphaLanes, d));
        const __m128i r = _mm_or_si128(_mm_and_si128(alphaLanes, d), _mm_andnot_si128(alphaLanes, c));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, q), r), 8), q);
      }
      const __m128i sa = div255(_mm_mullo_epi16(c, alpha));
      // over() skips this step at sa 255; here it runs regardless, since multiplying by 255 and
      // dividing by 255 changes nothing.
      const __m128i source = div255(_mm_mullo_epi16(colour, sa));
      return _mm_add_epi16(source, div255(_mm_mullo_epi16(_mm_sub_epi16(full, sa), d)));
    };
    for (; i + 4 <= count; i += 4) {
      std::uint32_t four = 0;
      // memcpy reads from an address of any alignment. On little-endian x86 the lowest byte is the
      // leftmost pixel, so the low half goes with the low two pixels below.
      std::memcpy(&four, coverage + i, 4);
      if (four == 0) continue;
      __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
      const __m128i d = _mm_loadu_si128(at);
      const __m128i low = blendTwo(_mm_unpacklo_epi8(d, zero), spread(four & 0xffffu));
      const __m128i high = blendTwo(_mm_unpackhi_epi8(d, zero), spread(four >> 16));
      __m128i out = _mm_packus_epi16(low, high);
      const __m128i c32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
      // Coverage 0 keeps the pixel; the plain blend makes coverage 255 white.
      const __m128i none = _mm_cmpeq_epi32(c32, _mm_setzero_si128());
      // The plain blend needs this mask: at coverage 0 its alpha lane would turn 255 into (255 *
      // 255) >> 8 = 254.
      out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
      if (plain_) out = _mm_or_si128(out, _mm_cmpeq_epi32(c32, _mm_set1_epi32(255)));
      _mm_storeu_si128(at, out);
    }
#endif
    // Finishes the last one to three pixels, or blends the whole row where SSE2 is not compiled
    // in.
    for (; i < count; ++i) {
      const std::uint32_t c = coverage[i];
      if (c != 0) pixels[i] = over(c, pixels[i]);
    }
  }

 private:
  bool plain_;
  std::uint32_t r_, g_, b_, a_;
};
}  // namespace

bool GlyphCache::drawInto(PixelRasterizer& target, int font, int pixelSize, bool bold, std::string_view utf8, int x,
                          int y, Color color, std::int64_t& pixels) {
  const PixelLayout& bytes = target.layout();
  // GlyphBlend expects red in the lowest byte and alpha in the highest.
  if (bytes.redShift != 0 || bytes.greenShift != 8 || bytes.blueShift != 16 || bytes.alphaShift != 24) return false;
  // Counts as done, not as declined: a fully transparent text has nothing to draw, so the caller
  // needs no fallback.
  if (color.a <= 0.0f) return true;
  const Face f = face(font, pixelSize, bold);
  int overhang = 0;
  bool covered = true;
  // One walk gets the overhang and checks every glyph before a pixel is written, so a false return
  // leaves the target and the count untouched.
  layout(f, utf8, overhang, [&](const Glyph& glyph, int) {
    covered = covered && (glyph.texture == nullptr || !glyph.coverage.empty());
  });
  if (!covered) return false;
  const GlyphBlend blend(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
  int unused = 0;
  layout(f, utf8, unused, [&](const Glyph& glyph, int pen) {
    if (glyph.texture == nullptr) return;
    const int gx = x + overhang + pen + glyph.left;
    // Counted as draw() counts: the box on the canvas.
    const int left = std::max(gx, 0);
    const int right = std::min(gx + glyph.width, target.width());
    const int top = std::max(y, 0);
    const int bottom = std::min(y + glyph.height, target.height());
    if (left < right && top < bottom) pixels += static_cast<std::int64_t>(right - left) * (bottom - top);
    // Drawing is limited by the clip, while the count above uses the full canvas, so the two
    // ranges can differ.
    const int colFirst = std::max(gx, target.clipLeft());
    const int colEnd = std::min(gx + glyph.width, target.clipRight());
    const int rowFirst = std::max(y, target.clipTop());
    const int rowEnd = std::min(y + glyph.height, target.clipBottom());
    for (int row = rowFirst; row < rowEnd; ++row) {
      std::uint32_t* out = target.rowPixels(row);
      // Offset by -gx so one target column indexes both rows: with gx 10, column 12 reads the
      // glyph's column 2.
      const std::uint8_t* in = glyph.coverage.data() + static_cast<std::ptrdiff_t>(row - y) * glyph.width - gx;
      if (colFirst < colEnd) blend.row(in + colFirst, out + colFirst, colEnd - colFirst);
    }
  });
  return true;
}

void GlyphCache::endFrame() {
  ++frame_;
  // Distances carry no time of use, so the table is emptied whole and refilled on demand. They
  // hold no pointers to glyphs, so dropping glyphs below does not invalidate them.
  if (steps_.size() > kGlyphSoftLimit * 4) steps_.clear();
  if (glyphs_.size() <= kGlyphSoftLimit) return;
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    // Stamps are not ahead of frame_, so the unsigned difference cannot wrap. A glyph last used in
    // frame 100 stays through frame 220 and can go at 221; glyphs in recent use remain even above
    // the soft limit.
    if (frame_ - it->second.lastUsedFrame > kStaleFrames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = glyphs_.erase(it);
    } else {
      ++it;
    }
  }
}
